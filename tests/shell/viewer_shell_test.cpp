// The viewer's shell on the headless core, in this process: start-up with its boxes
// and task-list entry, command routing, the report list that keeps its selection,
// the menu states over a whole run, and shutdown. Standard input is a pipe that the
// test writes the report into.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "pm/internal/core.h"
#include "shell_box.h"
#include "viewer_fixture.h"

namespace {


// Start-up shows only the help box (no help library here) and goes on: the window is
// shown and active with the wait pointer, and the task list names it "Report
// Preview" with its icon, even when the command line gives the window a title.
TEST_F(ViewerTest, StartUpGoesOnWithoutHelpAndEntersTheWindowInTheTaskList) {
  start({"pelorin", "-NUL", "Weekly", "sales"});

  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].text == "Help Not Available" || boxes[0].text == "Help Terminated Due to Error")
      << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "Help Creation Error");
  EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
  EXPECT_EQ(boxes[0].owner, HWND_DESKTOP);
  EXPECT_EQ(boxes[0].id, 1u);
  EXPECT_EQ(boxes[0].style, static_cast<ULONG>(MB_OK | MB_MOVEABLE));
  EXPECT_EQ(hwndHelp, 0u);

  ASSERT_NE(frame, 0u);
  EXPECT_TRUE(WinIsWindowVisible(client));
  EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
  EXPECT_EQ(WinQueryPointer(HWND_DESKTOP), WinQuerySysPointer(HWND_DESKTOP, SPTR_WAIT, FALSE));

  std::vector<BYTE> buf(sizeof(SWBLOCK) + 8 * sizeof(SWENTRY));
  auto *block = reinterpret_cast<PSWBLOCK>(buf.data());
  WinQuerySwitchList(habMainTask, block, static_cast<ULONG>(buf.size()));
  const SWCNTRL *entry = nullptr;
  for (ULONG i = 0; i < block->cswentry; ++i)
    if (block->aswentry[i].swctl.hwnd == frame && std::string(block->aswentry[i].swctl.szSwtitle) == "Report Preview")
      entry = &block->aswentry[i].swctl;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->hwndIcon, WinLoadPointer(HWND_DESKTOP, 0, ID_MAINWINDOW));
  EXPECT_EQ(entry->idProcess, static_cast<PID>(getpid()));
  EXPECT_EQ(entry->uchVisibility, static_cast<ULONG>(SWL_VISIBLE));
  EXPECT_EQ(entry->fbJump, static_cast<ULONG>(SWL_JUMPABLE));

  // The command line's title is the window's, not the numbered boxes' caption.
  char text[64];
  WinQueryWindowText(frame, sizeof text, text);
  EXPECT_STREQ(text, "Weekly sales ");
  pm::clear_recordings();
  GpfSendMsg(ID_MSG_PRINTED);
  boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Report Preview");
}

TEST(ViewerKitLevel, AnotherLevelShowsOnlyTheLevelBox) {
  pm::clear_recordings();
  EXPECT_TRUE(KitLevelAccepted(2));
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_FALSE(KitLevelAccepted(3));
  expect_one_shell_box("Gpf Verion Error", "Invalid P2C Level", HWND_DESKTOP);
}

// Exit, F3, closing the window and the system menu's Close end the loop; Escape
// (DID_CANCEL), other commands and notifications do nothing.
TEST_F(ViewerTest, CommandsRouteToTheirActionsOrTheDefault) {
  start({"pelorin", "-NUL"});
  struct RouteCase {
    const char *what;
    ULONG msg;
    MPARAM mp1, mp2;
    HWND to;
    bool quits;
  };
  const RouteCase cases[] = {
      {"E~xit from the menu", WM_COMMAND, MPFROMSHORT(ID_ACTIONEXIT), MPFROM2SHORT(CMDSRC_MENU, FALSE),
       frame, true},
      {"closing the window", WM_CLOSE, nullptr, nullptr, frame, true},
      {"Close from the system menu", WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), nullptr, client, true},
      {"Escape in the report list", WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC),
       list, false},
      {"DID_CANCEL", WM_COMMAND, MPFROMSHORT(DID_CANCEL), nullptr, client, false},
      {"a command without an action", WM_COMMAND, MPFROMSHORT(4711), nullptr, client, false},
      {"E~xit as a control notification", WM_CONTROL, MPFROM2SHORT(ID_ACTIONEXIT, 1), nullptr,
       client, false},
      {"a double click on a line", WM_CONTROL, MPFROM2SHORT(ID_REPORTLIST, LN_ENTER), MPFROMHWND(list),
       client, false},
  };
  for (const RouteCase &c : cases) {
    SCOPED_TRACE(c.what);
    WinSendMsg(c.to, c.msg, c.mp1, c.mp2);
    EXPECT_EQ(!serve(), c.quits);
  }
  // F3 goes through the frame's accelerator table.
  QMSG key{frame, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F3), 0, {}, 0};
  EXPECT_TRUE(WinTranslateAccel(habMainTask, frame, WinQueryAccelTable(habMainTask, frame), &key));
  EXPECT_FALSE(serve());
}

// Lines stay selected, so that they can be copied.
TEST_F(ViewerTest, SelectedLinesStaySelected) {
  start({"pelorin", "-NUL"});
  write_report("one\ntwo\nthree\n");
  wait_until([&] { return item_count() == 3; }, "three lines");
  for (LONG index : {1, 2}) EXPECT_TRUE(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(index), MPFROMLONG(TRUE)));
  serve();
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)), 1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(1), nullptr)), 2);
}

