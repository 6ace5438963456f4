// The standard controls and services that dialogs are made of, on the headless core:
// entry field editing and its notifications, check boxes and radio groups, dialogs
// from templates (modeless and modal, dialog keys), the clipboard, code pages, and
// frame controls laid out under a frame's client.
#include <cstring>
#include <string>
#include <vector>

#include "pm/pmres.h"
#include "pmtest.h"

namespace {

// mp1 of a single keystroke (repeat count 1), with extra added to KC_CHAR.
MPARAM char_key(USHORT extra = 0) { return MPFROMSH2CH(KC_CHAR | extra, 1, 0); }
// One WM_CHAR per byte, sent, so each key is handled before the next is sent.
void type(HWND hwnd, const char *text) {
  for (const char *p = text; *p; ++p) WinSendMsg(hwnd, WM_CHAR, char_key(), MPFROM2SHORT(*p, 0));
}
void press(HWND hwnd, USHORT vk, USHORT mods = 0) {
  WinSendMsg(hwnd, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | mods, 1, 0), MPFROM2SHORT(0, vk));
}
std::string text_of(HWND hwnd) {
  char buf[256];
  WinQueryWindowText(hwnd, sizeof buf, buf);
  return buf;
}
// Counts the records with both this message and this mp1.
int count(const std::vector<MsgRecord> &log, ULONG msg, MPARAM mp1) {
  int n = 0;
  for (const MsgRecord &r : log) n += r.msg == msg && r.mp1 == mp1;
  return n;
}

class Dialogs : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    owner = make_window();
  }
  void TearDown() override {
    WinDestroyWindow(owner);
    PmTest::TearDown();
  }
  // Children are placed at HWND_BOTTOM, so siblings stay in creation order, which the radio-group
  // test relies on.
  HWND child(PCSZ cls, ULONG style, ULONG id, PCSZ text = "") {
    return WinCreateWindow(owner, cls, text, WS_VISIBLE | style, 0, 0, 100, 20, owner, HWND_BOTTOM, id, nullptr, nullptr);
  }
  HWND owner = 0;
};

// Selection values are byte offsets. Home then Right puts the cursor at 1; "x" goes in there,
// giving "Txotal" with the cursor at 2. Shift+End selects 1 to 5; the typed 'a' replaces "otal"
// and the 'x' follows, giving "Tax". "nü" is 3 bytes, so the cursor goes to 3 and Left steps back
// to 1, over both bytes of ü.
TEST_F(Dialogs, EntryFieldEditsAtTheCursorAndTellsItsOwner) {
  HWND ef = child(WC_ENTRYFIELD, 0, 20);
  recording_log().take();
  struct Step {
    const char *what;
    std::function<void()> act;
    const char *text;
    USHORT first, last;  // the selection after the step
  };
  const Step steps[] = {
      {"type", [&] { type(ef, "Total"); }, "Total", 5, 5},
      {"home, right", [&] { press(ef, VK_HOME); press(ef, VK_RIGHT); }, "Total", 1, 1},
      {"type inside", [&] { type(ef, "x"); }, "Txotal", 2, 2},
      {"backspace", [&] { press(ef, VK_BACKSPACE); }, "Total", 1, 1},
      {"shift+end selects", [&] { press(ef, VK_END, KC_SHIFT); }, "Total", 1, 5},
      {"typing replaces the selection", [&] { type(ef, "ax"); }, "Tax", 3, 3},
      {"delete at the end does nothing", [&] { press(ef, VK_DELETE); }, "Tax", 3, 3},
      {"set text moves the cursor to the end", [&] { WinSetWindowText(ef, "n\xC3\xBC"); }, "n\xC3\xBC", 3, 3},
      {"left steps over a whole character", [&] { press(ef, VK_LEFT); }, "n\xC3\xBC", 1, 1},
  };
  for (const Step &s : steps) {
    s.act();
    EXPECT_EQ(text_of(ef), s.text) << s.what;
    MRESULT sel = WinSendMsg(ef, EM_QUERYSEL, nullptr, nullptr);
    EXPECT_EQ(SHORT1FROMMR(sel), s.first) << s.what;
    EXPECT_EQ(SHORT2FROMMR(sel), s.last) << s.what;
  }
  // One EN_CHANGE per change of the text: 5 typed, 1, 1, the 2 replacing, the set.
  EXPECT_EQ(count(recording_log().take(), WM_CONTROL, MPFROM2SHORT(20, EN_CHANGE)), 5 + 1 + 1 + 2 + 1);
  // The first query returns the changed flag and clears it, so the second is false.
  EXPECT_TRUE(WinSendMsg(ef, EM_QUERYCHANGED, nullptr, nullptr));
  EXPECT_FALSE(WinSendMsg(ef, EM_QUERYCHANGED, nullptr, nullptr));
}

