// Help for a window: the panel of the window itself or of the nearest parent that has
// one, the general panel when none has.
#include "gpf/shellhelp.h"

extern "C" VOID GpfDisplayHelp(HWND hwnd) {
  HAB hab = WinQueryAnchorBlock(hwnd);
  if (!hab || !gpf::help_instance()) return;
  HWND desktop = WinQueryDesktopWindow(hab, 0);
  // The client window has no panel of its own: the frame's id stands for both.
  for (HWND w = hwnd; w && w != desktop && w != HWND_OBJECT; w = WinQueryWindow(w, QW_PARENT)) {
    USHORT id = WinQueryWindowUShort(w, QWS_ID);
    if (id != FID_CLIENT && gpf::show_help_panel(id)) return;
  }
  gpf::show_help_panel(gpf::kGeneralHelpPanel);
}
