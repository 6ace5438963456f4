// The list box's searching, extended selection, cursor and top index on the headless
// core, as tables: what each search finds, and the selection after each step of a
// sequence of clicks and keys.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pm/internal/listbox.h"
#include "pmtest.h"

namespace {

class ListBox : public PmTest {
 protected:
  void make(ULONG style, std::vector<const char *> items) {
    owner = make_window();
    list = WinCreateWindow(owner, WC_LISTBOX, "", WS_VISIBLE | style, 0, 0, 200, 5 * 16, owner, HWND_TOP, 10005,
                           nullptr, nullptr);
    for (const char *t : items) WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(t));
    recording_log().take();
  }
  void TearDown() override {
    WinDestroyWindow(owner);
    PmTest::TearDown();
  }
  LONG search(ULONG fs, LONG after, const char *text) {
    return LONGFROMMR(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2LONG(fs, after), MPFROMP(text)));
  }
  std::vector<LONG> selected() {
    std::vector<LONG> out;
    for (LONG i = LIT_FIRST; (i = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(i), nullptr))) != LIT_NONE;)
      out.push_back(i);
    return out;
  }
  LONG cursor() { return LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(LIT_CURSOR), nullptr)); }
  void key(USHORT vk, USHORT mods = 0) {
    WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | mods, 1, 0), MPFROM2SHORT(0, vk));
  }
  void pm_click(LONG index, USHORT fs) { pm::listbox_clicked(list, index, fs, false); }
  void ctrl_char(char c) { WinSendMsg(list, WM_CHAR, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT(c, 0)); }
  HWND owner = 0, list = 0;
};

TEST_F(ListBox, SearchStringFindsByFlagsAndWrapsRound) {
  make(0, {"Page total", "net TOTAL", "To\xFFtal due", "total", "grand total"});
  struct Case {
    ULONG fs;
    LONG after;
    const char *text;
    LONG found;
  } cases[] = {
      {LSS_SUBSTRING, LIT_FIRST, "total", 0},                     // either case
      {LSS_SUBSTRING, 0, "total", 1},                             // after the start item
      {LSS_SUBSTRING | LSS_CASESENSITIVE, 0, "total", 3},
      {LSS_SUBSTRING | LSS_CASESENSITIVE, 4, "TOTAL", 1},         // round from the start
      {LSS_SUBSTRING, 4, "grand", 4},                             // round to the start item itself
      {LSS_SUBSTRING, 1, "total", 3},                             // a marker splits the word
      {LSS_SUBSTRING | LSS_SKIPMARKERS, 1, "total", 2},           // ... unless markers are passed over
      {LSS_PREFIX, LIT_FIRST, "net", 1},
      {LSS_PREFIX, LIT_FIRST, "total", 3},
      {0, LIT_FIRST, "total", 3},                                 // the whole item
      {LSS_SUBSTRING | LSS_BACKWARD, 3, "total", 1},              // backward skips item 2's marker
      {LSS_SUBSTRING | LSS_BACKWARD, 0, "total", 4},              // backward round from the end
      {LSS_SUBSTRING | LSS_BACKWARD, LIT_FIRST, "page", 0},
      {LSS_SUBSTRING, LIT_FIRST, "subtotal", LIT_NONE},
      {LSS_SUBSTRING, 9, "total", LIT_ERROR},
  };
  for (const Case &c : cases)
    EXPECT_EQ(search(c.fs, c.after, c.text), c.found) << c.text << " fs " << c.fs << " after " << c.after;
}

TEST_F(ListBox, SearchRangeLooksOnlyAtItsSlice) {
  make(0, {"a", "b", "x", "c", "x"});
  struct Case {
    ULONG fs;
    LONG start, count;
    LONG found;
  } cases[] = {
      {LSS_SUBSTRING, 0, 2, LIT_NONE}, {LSS_SUBSTRING, 0, 3, 2},  {LSS_SUBSTRING, 3, 10, 4},
      {LSS_SUBSTRING | LSS_BACKWARD, 3, 2, 2}, {LSS_SUBSTRING | LSS_BACKWARD, 1, 2, LIT_NONE},
      {LSS_SUBSTRING, 5, 1, LIT_NONE},
  };
  for (const Case &c : cases) {
    LBOXSEARCH s{c.fs, c.start, c.count};
    EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_SEARCHRANGE, MPFROMP(&s), MPFROMP("x"))), c.found)
        << c.start << "+" << c.count;
  }
}