// With a limit of 4 the fifth and sixth bytes are refused. Escape, Shift+Enter and Ctrl+G are
// passed to the owner with mp1 unchanged; type(ef, "") sends nothing. Once the field is read-only,
// typing and Backspace change nothing.
TEST_F(Dialogs, EntryFieldKeepsItsLimitAndPassesOtherKeysToItsOwner) {
  HWND ef = child(WC_ENTRYFIELD, 0, 20);
  WinSendMsg(ef, EM_SETTEXTLIMIT, MPFROMSHORT(4), nullptr);
  type(ef, "abcdef");
  EXPECT_EQ(text_of(ef), "abcd");
  recording_log().take();
  press(ef, VK_ESC);
  press(ef, VK_NEWLINE, KC_SHIFT);
  type(ef, "");
  WinSendMsg(ef, WM_CHAR, char_key(KC_CTRL), MPFROM2SHORT('g', 0));
  std::vector<MsgRecord> log = recording_log().take();
  EXPECT_EQ(count(log, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0)), 1) << "Escape";
  EXPECT_EQ(count(log, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY | KC_SHIFT, 1, 0)), 1) << "Shift+Enter";
  EXPECT_EQ(count(log, WM_CHAR, char_key(KC_CTRL)), 1) << "Ctrl+G";
  WinSendMsg(ef, EM_SETREADONLY, MPFROMLONG(TRUE), nullptr);
  type(ef, "z");
  press(ef, VK_BACKSPACE);
  EXPECT_EQ(text_of(ef), "abcd");
}

TEST_F(Dialogs, CheckBoxesAndRadioGroupsKeepTheirState) {
  HWND check = child(WC_BUTTON, BS_AUTOCHECKBOX | WS_GROUP, 30, "~Match case");
  HWND r1 = child(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 31, "~Queue");
  // Fields between the buttons of a group are not among its buttons, whatever their
  // style bits (LS_NOADJUSTPOS has BS_AUTORADIOBUTTON's value).
  child(WC_LISTBOX, LS_NOADJUSTPOS, 35);
  child(WC_ENTRYFIELD, ES_MARGIN, 36);
  HWND r2 = child(WC_BUTTON, BS_AUTORADIOBUTTON, 32, "~File");
  HWND r3 = child(WC_BUTTON, BS_AUTORADIOBUTTON, 33, "~Device");
  HWND other = child(WC_BUTTON, BS_AUTORADIOBUTTON | WS_GROUP, 34, "Other group");
  (void)WinCheckButton(owner, 31, 1);
  (void)WinCheckButton(owner, 34, 1);
  recording_log().take();
  // The click checks 30; clicking r3 unchecks r1 in its group, while 34, in another group, stays
  // checked.
  WinSendMsg(check, BM_CLICK, nullptr, nullptr);
  WinSendMsg(r3, BM_CLICK, nullptr, nullptr);
  EXPECT_EQ(WinQueryButtonCheckstate(owner, 30), 1);
  EXPECT_EQ((std::vector<USHORT>{WinQueryButtonCheckstate(owner, 31), WinQueryButtonCheckstate(owner, 32),
                                  WinQueryButtonCheckstate(owner, 33), WinQueryButtonCheckstate(owner, 34)}),
            (std::vector<USHORT>{0, 0, 1, 1}));
  // Index 2 counts only r1, r2 and r3 from 0, so the list box and entry field between them are
  // left out.
  EXPECT_EQ(LONGFROMMR(WinSendMsg(r1, BM_QUERYCHECKINDEX, nullptr, nullptr)), 2);
  // Space toggles the check box back, so 30 has two BN_CLICKED, one for the click and one for the
  // key.
  press(check, VK_SPACE);
  EXPECT_EQ(WinQueryButtonCheckstate(owner, 30), 0);
  std::vector<MsgRecord> log = recording_log().take();
  EXPECT_EQ(count(log, WM_CONTROL, MPFROM2SHORT(30, BN_CLICKED)), 2);
  EXPECT_EQ(count(log, WM_CONTROL, MPFROM2SHORT(33, BN_CLICKED)), 1);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(r2, WM_QUERYDLGCODE, nullptr, nullptr)), DLGC_BUTTON | DLGC_RADIOBUTTON);
  (void)other;
}

