// Writing to a descriptor without being killed by the signals that a failed write
// raises: SIGPIPE (the reader of a pipe or FIFO went away) and SIGXFSZ (the file-size
// limit). The write fails with EPIPE or EFBIG instead, and the caller's dispositions
// and handlers never see the signal.
#ifndef PELORIN_DOS_INTERNAL_QUIET_WRITE_H
#define PELORIN_DOS_INTERNAL_QUIET_WRITE_H

#include <cstddef>

namespace dos {

// Writes all of buf to fd, going on after short writes and interruptions. 0 when all
// was written, else the errno of the failure.
int quiet_write_all(int fd, const char *buf, size_t size);

}  // namespace dos

#endif