TEST_F(ListBox, SearchingFromAnotherThreadWhileItemsArrive) {
  make(0, {});
  Watchdog wd(std::chrono::seconds(30));
  std::thread reader([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    for (int i = 0; i < 5000; ++i)
      WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(i == 4999 ? "needle" : "hay"));
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  HAB h = WinInitialize(0);
  LONG found = LIT_NONE;
  // The owner thread does not serve its queue: the searches run on this thread.
  std::thread finder([&] {
    HAB fh = WinInitialize(0);
    HMQ fq = WinCreateMsgQueue(fh, 0);
    while ((found = LONGFROMMR(WinSendMsg(list, LM_SEARCHSTRING, MPFROM2LONG(LSS_SUBSTRING, LIT_FIRST),
                                          MPFROMP("NEEDLE")))) == LIT_NONE) {
      // A pause between searches, or the reader hardly ever gets the list's lock and
      // the test spends its time in a slow (sanitised) build's lock contention.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    WinDestroyMsgQueue(fq);
    WinTerminate(fh);
  });
  reader.join();
  finder.join();
  WinTerminate(h);
  EXPECT_EQ(found, 4999);
}

TEST_F(ListBox, ExtendedSelectionFollowsClicksAndKeys) {
  make(LS_EXTENDEDSEL, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
  struct Step {
    const char *what;
    std::function<void()> act;
    std::vector<LONG> selected;
    LONG cursor;
  };
  const Step steps[] = {
      {"select 2", [&] { WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(TRUE)); }, {2}, 2},
      {"shift+down twice", [&] { key(VK_DOWN, KC_SHIFT); key(VK_DOWN, KC_SHIFT); }, {2, 3, 4}, 4},
      {"shift+up", [&] { key(VK_UP, KC_SHIFT); }, {2, 3}, 3},
      {"down alone", [&] { key(VK_DOWN); }, {4}, 4},
      {"ctrl+down moves only the cursor", [&] { key(VK_DOWN, KC_CTRL); }, {4}, 5},
      {"ctrl+space adds it", [&] { key(VK_SPACE, KC_CTRL); }, {4, 5}, 5},
      {"click 7", [&] { pm_click(7, 0); }, {7}, 7},
      {"ctrl+click 9 and 1", [&] { pm_click(9, KC_CTRL); pm_click(1, KC_CTRL); }, {1, 7, 9}, 1},
      {"ctrl+click 7 removes it", [&] { pm_click(7, KC_CTRL); }, {1, 9}, 7},
      {"shift+click 4 from 7", [&] { pm_click(4, KC_SHIFT); }, {4, 5, 6, 7}, 4},
      {"page down from 4 (5 rows in sight)", [&] { key(VK_PAGEDOWN); }, {8}, 8},
      {"shift+home", [&] { key(VK_HOME, KC_SHIFT); }, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0},
      {"ctrl+a", [&] { ctrl_char('a'); }, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0},
      {"deselect 5", [&] { WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(FALSE)); },
       {0, 1, 2, 3, 4, 6, 7, 8, 9}, 0},
      {"ctrl+backslash", [&] { ctrl_char('\\'); }, {}, 0},
      {"end", [&] { key(VK_END); }, {9}, 9},
      {"deselect all", [&] { WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMLONG(FALSE)); }, {}, 9},
  };
  for (const Step &s : steps) {
    s.act();
    EXPECT_EQ(selected(), s.selected) << s.what;
    EXPECT_EQ(cursor(), s.cursor) << s.what;
  }
  // Every step that changed something told the owner once per change.
  int notes = 0;
  for (const MsgRecord &r : recording_log().take())
    notes += r.msg == WM_CONTROL && r.mp1 == MPFROM2SHORT(10005, LN_SELECT);
  EXPECT_EQ(notes, 19);
}

TEST_F(ListBox, SingleSelectionKeepsOneAndEnterTellsTheOwner) {
  make(0, {"a", "b", "c"});
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(0), MPFROMLONG(TRUE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(TRUE));
  EXPECT_EQ(selected(), (std::vector<LONG>{2}));
  key(VK_UP, KC_SHIFT);
  EXPECT_EQ(selected(), (std::vector<LONG>{1}));
  ctrl_char('a');
  EXPECT_EQ(selected(), (std::vector<LONG>{1}));
  recording_log().take();
  key(VK_NEWLINE);
  key(VK_LEFT);  // the display's: not passed on to the owner
  std::vector<MsgRecord> log = recording_log().take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].mp1, MPFROM2SHORT(10005, LN_ENTER));
}