// A dialog: an entry field, a check box, OK (default) and Cancel.
const DLGTITEM kGoToItems[] = {
    {-1, WC_FRAME, 600, "Go to", FS_DLGBORDER, FCF_TITLEBAR, 10, 10, 160, 50, nullptr, 0},
    {0, WC_STATIC, 601, "~Line or page:", WS_VISIBLE | SS_TEXT, 0, 4, 36, 60, 8, nullptr, 0},
    {0, WC_ENTRYFIELD, 602, "", WS_VISIBLE | WS_TABSTOP | ES_MARGIN, 0, 66, 36, 80, 8, nullptr, 0},
    {0, WC_BUTTON, 603, "~Wrap", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 60, 10, nullptr, 0},
    {0, WC_BUTTON, DID_OK, "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, 0, 4, 4, 40, 12, nullptr, 0},
    {0, WC_BUTTON, DID_CANCEL, "Cancel", WS_VISIBLE | WS_TABSTOP, 0, 50, 4, 40, 12, nullptr, 0},
};
// 6 items: the frame and its five controls.
const DLGTEMPLATE kGoTo = {6, kGoToItems};
const PMRESOURCE kResources[] = {{RT_DIALOG, 600, &kGoTo}};
PM_RESOURCES(kResources);

// Every message go_to_proc gets, in order; each test clears it first.
std::vector<ULONG> g_dialog_messages;
MRESULT EXPENTRY go_to_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  g_dialog_messages.push_back(msg);
  // mp2 of WM_INITDLG is the create parameter given to WinLoadDlg, here "151".
  if (msg == WM_INITDLG) WinSetDlgItemText(hwnd, 602, static_cast<PCSZ>(mp2));
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(Dialogs, ModelessDialogGetsInitDlgTakesDialogKeysAndIsDismissedByItsButtons) {
  g_dialog_messages.clear();
  HWND dlg = WinLoadDlg(HWND_DESKTOP, owner, go_to_proc, 0, 600, const_cast<char *>("151"));
  ASSERT_NE(dlg, 0u);
  EXPECT_EQ(g_dialog_messages.front(), static_cast<ULONG>(WM_INITDLG)) << "no WM_CREATE reaches the dialog procedure";
  // A buffer of size 0 returns 0 and writes nothing.
  EXPECT_EQ(WinQueryDlgItemText(dlg, 602, 0, nullptr), 0u);
  char buf[16];
  WinQueryDlgItemText(dlg, 602, sizeof buf, buf);
  EXPECT_STREQ(buf, "151");
  // The first tab stop has the focus; Tab goes on to the check box; a mnemonic
  // presses it.
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 602));
  press(WinWindowFromID(dlg, 602), VK_TAB);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), WinWindowFromID(dlg, 603));
  WinSendMsg(WinWindowFromID(dlg, 603), WM_CHAR, char_key(), MPFROM2SHORT('w', 0));
  EXPECT_EQ(WinQueryButtonCheckstate(dlg, 603), 1);
  // Enter in the entry field presses the default button: the dialog is dismissed
  // with DID_OK and hidden; Escape cancels.
  WinShowWindow(dlg, TRUE);
  press(WinWindowFromID(dlg, 602), VK_NEWLINE);
  pump(hab);
  EXPECT_FALSE(WinIsWindowVisible(dlg));
  // Dismissing only hid the dialog, so it can still be destroyed.
  EXPECT_TRUE(WinDestroyWindow(dlg));
  // No dialog 600 + 399 exists in kResources: 0, with PMERR_DLG_NOT_FOUND as the error.
  EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, owner, go_to_proc, 0, 999, nullptr), 0u);
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_DLG_NOT_FOUND));
}

