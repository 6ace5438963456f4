// Windows on the headless core: the tree, destruction order, stale handles, window
// words, presentation parameters, position and size, frames and the task list.
#include <cstring>

#include "gpf/gpf.h"
#include "pmtest.h"

namespace {

class Windows : public PmTest {};

TEST_F(Windows, DestroyingAWindowDestroysChildrenFirstAndLeavesStaleHandles) {
  HWND top = make_window(HWND_DESKTOP, 1);
  HWND mid = make_window(top, 2, top);
  HWND leaf = make_window(mid, 3, mid);
  recording_log().take();
  // Only `WM_DESTROY` messages are kept from the log, and the expected order is leaf, mid, top:
  // the deepest window goes first.
  ASSERT_TRUE(WinDestroyWindow(top));
  expect_sequence(messages_of(recording_log().take(), 0, {WM_DESTROY}),
                  {{.msg = WM_DESTROY, .sent = true, .hwnd = leaf},
                   {.msg = WM_DESTROY, .sent = true, .hwnd = mid},
                   {.msg = WM_DESTROY, .sent = true, .hwnd = top}},
                  "children are destroyed before their parent");
  for (HWND h : {top, mid, leaf}) EXPECT_FALSE(WinIsWindow(hab, h));
  // The stale handle is refused: the send returns null and sets `PMERR_INVALID_HWND`.
  EXPECT_EQ(WinSendMsg(mid, TM_ANSWER, nullptr, nullptr), nullptr);
  EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_INVALID_HWND));
  // A new window does not reuse the stale handle's value.
  HWND again = make_window();
  EXPECT_NE(again, top);
  EXPECT_NE(again, mid);
  EXPECT_NE(again, leaf);
  WinDestroyWindow(again);
}

TEST_F(Windows, TreeQueriesIdsAndOwnership) {
  HWND top = make_window(HWND_DESKTOP, 10);
  HWND a = make_window(top, 20, top);
  HWND b = make_window(top, 30, a);
  // Lookup goes through the parent: `b` is found under `top` by id 30 although its owner is `a`,
  // and an unknown id gives 0.
  EXPECT_EQ(WinWindowFromID(top, 20), a);
  EXPECT_EQ(WinWindowFromID(top, 30), b);
  EXPECT_EQ(WinWindowFromID(top, 99), 0u);
  EXPECT_EQ(WinQueryWindow(a, QW_PARENT), top);
  EXPECT_EQ(WinQueryWindow(top, QW_PARENT), HWND_DESKTOP);
  EXPECT_EQ(WinQueryWindow(b, QW_OWNER), a);
  EXPECT_EQ(WinQueryWindowUShort(b, QWS_ID), 30);
  EXPECT_EQ(WinQueryAnchorBlock(b), hab);
  PID pid = 0;
  TID tid = 0;
  EXPECT_TRUE(WinQueryWindowProcess(b, &pid, &tid));
  EXPECT_EQ(pid, PID(getpid()));
  EXPECT_NE(tid, 0u);
  // Sending to a child by id.
  EXPECT_EQ(LONGFROMMR(WinSendDlgItemMsg(top, 20, TM_ANSWER, MPFROMLONG(1), nullptr)), 2);
  // An unknown id behaves like a stale handle: null result and `PMERR_INVALID_HWND`.
  EXPECT_EQ(WinSendDlgItemMsg(top, 99, TM_ANSWER, nullptr, nullptr), nullptr);
  EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_INVALID_HWND));
  WinDestroyWindow(top);
}

TEST_F(Windows, WindowWordsHoldPointersAndRefuseOutOfRange) {
  HWND w = make_window();  // the recording class has 8 bytes of window words
  int object = 0;
  EXPECT_TRUE(WinSetWindowPtr(w, QWL_USER, &object));
  EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &object);
  // Offset 4 is refused with `PMERR_INVALID_PARAMETER`, and a negative offset reads back null.
  EXPECT_FALSE(WinSetWindowPtr(w, 4, &object));
  EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_INVALID_PARAMETER));
  EXPECT_EQ(WinQueryWindowPtr(w, -8), nullptr);
  WinDestroyWindow(w);
}

// A PRESPARAMS block with one colour index and one font name.
struct PresBlock {
  // Counts the bytes after itself, which is why the block is built with `sizeof(PresBlock) -
  // sizeof(ULONG)`.
  ULONG cb;
  ULONG id1, cb1;
  LONG colour;
  ULONG id2, cb2;
  // Twelve bytes, matching `cb2`; "8.Courier" and its zero take ten, and the rest are zero
  // padding.
  char font[12];
};

TEST_F(Windows, PresentationParametersAreKeptAndInherited) {
  PresBlock pp{sizeof(PresBlock) - sizeof(ULONG), PP_BACKGROUNDCOLORINDEX, 4, CLR_WHITE, PP_FONTNAMESIZE, 12, "8.Courier"};
  HWND parent = WinCreateWindow(HWND_DESKTOP, "Recording", "", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr, &pp);
  HWND child = make_window(parent, 2);
  LONG colour = 0;
  ULONG found = 0;
  // Either id may match, and `found` reports the index one with its 4 bytes.
  EXPECT_EQ(WinQueryPresParam(parent, PP_BACKGROUNDCOLOR, PP_BACKGROUNDCOLORINDEX, &found, sizeof colour, &colour, 0), 4u);
  EXPECT_EQ(found, ULONG(PP_BACKGROUNDCOLORINDEX));
  EXPECT_EQ(colour, CLR_WHITE);
  char font[32] = {};
  // The child has no font of its own, so the parent's 12 bytes are returned, and with
  // `QPF_NOINHERIT` nothing is.
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, 0), 12u);
  EXPECT_STREQ(font, "8.Courier");
  EXPECT_EQ(WinQueryPresParam(child, PP_FONTNAMESIZE, 0, nullptr, sizeof font, font, QPF_NOINHERIT), 0u);
  WinDestroyWindow(parent);
}