TEST_F(ListBox, InsertsAndDeletesKeepTheSelectionOnItsItems) {
  make(LS_EXTENDEDSEL, {"a", "b", "c", "d"});
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(1), MPFROMLONG(TRUE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(2), MPFROMLONG(TRUE));
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(2), MPFROMP("new"));
  EXPECT_EQ(selected(), (std::vector<LONG>{1, 3}));
  WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(0), nullptr);
  EXPECT_EQ(selected(), (std::vector<LONG>{0, 2}));
  WinSendMsg(list, LM_DELETEITEM, MPFROMLONG(1), nullptr);
  EXPECT_EQ(selected(), (std::vector<LONG>{0, 1}));
}

TEST_F(ListBox, TopIndexIsKeptAndScrollingTellsTheOwner) {
  make(0, {"a", "b", "c"});
  EXPECT_TRUE(WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(2), nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)), 2);
  EXPECT_FALSE(WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(3), nullptr));
  recording_log().take();
  pm::listbox_scrolled(list, 1);
  pm::listbox_scrolled(list, 1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)), 1);
  std::vector<MsgRecord> log = recording_log().take();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].mp1, MPFROM2SHORT(10005, LN_SCROLL));
}

// The texts are kept compactly (a repeat of the text before costs one byte, and only
// some texts' places are kept): runs of one text across those places, texts that
// alternate, an empty one and its repeat, a long one, and enough of them to fill
// more than one chunk all come back as they were added.
TEST_F(ListBox, MarkerTextsComeBackWhateverTheirRunsAndLengths) {
  make(0, {});
  std::vector<std::string> texts;
  for (int i = 0; i < 1300; ++i) {
    if (i < 100) texts.push_back("\x1B&l1O");
    else if (i < 200) texts.push_back(i % 2 ? "\x1B(s3B" : "\x1B(s0B");
    else if (i < 202) texts.push_back("");
    else if (i == 202) texts.push_back(std::string(300, 'L'));
    else texts.push_back("\x1B" + std::to_string(i) + std::string(i < 300 ? 0 : 400, 'p'));
  }
  for (const std::string &text : texts) {
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("a\xFF"));
    ASSERT_TRUE(WinSendMsg(list, LM_ADDMARKERTEXT, MPFROMLONG(text.size()), MPFROMP(text.data())));
  }
  for (size_t i = 0; i < texts.size(); ++i)
    ASSERT_EQ(pm::listbox_marker_texts(list, static_cast<LONG>(i)), std::vector<std::string>{texts[i]}) << "item " << i;
}

TEST_F(ListBox, MarkersStandForTheTextsAddedInOrder) {
  make(0, {});
  // Markers spread over more than one counted block of items.
  for (int i = 0; i < 3000; ++i) {
    std::string item = i % 2 ? "x\xFFy\xFF" : "plain";
    WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(item.c_str()));
    if (i % 2)
      for (int k = 0; k < 2; ++k) {
        std::string text = "\x1B" + std::to_string(i) + (k ? "B" : "A");
        WinSendMsg(list, LM_ADDMARKERTEXT, MPFROMLONG(text.size()), MPFROMP(text.data()));
      }
  }
  EXPECT_EQ(pm::listbox_marker_texts(list, 2999), (std::vector<std::string>{"\x1B" "2999A", "\x1B" "2999B"}));
  EXPECT_EQ(pm::listbox_marker_texts(list, 1025), (std::vector<std::string>{"\x1B" "1025A", "\x1B" "1025B"}));
  EXPECT_EQ(pm::listbox_marker_texts(list, 1), (std::vector<std::string>{"\x1B" "1A", "\x1B" "1B"}));
  EXPECT_TRUE(pm::listbox_marker_texts(list, 0).empty());
  // An item put in front moves the markers after it along.
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(0), MPFROMP("plain"));
  EXPECT_EQ(pm::listbox_marker_texts(list, 3000), (std::vector<std::string>{"\x1B" "2999A", "\x1B" "2999B"}));
  // How the items look is the list's to say; a code page it does not know is refused.
  EXPECT_TRUE(WinSendMsg(list, LM_SETCODEPAGE, MPFROMLONG(1208), nullptr));
  EXPECT_FALSE(WinSendMsg(list, LM_SETCODEPAGE, MPFROMLONG(850), nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYCODEPAGE, nullptr, nullptr)), 1208);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYMARKERS, nullptr, nullptr)), LMK_TEXT);
  EXPECT_TRUE(WinSendMsg(list, LM_SETMARKERS, MPFROMLONG(LMK_HIDDEN), nullptr));
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYMARKERS, nullptr, nullptr)), LMK_HIDDEN);
}

}  // namespace
