// Numbered message boxes: what each kind of message string shows and sounds, the
// box's owner and caption, what is put back afterwards, and a call from a worker
// thread (the print job's case).
#include <thread>

#include "test_shell.h"

namespace {

struct SendMsgCase {
  SHORT id;
  SHORT reply;              // 0: nothing shown
  std::vector<ULONG> alarms;
  const char *text;         // shown text (when a box is expected)
  ULONG style;
};

const SendMsgCase kCases[] = {
    {101, MBID_OK, {WA_NOTE}, "Printing is complete.", MB_OK | MB_INFORMATION | MB_MOVEABLE},
    {102, MBID_OK, {WA_ERROR}, "Printing failed.", MB_OK | MB_ERROR | MB_MOVEABLE},
    {103, MBID_OK, {}, "Plain box", MB_OK},                                           // alarm -1: none
    {104, MBID_OK, {WA_WARNING}, "Text  with   several blanks ", MB_OK | MB_WARNING | MB_MOVEABLE},
    {107, MBID_YES, {WA_ERROR}, "Delete the report?", MB_YESNO},                       // the box's reply comes back
    {108, MBID_OK, {}, " leading blank", MB_OK | MB_INFORMATION | MB_MOVEABLE},       // only the first blank separates
    {105, 0, {}, nullptr, 0},                                                          // no blank behind the colon
    {106, 0, {}, nullptr, 0},                                                          // no colon
    {199, 0, {}, nullptr, 0},                                                          // no such string
};

TEST_F(ShellTest, SendMsgShowsEachMessageStringAsItsFieldsSay) {
  for (const SendMsgCase &c : kCases) {
    SCOPED_TRACE(c.id);
    pm::clear_recordings();
    EXPECT_EQ(GpfSendMsg(c.id), c.reply);
    EXPECT_EQ(pm::recorded_alarms(), c.alarms);
    auto boxes = pm::recorded_message_boxes();
    if (!c.text) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, kTestCaption);
    EXPECT_EQ(boxes[0].style, c.style);
    EXPECT_EQ(boxes[0].id, static_cast<ULONG>(c.id));  // the help table gives the box help by it
    EXPECT_EQ(boxes[0].parent, HWND_DESKTOP);
  }
}

// The box belongs to the active window; afterwards the system-modal window is put
// back and the active window's client hears a mouse move, so it sets its pointer.
TEST_F(ShellTest, SendMsgOwnsTheBoxByTheActiveWindowAndTellsItsClientAfterwards) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Frame", 0, 0, 0, 200, 100, 0, HWND_TOP, 1, nullptr, nullptr);
  HWND client = make_window(frame, FID_CLIENT);
  HWND modal = make_window(HWND_DESKTOP, 2);
  ASSERT_TRUE(WinSetActiveWindow(HWND_DESKTOP, frame));
  ASSERT_TRUE(WinSetSysModalWindow(HWND_DESKTOP, modal));
  recording_log().take();

  EXPECT_EQ(GpfSendMsg(101), MBID_OK);

  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, frame);
  EXPECT_EQ(WinQuerySysModalWindow(HWND_DESKTOP), modal);
  pump(hab);
  expect_sequence(messages_of(recording_log().take(), client), {{WM_MOUSEMOVE, false, true, nullptr, nullptr}},
                  "client after the box");
  WinSetSysModalWindow(HWND_DESKTOP, 0);
  WinDestroyWindow(modal);
  WinDestroyWindow(frame);
}

// With no window active there is no client to tell, and nothing lands in the
// caller's own queue.
TEST_F(ShellTest, SendMsgWithoutAnActiveWindowPostsNothing) {
  WinSetActiveWindow(HWND_DESKTOP, 0);
  EXPECT_EQ(GpfSendMsg(103), MBID_OK);
  QMSG q;
  EXPECT_FALSE(WinPeekMsg(hab, &q, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(ShellTest, SendMsgFromAWorkerThreadWithAQueue) {
  Watchdog dog(std::chrono::seconds(20), "GpfSendMsg from a worker");
  SHORT reply = 0;
  TID worker = 0;
  std::thread t([&] {
    HAB wab = WinInitialize(0);
    HMQ wmq = WinCreateMsgQueue(wab, 0);
    worker = pm::current_tid();
    reply = GpfSendMsg(102);
    WinDestroyMsgQueue(wmq);
    WinTerminate(wab);
  });
  t.join();
  EXPECT_EQ(reply, MBID_OK);
  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].tid, worker);
  EXPECT_EQ(boxes[0].text, "Printing failed.");
  EXPECT_EQ(boxes[0].caption, kTestCaption);
  EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{WA_ERROR});
}

}  // namespace
