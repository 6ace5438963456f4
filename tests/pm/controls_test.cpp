// The built-in controls on the headless core: list box storage and selection, menus
// and graying, accelerators, resources, recorded message boxes and alarms.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "gpf/gpf.h"
#include "pm/internal/core.h"
#include "pm/internal/listbox.h"
#include "pm/pmres.h"
#include "pmtest.h"

using namespace std::chrono_literals;

namespace {

// Each test gets an owner window and a list box with id 10005; the thread test reaches the list
// through that id.
class Controls : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    owner = make_window();
    list = WinCreateWindow(owner, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 200, 100, owner, HWND_TOP, 10005, nullptr, nullptr);
    ASSERT_NE(list, 0u);
  }
  void TearDown() override {
    WinDestroyWindow(owner);
    PmTest::TearDown();
  }
  // Appends at LIT_END; the result is the new item's index.
  LONG insert(const char *text) { return LONGFROMMR(WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(text))); }
  // The buffer is filled with 'x' and has one spare byte, so only text the list writes with its
  // terminator reads back as expected. The default of 1536 holds a 1535-byte item and its
  // terminator.
  std::string text(LONG i, LONG cch = 1536) {
    std::vector<char> buf(static_cast<size_t>(cch) + 1, 'x');
    WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2LONG(i, cch), MPFROMP(buf.data()));
    return buf.data();
  }
  HWND owner = 0, list = 0;
};

// An empty item is stored like any other. A 3-byte buffer holds "fi" and the terminator. Index 3
// equals the count of 3, so the length query gives LIT_ERROR.
TEST_F(Controls, ListBoxKeepsItemsExactlyInOrder) {
  EXPECT_EQ(insert("first"), 0);
  EXPECT_EQ(insert(""), 1);
  EXPECT_EQ(insert("\xC6\xCD\xCD\xB5"), 2);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 3);
  EXPECT_EQ(text(0), "first");
  EXPECT_EQ(text(1), "");
  EXPECT_EQ(text(2), "\xC6\xCD\xCD\xB5");
  EXPECT_EQ(text(0, 3), "fi");  // cut to the buffer, always terminated
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(0), nullptr)), 5);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(3), nullptr)), LIT_ERROR);
  EXPECT_EQ(text(7), "");  // a bad index gives an empty buffer
  // Handles belong to items: setting item 1's text must leave item 2's handle of 1 alone, and an
  // item never set reads 0.
  EXPECT_TRUE(WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(2), MPFROMLONG(1)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(2), nullptr)), 1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(0), nullptr)), 0);
  EXPECT_TRUE(WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(1), MPFROMP("second")));
  EXPECT_FALSE(WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(3), MPFROMP("none")));
  EXPECT_EQ(text(1), "second");
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMHANDLE, MPFROMLONG(2), nullptr)), 1);  // its neighbour kept its handle
  EXPECT_TRUE(WinSendMsg(list, LM_DELETEALL, nullptr, nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 0);
}

// 70000 items go past 65535; index 65536 would read item 0 if indexes were cut to 16 bits.
TEST_F(Controls, ListBoxAddressesItemsBeyondSixteenBits) {
  char line[16];
  for (int i = 0; i < 70000; ++i) {
    std::snprintf(line, sizeof line, "line %d", i);
    ASSERT_EQ(insert(line), i);
  }
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)), 70000);
  EXPECT_EQ(text(69999), "line 69999");
  EXPECT_EQ(text(65536), "line 65536");
}

