// The registered program, and help through its help instance: showing a panel,
// giving help up, and GpfDisplayHelp's search for the panel of a window.
#include <atomic>

#include "gpf/internal/shell.h"

namespace gpf {
namespace {
std::atomic<const GPFAPPLICATION *> g_application{nullptr};
}

const GPFAPPLICATION *registered_application() { return g_application.load(std::memory_order_acquire); }

HWND help_instance() {
  const GPFAPPLICATION *app = registered_application();
  return app && app->phwndHelp ? *app->phwndHelp : 0;
}

void end_help_instance() {
  const GPFAPPLICATION *app = registered_application();
  if (!app || !app->phwndHelp || !*app->phwndHelp) return;
  WinDestroyHelpInstance(*app->phwndHelp);
  *app->phwndHelp = 0;
}

bool show_help_panel(ULONG panel) {
  HWND help = help_instance();
  // A send to a window that is not there also answers 0, which would read as "shown".
  if (!help || !WinIsWindow(0, help)) return false;
  return WinSendMsg(help, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID)) == nullptr;
}

}  // namespace gpf

extern "C" {

VOID GpfRegisterApplication(const GPFAPPLICATION *pApplication) {
  gpf::g_application.store(pApplication, std::memory_order_release);
}

// The panel of the window itself or of the nearest parent that has one, the general
// panel when none has.
VOID GpfDisplayHelp(HWND hwnd) {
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

}  // extern "C"
