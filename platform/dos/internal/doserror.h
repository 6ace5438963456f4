// The control-program error code for a POSIX errno value, shared by the dos calls.
#ifndef PELORIN_DOS_INTERNAL_DOSERROR_H
#define PELORIN_DOS_INTERNAL_DOSERROR_H

#include "dos/doscalls.h"

namespace dos {

APIRET error_from_errno(int err);

}  // namespace dos

#endif
