// Dialog keys among a generated window's controls: Escape cancels, Enter presses the
// default button, Tab and Backtab go round the tab stops, the arrows stay in their
// group, and a mnemonic presses its button; other keys go on to the default.
#include "test_shell.h"

namespace {

MPARAM virtual_key(USHORT fs = 0) { return MPFROMSH2CH(KC_VIRTUALKEY | fs, 1, 0); }

// A dialog window with, in order: a list (group, tab stop), a hidden entry (tab
// stop), a "~Send" button (group, tab stop), a disabled button (tab stop), and the
// default button "Exit" (tab stop).
class DialogKeysTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dialog = WinCreateWindow(HWND_DESKTOP, kGeneratedClass, "", WS_VISIBLE, 0, 0, 200, 100, 0, HWND_TOP, 1, nullptr,
                             nullptr);
    list = child(WC_LISTBOX, "", WS_VISIBLE | WS_GROUP | WS_TABSTOP, 10);
    hidden = child(WC_LISTBOX, "", WS_TABSTOP, 11);
    send = child(WC_BUTTON, "~Send", WS_VISIBLE | WS_GROUP | WS_TABSTOP, 12);
    disabled = child(WC_BUTTON, "Off", WS_VISIBLE | WS_DISABLED | WS_TABSTOP, 13);
    exit_button = child(WC_BUTTON, "Exit", WS_VISIBLE | WS_TABSTOP | BS_DEFAULT, 14);
    WinSendMsg(dialog, WM_INITDLG, nullptr, nullptr);
    recording_log().take();
  }
  void TearDown() override {
    WinDestroyWindow(dialog);
    ShellTest::TearDown();
  }
  HWND child(PCSZ cls, PCSZ text, ULONG style, ULONG id) {
    return WinCreateWindow(dialog, cls, text, style, 0, 0, 10, 10, dialog, HWND_BOTTOM, id, nullptr, nullptr);
  }
  MRESULT key(MPARAM mp1, MPARAM mp2) { return WinSendMsg(dialog, WM_CHAR, mp1, mp2); }
  // The commands that reached the dialog through its queue.
  std::vector<USHORT> posted_commands() {
    pump(hab);
    std::vector<USHORT> ids;
    for (const MsgRecord &r : recording_log().take())
      if (r.hwnd == dialog && r.msg == WM_COMMAND && !r.sent) ids.push_back(SHORT1FROMMP(r.mp1));
    return ids;
  }
  HWND dialog = 0, list = 0, hidden = 0, send = 0, disabled = 0, exit_button = 0;
};

TEST_F(DialogKeysTest, EscapeCancelsAndEnterPressesTheDefaultButton) {
  EXPECT_EQ(key(virtual_key(), MPFROM2SHORT(0, VK_ESC)), MRFROMLONG(TRUE));
  EXPECT_EQ(posted_commands(), std::vector<USHORT>{DID_CANCEL});
  EXPECT_EQ(key(virtual_key(), MPFROM2SHORT('\r', VK_NEWLINE)), MRFROMLONG(TRUE));
  EXPECT_EQ(posted_commands(), std::vector<USHORT>{14});
  // A key release does nothing.
  EXPECT_EQ(key(virtual_key(KC_KEYUP), MPFROM2SHORT(0, VK_ESC)), MRFROMLONG(FALSE));
  EXPECT_TRUE(posted_commands().empty());
}

TEST_F(DialogKeysTest, FocusMovesAroundTabStopsAndWithinGroups) {
  struct KeyCase {
    USHORT vkey;
    HWND from, to;
  };
  const KeyCase cases[] = {
      {VK_TAB, list, send},           // hidden one skipped
      {VK_TAB, send, exit_button},    // disabled one skipped
      {VK_TAB, exit_button, list},    // round again
      {VK_BACKTAB, list, exit_button},
      {VK_DOWN, send, exit_button},   // same group
      {VK_DOWN, exit_button, send},   // wraps inside the group
      {VK_UP, send, exit_button},
  };
  for (const KeyCase &c : cases) {
    WinSetFocus(HWND_DESKTOP, c.from);
    EXPECT_EQ(key(virtual_key(), MPFROM2SHORT(0, c.vkey)), MRFROMLONG(TRUE));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), c.to) << "key " << c.vkey;
  }
  // The list is a group of its own: an arrow has nowhere to go and goes on.
  WinSetFocus(HWND_DESKTOP, list);
  EXPECT_EQ(key(virtual_key(), MPFROM2SHORT(0, VK_DOWN)), MRFROMLONG(FALSE));
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
}

TEST_F(DialogKeysTest, MnemonicPressesItsButtonOtherKeysGoOn) {
  EXPECT_EQ(key(MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('s', 0)), MRFROMLONG(TRUE));
  EXPECT_EQ(posted_commands(), std::vector<USHORT>{12});
  EXPECT_EQ(key(MPFROMSH2CH(KC_CHAR | KC_ALT, 1, 0), MPFROM2SHORT('S', 0)), MRFROMLONG(TRUE));
  EXPECT_EQ(posted_commands(), std::vector<USHORT>{12});
  EXPECT_EQ(key(MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('q', 0)), MRFROMLONG(FALSE));
  EXPECT_EQ(key(virtual_key(), MPFROM2SHORT(0, VK_F5)), MRFROMLONG(FALSE));
  EXPECT_TRUE(posted_commands().empty());
}

}  // namespace