// A report with a form feed on every line repeats one long separator line a million
// times: the storage keeps such repeated texts once, and every item still reads back
// as it was inserted, also texts that differ from the repeated one in a single byte
// or replace it later.
TEST_F(Controls, ListBoxStoresRepeatedLongItemsOnceAndReadsEachBackExactly) {
  // 1 + 1533 + 1 = 1535 bytes, which fits text()'s default buffer with its terminator. near
  // differs from it only at byte 700.
  const std::string separator = "\xC6" + std::string(1533, '\xCD') + "\xB5";
  std::string near = separator;
  near[700] = 'x';  // same length, head, middle and tail
  const std::string wide = std::string(1535, 'w');
  std::vector<std::string> inserted;
  for (int i = 0; i < 20000; ++i) {
    // Items with i % 1000 == 999 get near; all others take "", separator and wide in turn by i %
    // 3.
    const std::string &t = i % 1000 == 999 ? near : i % 3 == 0 ? "" : i % 3 == 1 ? separator : wide;
    ASSERT_EQ(insert(t.c_str()), i);
    inserted.push_back(t);
  }
  // Item 1 holds separator (1 % 3 == 1), so replacing it must not change the other items that hold
  // the same text.
  ASSERT_TRUE(WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(1), MPFROMP("replaced")));
  inserted[1] = "replaced";
  for (size_t i = 0; i < inserted.size(); ++i) ASSERT_EQ(text(static_cast<LONG>(i)), inserted[i]) << "item " << i;
  // Every text once, not once an item (that would be 20 MB): the chunk of item
  // records, and one chunk of bytes.
  EXPECT_LT(pm::listbox_storage(list)->memory_bytes(), 3u << 20);
}

// LM_QUERYITEMS reads many items in one message: whole items as long as they fit,
// the first one always (cut like LM_QUERYITEMTEXT), with their handles.
TEST_F(Controls, ListBoxReadsItemsBackInBatches) {
  // Item i gets handle 100 + i, so the handles read back tell which items were returned.
  const std::vector<std::string> texts = {"first", "", std::string(40, 'x'), "fourth", "last"};
  for (size_t i = 0; i < texts.size(); ++i) {
    insert(texts[i].c_str());
    WinSendMsg(list, LM_SETITEMHANDLE, MPFROMLONG(static_cast<LONG>(i)), MPFROMLONG(100 + static_cast<LONG>(i)));
  }
  struct Case {
    LONG first, max_items;
    ULONG buffer;
    std::vector<std::string> expected;
  };
  // With 8 bytes, "first" and its terminator take 6 and the empty item 1 more; the 41 bytes the
  // next item needs do not fit. From item 2, the 40 x are cut to 7 plus a terminator. First == 5
  // equals the count, which gives zero items, not an error.
  const Case cases[] = {
      {0, 10, 256, texts},                        // all of them
      {1, 2, 256, {"", std::string(40, 'x')}},    // as many as asked
      {0, 10, 8, {"first", ""}},                  // as many as fit: "first\0" "\0"
      {2, 10, 8, {std::string(7, 'x')}},          // the first one always, cut
      {5, 10, 256, {}},                           // the end of the list
  };
  for (const Case &c : cases) {
    std::vector<char> buf(c.buffer);
    std::vector<ULONG> offsets(10), handles(10);
    LBOXITEMS q = {c.first, c.max_items, buf.data(), c.buffer, offsets.data(), handles.data()};
    LONG n = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMS, MPFROMP(&q), nullptr));
    std::vector<std::string> got;
    for (LONG k = 0; k < n; ++k) {
      got.emplace_back(buf.data() + offsets[k]);
      // handles[k] belongs to item first + k, in order.
      EXPECT_EQ(handles[k], 100u + c.first + k);
    }
    EXPECT_EQ(got, c.expected) << "from " << c.first << ", buffer " << c.buffer;
  }
  // Without a text buffer, the handles alone.
  std::vector<ULONG> handles(10);
  // A null text buffer of size 0 reads handles only: three are returned and handles[3] keeps its
  // 0.
  LBOXITEMS kinds = {1, 3, nullptr, 0, nullptr, handles.data()};
  ASSERT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMS, MPFROMP(&kinds), nullptr)), 3);
  EXPECT_EQ(std::vector<ULONG>(handles.begin(), handles.begin() + 4), (std::vector<ULONG>{101, 102, 103, 0}));
  // First 6 is past the count of 5, unlike first 5 above, which is the end of the list.
  LBOXITEMS bad = {6, 1, nullptr, 0, nullptr, handles.data()};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMS, MPFROMP(&bad), nullptr)), LIT_ERROR);
  // A buffer size of 8 without a buffer or an offset array is refused.
  LBOXITEMS no_offsets = {0, 1, nullptr, 8, nullptr, handles.data()};
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYITEMS, MPFROMP(&no_offsets), nullptr)), LIT_ERROR);
}

