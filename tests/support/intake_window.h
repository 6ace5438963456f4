// The parts of the viewer's main window that the report intake uses, on the headless
// core: a frame with the viewer's menu (Exit enabled, Print disabled), a client
// window, and the report list under it; and a stand-in for the message loop that
// serves the reader thread's calls. For the intake's tests, benchmark and demo.
#ifndef PELORIN_TESTS_INTAKE_WINDOW_H
#define PELORIN_TESTS_INTAKE_WINDOW_H

#include <chrono>
#include <thread>

#include "pm/pmres.h"
#include "viewer/Pelorin.h"
#include "viewer/ViewFill.h"

inline const MENUTITEM kIntakeMenuItems[] = {{ID_ACTIONEXIT, "E~xit", MIS_TEXT, 0, nullptr},
                                             {ID_ACTIONPRINT, "~Print", MIS_TEXT, MIA_DISABLED, nullptr}};
inline const MENUTEMPLATE kIntakeMenu = {2, kIntakeMenuItems};
inline const PMRESOURCE kIntakeResources[] = {{RT_MENU, ID_MAINWINDOW, &kIntakeMenu}};
PM_RESOURCES(kIntakeResources);

struct IntakeWindow {
  HWND frame = 0;
  HWND client = 0;  // what view_fill gets
  HWND list = 0;
  HWND menu = 0;
};

// Makes the windows on the calling thread, which has a message queue. The client is
// of class client_class, registered by the caller.
inline IntakeWindow make_intake_window(PCSZ client_class) {
  IntakeWindow w;
  w.frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 0, 0, 600, 400, 0, HWND_TOP, ID_MAINWINDOW,
                            nullptr, nullptr);
  w.client = WinCreateWindow(w.frame, client_class, "", 0, 0, 0, 600, 400, w.frame, HWND_TOP, FID_CLIENT, nullptr,
                             nullptr);
  w.list = WinCreateWindow(w.client, WC_LISTBOX, "", 0, 0, 0, 600, 400, w.client, HWND_TOP, ID_REPORTLIST, nullptr,
                           nullptr);
  w.menu = WinLoadMenu(w.frame, 0, ID_MAINWINDOW);
  return w;
}

inline bool menu_item_enabled(HWND menu, USHORT id) {
  return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)) == nullptr;
}

inline void start_reader(HWND client) {
  GPFPARMS parms = {};
  parms.hwnd = client;
  view_fill(&parms);
}

// Serves the messages sent and posted to the calling thread until done() holds.
template <typename Pred>
void serve_until(HAB hab, Pred done) {
  QMSG q;
  while (!done()) {
    while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &q);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Serves the reader thread until it has ended.
inline void serve_until_reader_ends(HAB hab) {
  serve_until(hab, [] { return in_hwnd.load() == 0; });
}

#endif