// The modal loop ends with the result given to WinDismissDlg; the owner takes no input
// meanwhile and gets it back after.
MRESULT EXPENTRY escape_at_init(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_INITDLG) {
    // Posted, not sent, so the key and WM_USER reach the procedure through the modal loop's queue
    // after WinDlgBox has started it.
    WinPostMsg(hwnd, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_ESC));
    WinPostMsg(hwnd, WM_USER, nullptr, nullptr);
  }
  if (msg == WM_USER) {
    EXPECT_FALSE(WinIsWindowEnabled(WinQueryWindow(hwnd, QW_OWNER)));
  }
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

MRESULT EXPENTRY ok_at_init(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Posting BM_CLICK to OK ends the loop with DID_OK once the loop dispatches it.
  if (msg == WM_INITDLG) WinPostMsg(WinWindowFromID(hwnd, DID_OK), BM_CLICK, nullptr, nullptr);
  return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

// The watchdog bounds a modal loop that never ends. A dialog id not in kResources returns
// DID_ERROR and no loop runs.
TEST_F(Dialogs, ModalDialogReturnsItsResult) {
  Watchdog wd(std::chrono::seconds(20));
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, escape_at_init, 0, 600, nullptr), static_cast<ULONG>(DID_CANCEL));
  EXPECT_TRUE(WinIsWindowEnabled(frame));
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, ok_at_init, 0, 600, nullptr), static_cast<ULONG>(DID_OK));
  EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame, ok_at_init, 0, 999, nullptr), static_cast<ULONG>(DID_ERROR));
  WinDestroyWindow(frame);
}

TEST_F(Dialogs, ClipboardHoldsTextOnlyForTheThreadThatOpenedIt) {
  const std::string big(3'000'000, 'x');
  // Setting data needs the clipboard open, so this fails with PMERR_CLIPBOARD_NOT_OPEN.
  EXPECT_FALSE(WinSetClipbrdData(hab, const_cast<char *>("x"), CF_TEXT, CFI_POINTER)) << "not open";
  EXPECT_EQ(WinGetLastError(hab), static_cast<ERRORID>(PMERR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  EXPECT_TRUE(WinEmptyClipbrd(hab));
  EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), nullptr);
  EXPECT_TRUE(WinSetClipbrdData(hab, const_cast<char *>(big.c_str()), CF_TEXT, CFI_POINTER));
  // Null data is refused.
  EXPECT_FALSE(WinSetClipbrdData(hab, nullptr, CF_TEXT, CFI_POINTER));
  // While this thread has the clipboard open, another thread cannot open it.
  std::thread([] {
    HAB h = WinInitialize(0);
    EXPECT_FALSE(WinOpenClipbrd(h)) << "open on another thread";
    WinTerminate(h);
  }).join();
  EXPECT_TRUE(WinCloseClipbrd(hab));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  // After closing and reopening, all 3 000 000 bytes read back equal.
  auto *p = static_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p), big);
  WinCloseClipbrd(hab);

  // An entry field copies its selection and pastes the first line.
  HWND ef = child(WC_ENTRYFIELD, 0, 20);
  WinSetWindowText(ef, "copy me");
  // Selects 5 to 7, "me"; pasting at offset 0 then gives "mecopy me".
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(5, 7), nullptr);
  EXPECT_TRUE(WinSendMsg(ef, EM_COPY, nullptr, nullptr));
  WinSendMsg(ef, EM_SETSEL, MPFROM2SHORT(0, 0), nullptr);
  EXPECT_TRUE(WinSendMsg(ef, EM_PASTE, nullptr, nullptr));
  EXPECT_EQ(text_of(ef), "mecopy me");
}