// The worker has its own anchor block and queue, and it sends to a list whose owner thread is
// blocked in join. Each send returns only once the item is in, so the count is i + 1 right away;
// the watchdog ends a run that deadlocks.
TEST_F(Controls, InsertsFromAnotherThreadAreInTheListWhenTheSendReturns) {
  Watchdog wd(30s);
  // The owner thread does not read its queue while the worker inserts.
  std::thread worker([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    for (int i = 0; i < 1000; ++i) {
      char line[16];
      std::snprintf(line, sizeof line, "%d", i);
      WinSendDlgItemMsg(owner, 10005, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
      ASSERT_EQ(LONGFROMMR(WinSendDlgItemMsg(owner, 10005, LM_QUERYITEMCOUNT, nullptr, nullptr)), i + 1);
    }
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  worker.join();
  EXPECT_EQ(text(999), "999");
}

// Both the select and the deselect notify the owner with WM_CONTROL, carrying id 10005 and
// LN_SELECT in mp1 and the list in mp2. Index 5 is past the two items and gives FALSE.
TEST_F(Controls, SelectingNotifiesTheOwnerAndDeselectingFindsNoSelection) {
  insert("a");
  insert("b");
  // Drops what the inserts recorded, so only the selection's notifications are checked.
  recording_log().take();
  EXPECT_TRUE(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)), 1);
  EXPECT_TRUE(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(FALSE)));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_FIRST), nullptr)), LIT_NONE);
  MPARAM notify = MPFROM2SHORT(10005, LN_SELECT);
  expect_sequence(recording_log().take(),
                  {{WM_CONTROL, true, true, notify, MPFROMHWND(list)}, {WM_CONTROL, true, true, notify, MPFROMHWND(list)}},
                  "select, then deselect");
  EXPECT_FALSE(WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(TRUE)));
}

// Menu 500 has Exit (10006) enabled, Print (10007) disabled and a submenu holding 301. Its
// accelerator table maps F3 to Exit and Alt+p to Print; string 10020 is read back in the last
// test.
const MENUTITEM kSubItems[] = {{301, "~Deep", MIS_TEXT, 0, nullptr}};
const MENUTEMPLATE kSubmenu = {1, kSubItems};
const MENUTITEM kMenuItems[] = {
    {10006, "E~xit", MIS_TEXT, 0, nullptr},
    {10007, "~Print", MIS_TEXT, MIA_DISABLED, nullptr},
    {300, "~More", MIS_TEXT, 0, &kSubmenu},
};
const MENUTEMPLATE kMenu = {3, kMenuItems};
const ACCEL kAccels[] = {{AF_VIRTUALKEY, VK_F3, 10006}, {AF_CHAR | AF_ALT, 'p', 10007}};
const ACCELTEMPLATE kAccelTable = {2, kAccels};
const STRINGTITEM kStrings[] = {{10020, "01:16432 Printing is complete."}};
const STRINGTEMPLATE kStringTable = {1, kStrings};
const PMRESOURCE kResources[] = {
    {RT_MENU, 500, &kMenu}, {RT_ACCELTABLE, 500, &kAccelTable}, {RT_STRING, 1, &kStringTable}};
// Makes kResources the resources that the WinLoad* calls below find with module 0.
PM_RESOURCES(kResources);

// TRUE in the second short makes the query search submenus too, which the 301 check needs; the
// result is nonzero when the bit is set.
bool disabled(HWND menu, USHORT id) {
  return WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE), MPFROMSHORT(MIA_DISABLED)) != nullptr;
}