// Print waits for the end of the report; a job disables Print and Exit until it has
// shown its outcome, and ends with both enabled again, whether it printed or not.
struct JobCase {
  const char *destination;  // in the scratch directory
  const char *outcome;
  ULONG alarm, style;
};

const JobCase kJobs[] = {
    {"out.prn", "Printing is complete.", WA_NOTE, MB_OK | MB_INFORMATION | MB_MOVEABLE},
    {"no-such-dir/out.prn",
     "Printing failed. Verify that the print destination (device, file or queue) was correctly specified.", WA_ERROR,
     MB_OK | MB_ERROR | MB_MOVEABLE},
};

class MenuStatesTest : public ViewerTest {
 protected:
  void run(const JobCase &job) {
    start({"pelorin", "-" + scratch.file(job.destination)});
    EXPECT_TRUE(enabled(ID_ACTIONEXIT));
    EXPECT_FALSE(enabled(ID_ACTIONPRINT));
    write_report("first line\n\fsecond page\n");
    wait_until([&] { return item_count() >= 2; }, "report lines");
    serve();
    EXPECT_FALSE(enabled(ID_ACTIONPRINT)) << "before the report has ended";

    end_report();
    wait_until([&] { return enabled(ID_ACTIONPRINT); }, "the end of the report");
    EXPECT_TRUE(enabled(ID_ACTIONEXIT));

    pm::clear_recordings();
    WinSendMsg(client, WM_COMMAND, MPFROMSHORT(ID_ACTIONPRINT), MPFROM2SHORT(CMDSRC_MENU, FALSE));
    EXPECT_FALSE(enabled(ID_ACTIONPRINT));
    EXPECT_FALSE(enabled(ID_ACTIONEXIT));
    wait_until([&] { return out_hwnd.load() == 0 && enabled(ID_ACTIONPRINT) && enabled(ID_ACTIONEXIT); }, "the job");
    auto boxes = pm::recorded_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, job.outcome);
    EXPECT_EQ(boxes[0].caption, "Report Preview");
    EXPECT_EQ(boxes[0].style, job.style);
    EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{job.alarm});
  }
};

TEST_F(MenuStatesTest, RunWhoseJobPrints) {
  run(kJobs[0]);
  EXPECT_EQ(read_file(scratch.file("out.prn")).substr(0, 11), "first line\r");
}

TEST_F(MenuStatesTest, RunWhoseJobFails) { run(kJobs[1]); }

// Print twice and Exit, chosen in one batch before the first command is handled (a
// quick double Alt+P, then Alt+X): one job, and the viewer goes on. The queued
// commands are dispatched back to back, so the job cannot enable the commands again
// in between.
TEST_F(ViewerTest, CommandsQueuedTwiceStartOneJob) {
  start({"pelorin", "-" + scratch.file("out.prn")});
  write_report("only line\n");
  end_report();
  // Until the reader has gone: its last note, posted after Print is enabled, must not
  // join the batch below.
  wait_until([&] { return enabled(ID_ACTIONPRINT) && in_hwnd.load() == 0; }, "the end of the report");
  serve();
  pm::clear_recordings();

  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(ID_ACTIONPRINT), nullptr));
  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(ID_ACTIONPRINT), nullptr));
  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(ID_ACTIONEXIT), nullptr));
  std::vector<QMSG> batch;
  for (QMSG q; WinPeekMsg(habMainTask, &q, 0, 0, 0, PM_REMOVE);) batch.push_back(q);
  ASSERT_EQ(batch.size(), 3u);
  for (QMSG &q : batch) WinDispatchMsg(habMainTask, &q);

  wait_until([&] { return out_hwnd.load() == 0 && enabled(ID_ACTIONPRINT); }, "the job");
  EXPECT_TRUE(serve()) << "Exit acted while a job ran";
  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Printing is complete.");
  EXPECT_EQ(read_file(scratch.file("out.prn")), "only line\r\n");
}

// The main window's controls follow its size.
TEST_F(ViewerTest, HalvingTheWidthHalvesTheList) {
  start({"pelorin", "-NUL"});
  SWP before, after;
  WinQueryWindowPos(list, &before);
  SWP frame_pos;
  WinQueryWindowPos(frame, &frame_pos);
  WinSetWindowPos(frame, 0, 0, 0, frame_pos.cx / 2, frame_pos.cy, SWP_SIZE);
  WinQueryWindowPos(list, &after);
  EXPECT_EQ(after.cx, before.cx / 2);
  EXPECT_EQ(after.cy, before.cy);
  EXPECT_EQ(after.x, before.x / 2);
}

// The loop ends on WM_QUIT; shutdown destroys the window, which saves its geometry
// and clears the window handles.
TEST_F(ViewerTest, CloseEndsTheLoopAndShutdownSavesTheGeometry) {
  start({"pelorin", "-NUL"});
  end_report();
  wait_until([] { return in_hwnd.load() == 0; }, "the end of the report");
  WinPostMsg(frame, WM_CLOSE, nullptr, nullptr);
  {
    Watchdog dog(std::chrono::seconds(60), "the message loop");
    RunMessageLoop();
  }
  EXPECT_TRUE(EndOfAppl);
  EXPECT_TRUE(WinIsWindow(0, frame));  // the window is whole until shutdown
  ShutDownApplication();
  started = false;
  EXPECT_EQ(hwndFrameMainWindow, 0u);
  EXPECT_EQ(hwndMainWindow, 0u);
  EXPECT_NE(read_file(scratch.file("Pelorin.ini")).find("Pelorin"), std::string::npos);
}

}  // namespace
