// Ptest on the headless core, in this process: start-up with its own values and help
// library, the window with its two buttons, and the routing of every command and
// notification: Send changes nothing, Exit and closing the window end the loop, other
// notifications do nothing, other commands get the default processing.
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "client/Ptest.h"
#include "pm/internal/core.h"
#include "pm/internal/help.h"
#include "open_handles.h"
#include "pmtest.h"
#include "watchdog.h"

namespace {

class PtestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("HELP", PTEST_HELP_DIR, 1);  // where Ptest.Hlp is in the source tree
    pm::clear_recordings();
    char name[] = "ptest";
    char *argv[] = {name, nullptr};
    ASSERT_TRUE(StartApplication(&PtestApplication, 1, argv));
    running = true;
    frame = hwndFrameMainWindow;
    client = hwndMainWindow;
    send = WinWindowFromID(client, ID_PUSHBUTTONSEND);
    exit_button = WinWindowFromID(client, ID_PUSHBUTTONEXIT);
  }
  void TearDown() override {
    if (running) ShutDownApplication();
    unsetenv("HELP");
  }

  // Dispatches what waits in the main queue; false when WM_QUIT was among it.
  bool serve() { return pump(habMainTask); }
  // Whether the last command or notification was taken by an action.
  bool taken() { return static_cast<PGPFPARMS>(WinQueryWindowPtr(client, QWL_USER))->Flag & GPF_FLAG_TAKEN; }

  bool running = false;
  HWND frame = 0, client = 0, send = 0, exit_button = 0;
};

// Start-up finds Ptest's own help library, so it shows no box; the window is Ptest's,
// its client (of the class "MainWindow", whose procedure keeps the handles) owns both
// buttons, and the task list names it "Ptest".
TEST_F(PtestTest, StartsWithItsOwnTitleHelpAndButtons) {
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_NE(hwndHelp, 0u);
  EXPECT_EQ(hmodPtest, 0u);
  EXPECT_STREQ(szTaskList, "Ptest");
  EXPECT_STREQ(Swctl.szSwtitle, "Ptest");
  EXPECT_EQ(Swctl.hwnd, frame);
  EXPECT_EQ(Argc, 1);

  char text[64];
  WinQueryWindowText(frame, sizeof text, text);
  EXPECT_STREQ(text, "Ptest");
  EXPECT_EQ(client, WinWindowFromID(frame, FID_CLIENT));
  EXPECT_TRUE(WinIsWindowVisible(client));
  for (HWND button : {send, exit_button}) {
    ASSERT_NE(button, 0u);
    EXPECT_EQ(WinQueryWindow(button, QW_PARENT), client);
    EXPECT_EQ(WinQueryWindow(button, QW_OWNER), client);
  }
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), send);  // the first tab item

  // F1 is a command that no action takes: the default processing asks the help
  // manager, which shows the panel of the button with the focus.
  pm::clear_help_recordings();
  WinSendMsg(client, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  auto panels = pm::recorded_help_panels();
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].panel, ID_PUSHBUTTONSEND);
  EXPECT_EQ(panels[0].window_title, "Ptest");
}

// Send, by its button or as a command or notification, once or many times: the loop
// goes on, the window stays as it was, nothing is shown and no handle is opened (a
// started viewer would leave the caller a stream).
TEST_F(PtestTest, SendChangesNothing) {
  const size_t handles = open_handle_count();
  for (int press = 0; press < 50; ++press) {
    WinSendMsg(send, BM_CLICK, nullptr, nullptr);
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(ID_PUSHBUTTONSEND), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
    EXPECT_TRUE(taken());
    for (USHORT notify : {BN_CLICKED, BN_DBLCLICKED}) {
      WinSendMsg(client, WM_CONTROL, MPFROM2SHORT(ID_PUSHBUTTONSEND, notify), MPFROMHWND(send));
      EXPECT_TRUE(taken());
    }
    ASSERT_TRUE(serve()) << "press " << press;
  }
  EXPECT_EQ(hwndFrameMainWindow, frame);
  EXPECT_TRUE(WinIsWindowVisible(client));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), send);
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_TRUE(pm::recorded_alarms().empty());
  EXPECT_EQ(open_handle_count(), handles);
}

// Each message to the window, whether it ends the loop, and whether an action took
// it; what no action takes gets the default processing (the system menu's Close
// becomes WM_CLOSE there).
TEST_F(PtestTest, CommandsRouteToTheButtonsOrTheDefault) {
  struct RouteCase {
    const char *what;
    ULONG msg;
    MPARAM mp1;
    bool quits, taken;
  };
  const RouteCase cases[] = {
      {"Exit", WM_COMMAND, MPFROMSHORT(ID_PUSHBUTTONEXIT), true, true},
      {"Exit clicked", WM_CONTROL, MPFROM2SHORT(ID_PUSHBUTTONEXIT, BN_CLICKED), true, true},
      {"Exit double-clicked", WM_CONTROL, MPFROM2SHORT(ID_PUSHBUTTONEXIT, BN_DBLCLICKED), true, true},
      {"closing the window", WM_CLOSE, nullptr, true, false},
      {"Close from the system menu", WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), true, false},
      {"Exit, another notification", WM_CONTROL, MPFROM2SHORT(ID_PUSHBUTTONEXIT, 3), false, true},
      {"Send, another notification", WM_CONTROL, MPFROM2SHORT(ID_PUSHBUTTONSEND, 3), false, true},
      {"a command without an action", WM_COMMAND, MPFROMSHORT(4711), false, false},
      {"DID_CANCEL (Escape)", WM_COMMAND, MPFROMSHORT(DID_CANCEL), false, false},
      {"a notification of another control", WM_CONTROL, MPFROM2SHORT(4711, BN_CLICKED), false, false},
  };
  for (const RouteCase &c : cases) {
    SCOPED_TRACE(c.what);
    WinSendMsg(client, c.msg, c.mp1, nullptr);
    EXPECT_EQ(taken(), c.taken);
    EXPECT_EQ(!serve(), c.quits);
  }
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
}

// The Exit button ends the message loop; shutdown then takes the window down and
// clears the window handles.
TEST_F(PtestTest, TheExitButtonEndsTheProgram) {
  WinSendMsg(exit_button, BM_CLICK, nullptr, nullptr);
  {
    Watchdog dog(std::chrono::seconds(60), "the message loop");
    RunMessageLoop();
  }
  EXPECT_TRUE(EndOfAppl);
  EXPECT_TRUE(WinIsWindow(0, frame));  // whole until shutdown
  ShutDownApplication();
  running = false;
  EXPECT_EQ(hwndFrameMainWindow, 0u);
  EXPECT_EQ(hwndMainWindow, 0u);
  EXPECT_FALSE(WinIsWindow(0, frame));
}

}  // namespace