TEST_F(Dialogs, CodePagesTranslate) {
  struct Case {
    ULONG from;
    const char *in;
    ULONG to;
    const char *out;
  } cases[] = {
      {437, "\xC6\xCD\xB5 \x81\xE1", 1208, "╞═╡ üß"},
      {437, "tab\there\x01", 1208, "tab\there\x01"},  // control bytes stay themselves
      {437, "\xFF", 1208, "\u00A0"},
      {819, "caf\xE9", 1208, "café"},
      {1208, "café ╞═╡ €", 437, "caf\x82 \xC6\xCD\xB5 ?"},
      {1208, "café €", 819, "caf\xE9 ?"},
      {1208, "bad \x82 byte", 1208, "bad é byte"},  // not UTF-8: read as code page 437
  };
  // Characters the target page lacks become '?', and bytes that are not UTF-8 are read as code
  // page 437, as the cases show.
  for (const Case &c : cases) {
    char buf[64];
    ASSERT_TRUE(WinCpTranslateString(hab, c.from, c.in, c.to, sizeof buf, buf)) << c.in;
    EXPECT_STREQ(buf, c.out) << c.in;
  }
  char small[4];
  // Each "ü" is 2 bytes, so a 4-byte buffer holds one and the terminator; a second would leave no
  // room for it.
  ASSERT_TRUE(WinCpTranslateString(hab, 437, "\x81\x81\x81", 1208, sizeof small, small));
  EXPECT_STREQ(small, "ü") << "never half a character";
  // Code page 850 is not translated here and gives FALSE.
  EXPECT_FALSE(WinCpTranslateString(hab, 850, "x", 1208, sizeof small, small));
  EXPECT_EQ(WinQueryCp(hmq), 1208u);
}

// WM_UPDATEFRAME lays the visible frame controls out along the bottom at the frame's width, and
// the client takes what is left: the status takes 0 to 20, leaving the client 280. The hidden bar
// takes no space until shown, then stands at 20 to 50, and the client shrinks to 250. Resizing to
// 200 by 100 leaves the client 100 - 50 = 50 high.
TEST_F(Dialogs, FrameControlsStackUnderTheClient) {
  HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 400, 300, 0, HWND_TOP, 1, nullptr, nullptr);
  HWND client = WinCreateWindow(frame, "Recording", "", WS_VISIBLE, 0, 0, 0, 0, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
  HWND status = WinCreateWindow(frame, WC_STATIC, "", WS_VISIBLE, 0, 0, 10, 20, frame, HWND_TOP, 10, nullptr, nullptr);
  HWND bar = WinCreateWindow(frame, WC_STATIC, "", 0, 0, 0, 10, 30, frame, HWND_TOP, 11, nullptr, nullptr);
  auto pos = [](HWND h) {
    SWP s;
    WinQueryWindowPos(h, &s);
    return std::vector<LONG>{s.x, s.y, s.cx, s.cy};
  };
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
  EXPECT_EQ(pos(status), (std::vector<LONG>{0, 0, 400, 20}));
  EXPECT_EQ(pos(client), (std::vector<LONG>{0, 20, 400, 280}));
  WinShowWindow(bar, TRUE);
  WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
  EXPECT_EQ(pos(bar), (std::vector<LONG>{0, 20, 400, 30}));
  EXPECT_EQ(pos(client), (std::vector<LONG>{0, 50, 400, 250}));
  WinSetWindowPos(frame, 0, 0, 0, 200, 100, SWP_SIZE);
  EXPECT_EQ(pos(client), (std::vector<LONG>{0, 50, 200, 50}));
  WinDestroyWindow(frame);
}

}  // namespace