TEST_F(Windows, SizingSendsOldAndNewSizeAndMovingKeepsIt) {
  HWND w = make_window();  // 100 x 100
  recording_log().take();
  // `WM_SIZE` carries the old 100 x 100 in mp1 and the new 300 x 200 in mp2.
  ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 5, 6, 300, 200, SWP_MOVE | SWP_SIZE));
  expect_sequence(messages_of(recording_log().take(), w, {WM_SIZE}),
                  {{WM_SIZE, true, true, MPFROM2SHORT(100, 100), MPFROM2SHORT(300, 200)}}, "sizing: the old and the new size");
  SWP swp;
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{5, 6, 300, 200}));
  // With only `SWP_MOVE` the 0 x 0 size is ignored, so the window stays 300 x 200.
  ASSERT_TRUE(WinSetWindowPos(w, HWND_TOP, 7, 8, 0, 0, SWP_MOVE));
  expect_sequence(messages_of(recording_log().take(), w, {WM_SIZE}), {}, "moving alone sends no WM_SIZE");
  ASSERT_TRUE(WinQueryWindowPos(w, &swp));
  EXPECT_EQ((std::vector<LONG>{swp.x, swp.y, swp.cx, swp.cy}), (std::vector<LONG>{7, 8, 300, 200}));
  WinDestroyWindow(w);
}

TEST_F(Windows, FrameLaysOutMenuOnTopAndClientBelowAndPassesCommandsOn) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Title", 0, 10, 20, 400, 300, 0, HWND_TOP, 100, nullptr, nullptr);
  HWND menu = WinCreateWindow(frame, WC_MENU, "", 0, 0, 0, 0, 0, frame, HWND_TOP, FID_MENU, nullptr, nullptr);
  HWND client = make_window(frame, FID_CLIENT, frame);
  // The layout is checked only after this message; the menu was created with a 0 x 0 size.
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
  SWP m, c;
  WinQueryWindowPos(menu, &m);
  WinQueryWindowPos(client, &c);
  EXPECT_EQ(m.cx, 400);
  EXPECT_EQ(m.y + m.cy, 300);  // the menu bar sits at the top edge
  // Heights grow upward from the bottom: the client starts at y 0 and takes the 300 rows less the
  // menu bar's height.
  EXPECT_EQ((std::vector<LONG>{c.x, c.y, c.cx, c.cy}), (std::vector<LONG>{0, 0, 400, 300 - m.cy}));
  EXPECT_EQ(GpfGetHwndFrame(client), frame);
  // For a frame itself the frame is that window.
  EXPECT_EQ(GpfGetHwndFrame(frame), frame);
  GpfSetTextTitleBar(client, "Weekly sales ");
  char title[64];
  WinQueryWindowText(frame, sizeof title, title);
  EXPECT_STREQ(title, "Weekly sales ");

  recording_log().take();
  // Sent to the frame, then expected in the recording client's log unchanged.
  WinSendMsg(frame, WM_COMMAND, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  WinSendMsg(frame, WM_CLOSE, nullptr, nullptr);
  expect_sequence(recording_log().take(),
                  {{WM_COMMAND, true, true, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_MENU, FALSE)}, {WM_CLOSE, true}},
                  "commands and close reach the client");
  // The client's default handling of WM_CLOSE posts WM_QUIT.
  QMSG q;
  EXPECT_FALSE(WinGetMsg(hab, &q, 0, 0, 0));
  WinDestroyWindow(frame);
}

TEST_F(Windows, TaskListEntriesAreKeptAndChanged) {
  HWND frame = make_window();
  SWCNTRL sw{};
  sw.hwnd = frame;
  sw.uchVisibility = SWL_VISIBLE;
  sw.fbJump = SWL_JUMPABLE;
  std::strcpy(sw.szSwtitle, "Report Preview");
  HSWITCH h1 = WinAddSwitchEntry(&sw);
  // The second entry starts with an empty title, and the title is given later through
  // `WinChangeSwitchEntry`, which returns 0 on success.
  sw.szSwtitle[0] = '\0';
  HSWITCH h2 = WinCreateSwitchEntry(hab, &sw);
  ASSERT_NE(h1, 0u);
  ASSERT_NE(h2, 0u);
  std::strcpy(sw.szSwtitle, "Weekly sales ");
  EXPECT_EQ(WinChangeSwitchEntry(h2, &sw), 0u);
  SWCNTRL got{};
  // Changing `h2` leaves `h1` and its title as added.
  EXPECT_EQ(WinQuerySwitchEntry(h1, &got), 0u);
  EXPECT_STREQ(got.szSwtitle, "Report Preview");
  EXPECT_EQ(WinQuerySwitchEntry(h2, &got), 0u);
  EXPECT_STREQ(got.szSwtitle, "Weekly sales ");
  EXPECT_EQ(got.hwnd, frame);
  EXPECT_NE(WinChangeSwitchEntry(h2 + 0x10000, &sw), 0u);  // a stale handle is refused
  WinRemoveSwitchEntry(h1);
  WinRemoveSwitchEntry(h2);
  WinDestroyWindow(frame);
}

}  // namespace
