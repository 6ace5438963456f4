// A test program's shell values (anchor block, resource module, help instance,
// task-list entry) for the shared shell routines, its message strings, and a fixture
// that registers it and resets the values and the recorded boxes and alarms.
#ifndef PELORIN_TESTS_SHELL_TEST_SHELL_H
#define PELORIN_TESTS_SHELL_TEST_SHELL_H

#include <cstdlib>
#include <cstring>

#include "gpf/gpfapp.h"
#include "pm/internal/core.h"
#include "pmtest.h"

extern HAB habTest;
extern HMODULE hmodTest;
extern HWND hwndHelpTest;
extern SWCNTRL SwctlTest;
extern const GPFAPPLICATION kTestApplication;  // only the values the routines read

inline constexpr char kTestCaption[] = "Shell Test";

// A window procedure in the generated pattern, cut to what the shared routines need:
// a record from WM_CREATE on (its children follow its size), each message recorded
// and then handed to the default procedure.
inline MRESULT EXPENTRY generated_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recording_log().add({hwnd, msg, mp1, mp2, !t_dispatching_posted});
  auto *p = static_cast<PGPFPARMS>(WinQueryWindowPtr(hwnd, QWL_USER));
  if (!p && msg == WM_CREATE && (p = static_cast<PGPFPARMS>(std::calloc(1, sizeof(GPFPARMS))))) {
    WinSetWindowPtr(hwnd, QWL_USER, p);
    p->cb = sizeof(GPFPARMS);
    p->Options = GPF_OPT_ADJUSTSIZE;
  }
  if (p) {
    p->hwnd = hwnd;
    p->msg = static_cast<USHORT>(msg);
    p->mp1 = mp1;
    p->mp2 = mp2;
    p->mresult = nullptr;
  }
  return GpfDefWindowProc(hwnd, msg, mp1, mp2);
}
inline constexpr char kGeneratedClass[] = "Generated";

class ShellTest : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    GpfRegisterApplication(&kTestApplication);
    habTest = hab;
    hwndHelpTest = 0;
    std::strcpy(SwctlTest.szSwtitle, kTestCaption);
    pm::clear_recordings();
    ASSERT_TRUE(WinRegisterClass(hab, kGeneratedClass, generated_proc, 0, 16));
  }
};

#endif