// GpfMenuGray gets the client and finds the frame's menu: TRUE grays an item and FALSE enables it,
// inside submenus too. The text query returns 6, the length of "~Print" with its tilde.
TEST_F(Controls, MenusFromResourcesGrayAndChooseItems) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, 500, nullptr, nullptr);
  HWND client = make_window(frame, FID_CLIENT, frame);
  HWND menu = WinLoadMenu(frame, 0, 500);
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(WinWindowFromID(frame, FID_MENU), menu);
  EXPECT_FALSE(disabled(menu, 10006));
  EXPECT_TRUE(disabled(menu, 10007));
  GpfMenuGray(client, 10007, FALSE);
  GpfMenuGray(client, 10006, TRUE);
  GpfMenuGray(client, 301, TRUE);  // inside the submenu
  EXPECT_FALSE(disabled(menu, 10007));
  EXPECT_TRUE(disabled(menu, 10006));
  EXPECT_TRUE(disabled(menu, 301));
  char buf[32];
  EXPECT_EQ(LONGFROMMR(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(10007, sizeof buf), buf)), 6);
  EXPECT_STREQ(buf, "~Print");

  recording_log().take();
  // A disabled item returns FALSE and posts nothing; pump dispatches the command the enabled item
  // posted to the client.
  EXPECT_FALSE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(10006), nullptr));  // disabled: nothing
  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(10007), nullptr));
  pump(hab);
  expect_sequence(recording_log().take(), {{WM_COMMAND, false, true, MPFROMSHORT(10007), MPFROM2SHORT(CMDSRC_MENU, FALSE)}},
                  "only the enabled item posts its command to the client");
  WinDestroyWindow(frame);
}

// Modifiers must match exactly, so Shift+F3 matches nothing; Alt+'P' matches the 'p' entry once
// Print is enabled, and a disabled item stops its accelerator.
TEST_F(Controls, AcceleratorsPostCommandsUnlessTheirMenuItemIsDisabled) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, 500, nullptr, nullptr);
  make_window(frame, FID_CLIENT, frame);
  WinLoadMenu(frame, 0, 500);
  HACCEL accel = WinLoadAccelTable(hab, 0, 500);
  ASSERT_TRUE(WinSetAccelTable(hab, accel, frame));
  EXPECT_EQ(WinQueryAccelTable(hab, frame), accel);
  auto key = [&](USHORT fs, USHORT chr, USHORT vk) {
    QMSG q{frame, WM_CHAR, MPFROMSH2CH(fs, 1, 0), MPFROM2SHORT(chr, vk), 0, {}, 0};
    return WinTranslateAccel(hab, frame, accel, &q);
  };
  recording_log().take();
  EXPECT_TRUE(key(KC_VIRTUALKEY, 0, VK_F3));
  EXPECT_FALSE(key(KC_VIRTUALKEY | KC_SHIFT, 0, VK_F3));  // other modifiers: no match
  EXPECT_FALSE(key(KC_CHAR | KC_ALT, 'P', 0));            // Print is disabled
  // GpfMenuGray works given the frame as well as given the client.
  GpfMenuGray(frame, 10007, FALSE);
  EXPECT_TRUE(key(KC_CHAR | KC_ALT, 'P', 0));
  pump(hab);
  MPARAM src = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
  expect_sequence(recording_log().take(),
                  {{WM_COMMAND, false, true, MPFROMSHORT(10006), src}, {WM_COMMAND, false, true, MPFROMSHORT(10007), src}},
                  "accelerator commands");
  WinDestroyWindow(frame);
}

// Commands queued while their item was enabled act only if it still is when they
// arrive: the first one's action disables the item, the second one is dropped.
// Commands from other sources are the program's own and always arrive.
MRESULT EXPENTRY disabling_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  recording_log().add({hwnd, msg, mp1, mp2, !t_dispatching_posted});
  // Each command grays its own item, so a second queued command for it arrives with the item
  // disabled.
  if (msg == WM_COMMAND) GpfMenuGray(hwnd, SHORT1FROMMP(mp1), TRUE);
  return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Expected: the first menu command for 10007 grays it and the second is dropped; the first F3
