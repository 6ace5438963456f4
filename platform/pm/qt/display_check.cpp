// Checks the display before Qt starts; see display_check.h.
#include "display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace pm::qt {

bool display_available(std::string &why) {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  // A platform set to anything not starting with "xcb" is reported available without a check; only
  // an unset or "xcb" platform goes on to the X11 test.
  if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0) return true;  // offscreen, wayland...
  const char *display = std::getenv("DISPLAY");
  if (!display || !*display) {
    // With an unset platform, WAYLAND_DISPLAY alone is enough, but an explicit "xcb" still needs
    // DISPLAY.
    if (!platform && std::getenv("WAYLAND_DISPLAY")) return true;
    why = "cannot open a display: DISPLAY is not set (to run without one, set QT_QPA_PLATFORM=offscreen)";
    return false;
  }
  // A null name makes xcb use DISPLAY; the connection is only a test and is closed at once.
  xcb_connection_t *c = xcb_connect(nullptr, nullptr);
  bool ok = c && !xcb_connection_has_error(c);
  if (c) xcb_disconnect(c);
  if (!ok) why = std::string("cannot open display \"") + display + "\"";
  return ok;
}

}  // namespace pm::qt
