// Whether Qt can open its display, asked before Qt is started: Qt itself aborts the
// process when it cannot, and a user should get one clear line instead.
#ifndef PELORIN_PM_QT_DISPLAY_CHECK_H
#define PELORIN_PM_QT_DISPLAY_CHECK_H

#include <string>

namespace pm::qt {

// True when a display can be opened; otherwise why not, in words for the user.
bool display_available(std::string &why);

}  // namespace pm::qt

#endif