// command grays 10006 and the second is dropped. The CMDSRC_OTHER 10006 and the CMDSRC_PUSHBUTTON
// 10007 still arrive although both items are gray by then.
TEST_F(Controls, QueuedCommandsOfAnItemDisabledMeanwhileAreDropped) {
  ASSERT_TRUE(WinRegisterClass(hab, "DisablingClient", disabling_client, 0, 0));
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, 500, nullptr, nullptr);
  HWND client = WinCreateWindow(frame, "DisablingClient", "", 0, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, nullptr,
                                nullptr);
  HWND menu = WinLoadMenu(frame, 0, 500);
  HACCEL accel = WinLoadAccelTable(hab, 0, 500);
  WinSetAccelTable(hab, accel, frame);
  GpfMenuGray(client, 10007, FALSE);
  recording_log().take();

  // In one batch: the menu item twice, its accelerator twice, then commands of the
  // program's own.
  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(10007), nullptr));
  EXPECT_TRUE(WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(10007), nullptr));
  // Both translations return TRUE, because Exit is still enabled when they are queued; the drop
  // happens on delivery.
  QMSG f3{frame, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F3), 0, {}, 0};
  EXPECT_TRUE(WinTranslateAccel(hab, frame, accel, &f3));
  EXPECT_TRUE(WinTranslateAccel(hab, frame, accel, &f3));
  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  WinPostMsg(frame, WM_COMMAND, MPFROMSHORT(10007), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE));
  pump(hab);
  expect_sequence(recording_log().take(),
                  {{WM_COMMAND, false, true, MPFROMSHORT(10007), MPFROM2SHORT(CMDSRC_MENU, FALSE)},
                   {WM_COMMAND, false, true, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE)},
                   {WM_COMMAND, false, true, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_OTHER, FALSE)},
                   {WM_COMMAND, false, true, MPFROMSHORT(10007), MPFROM2SHORT(CMDSRC_PUSHBUTTON, FALSE)}},
                  "one command each from the menu and the keyboard, and the program's own");
  WinDestroyWindow(frame);
}

// WinLoadString returns the length without the terminator: 30 for the whole string, 4 for a 5-byte
// buffer. An unknown id gives 0 and an empty string. The box returns MBID_OK without a user and is
// recorded with its id and style, as is the alarm.
TEST_F(Controls, StringsBoxesAndAlarmsAreRecorded) {
  char buf[256];
  EXPECT_EQ(WinLoadString(hab, 0, 10020, sizeof buf, buf), 30);
  EXPECT_STREQ(buf, "01:16432 Printing is complete.");
  EXPECT_EQ(WinLoadString(hab, 0, 10020, 5, buf), 4);
  EXPECT_STREQ(buf, "01:1");
  EXPECT_EQ(WinLoadString(hab, 0, 4711, sizeof buf, buf), 0);
  EXPECT_STREQ(buf, "");

  pm::clear_recordings();
  EXPECT_EQ(WinMessageBox(HWND_DESKTOP, owner, "Text", "Caption", 10020, MB_OK | MB_INFORMATION | MB_MOVEABLE),
            ULONG(MBID_OK));
  EXPECT_TRUE(WinAlarm(HWND_DESKTOP, WA_NOTE));
  auto boxes = pm::recorded_message_boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Text");
  EXPECT_EQ(boxes[0].caption, "Caption");
  EXPECT_EQ(boxes[0].id, 10020u);
  EXPECT_EQ(boxes[0].style, ULONG(MB_OK | MB_INFORMATION | MB_MOVEABLE));
  EXPECT_EQ(pm::recorded_alarms(), std::vector<ULONG>{WA_NOTE});
}

}  // namespace
