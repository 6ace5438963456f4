// The default window procedure of the generated windows: its initialisation, and its
// answers to the help manager, with a window of the test's own standing in for the
// help instance.
#include <set>

#include "test_shell.h"
#include "shell_box.h"

namespace {

// The stand-in help instance: notes each panel asked for and says it was shown
// when the panel is one of `available`.
std::set<USHORT> g_available;
std::vector<USHORT> g_asked;

MRESULT EXPENTRY help_instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg != HM_DISPLAY_HELP) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  EXPECT_EQ(SHORT1FROMMP(mp2), HM_RESOURCEID);
  g_asked.push_back(SHORT1FROMMP(mp1));
  return MRFROMLONG(g_available.count(SHORT1FROMMP(mp1)) ? 0 : 1);
}

// A frame 10004 with a generated client and the report list 10005 in it, and the
// help instance.
class HelpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "HelpInstance", help_instance_proc, 0, 8));
    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, 10004, nullptr, nullptr);
    client = WinCreateWindow(frame, kGeneratedClass, "", 0, 0, 0, 300, 200, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    list = WinCreateWindow(client, WC_LISTBOX, "", WS_TABSTOP, 0, 0, 300, 200, client, HWND_TOP, 10005, nullptr, nullptr);
    hwndHelpTest = WinCreateWindow(HWND_OBJECT, "HelpInstance", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_TRUE(frame && client && list && hwndHelpTest);
    g_asked.clear();
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    WinDestroyWindow(help_window);
    ShellTest::TearDown();
  }
  HWND frame = 0, client = 0, list = 0;
  HWND &help_window = hwndHelpTest;
};

enum HelpAsk { DISPLAY_HELP_LIST, DISPLAY_HELP_CLIENT, SUBITEM_MENU, SUBITEM_CONTROL, EXT_HELP_UNDEFINED };

struct HelpCase {
  const char *what;
  HelpAsk ask;
  std::set<USHORT> available;
  std::vector<USHORT> asked;
};

const HelpCase kHelpCases[] = {
    {"list, no panel", DISPLAY_HELP_LIST, {}, {10005, 10004, 10000}},
    {"list, the window's panel", DISPLAY_HELP_LIST, {10004}, {10005, 10004}},
    {"list, its own panel", DISPLAY_HELP_LIST, {10005}, {10005}},
    {"client: passed over", DISPLAY_HELP_CLIENT, {}, {10004, 10000}},
    {"menu item, no panel", SUBITEM_MENU, {}, {10006, 10004, 10000}},
    {"menu item, its own panel", SUBITEM_MENU, {10006}, {10006}},
    {"menu item, the frame's panel", SUBITEM_MENU, {10004}, {10006, 10004}},
    {"control: then the focus window's chain", SUBITEM_CONTROL, {}, {10005, 10005, 10004, 10000}},
    {"control, its own panel", SUBITEM_CONTROL, {10005}, {10005}},
    {"extended help undefined", EXT_HELP_UNDEFINED, {10000}, {10000}},
};

TEST_F(HelpTest, HelpChainsTryEachCandidateUntilOneIsShown) {
  WinSetFocus(HWND_DESKTOP, list);
  for (const HelpCase &c : kHelpCases) {
    SCOPED_TRACE(c.what);
    g_available = c.available;
    g_asked.clear();
    switch (c.ask) {
      case DISPLAY_HELP_LIST:
        GpfDisplayHelp(list);
        break;
      case DISPLAY_HELP_CLIENT:
        GpfDisplayHelp(client);
        break;
      case SUBITEM_MENU:
        EXPECT_EQ(WinSendMsg(client, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_MENU), MPFROMSHORT(10006)),
                  MRFROMLONG(TRUE));
        break;
      case SUBITEM_CONTROL:
        EXPECT_EQ(WinSendMsg(client, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_WINDOW), MPFROMSHORT(10005)),
                  MRFROMLONG(TRUE));
        break;
      case EXT_HELP_UNDEFINED:
        EXPECT_EQ(WinSendMsg(client, HM_EXT_HELP_UNDEFINED, nullptr, nullptr), nullptr);
        break;
    }
    EXPECT_EQ(g_asked, c.asked);
  }
}

TEST_F(HelpTest, WithoutAHelpInstanceNothingIsAsked) {
  HWND instance = help_window;
  hwndHelpTest = 0;
  GpfDisplayHelp(list);
  WinSendMsg(client, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_MENU), MPFROMSHORT(10006));
  WinSendMsg(client, HM_EXT_HELP_UNDEFINED, nullptr, nullptr);
  EXPECT_TRUE(g_asked.empty());
  help_window = instance;
}

// Out of memory in the help manager gives help up for the rest of the run; other
// help errors are ignored.
TEST_F(HelpTest, HelpErrorsOnlyOutOfMemoryEndsHelp) {
  HWND instance = help_window;
  WinSendMsg(client, HM_ERROR, MPFROMLONG(HMERR_OPEN_LIB_FILE), nullptr);
  EXPECT_TRUE(pm::recorded_message_boxes().empty());
  EXPECT_EQ(hwndHelpTest, instance);

  EXPECT_EQ(WinSendMsg(client, HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY), nullptr), nullptr);
  expect_one_shell_box("Help Terminated Due to Error", "Help Error", client);
  EXPECT_EQ(hwndHelpTest, 0u);
  GpfDisplayHelp(list);
  EXPECT_TRUE(g_asked.empty());
  help_window = instance;
}

// WM_INITDLG: the creation parameter, the default button, and the colours from the
// window's own presentation parameters (RGB, then index, over the system colour).
TEST_F(ShellTest, InitDialogTakesCreationParameterDefaultButtonAndColours) {
  struct ColourCase {
    std::vector<std::pair<ULONG, LONG>> params;
    LONG bg, fg;
  };
  const ColourCase cases[] = {
      {{}, SYSCLR_WINDOW, SYSCLR_WINDOWTEXT},
      {{{PP_BACKGROUNDCOLOR, 0x00FF00}, {PP_FOREGROUNDCOLOR, 0x0000FF}}, 0x00FF00, 0x0000FF},
      {{{PP_BACKGROUNDCOLOR, 0x00FF00}, {PP_BACKGROUNDCOLORINDEX, CLR_WHITE}, {PP_FOREGROUNDCOLORINDEX, CLR_DARKBLUE}},
       CLR_WHITE, CLR_DARKBLUE},
  };
  int crt = 0;
  for (const ColourCase &c : cases) {
    HWND w = WinCreateWindow(HWND_DESKTOP, kGeneratedClass, "", 0, 0, 0, 100, 100, 0, HWND_TOP, 5, nullptr, nullptr);
    WinCreateWindow(w, WC_BUTTON, "~Send", BS_PUSHBUTTON, 0, 0, 10, 10, w, HWND_BOTTOM, 7, nullptr, nullptr);
    HWND def = WinCreateWindow(w, WC_BUTTON, "Exit", BS_DEFAULT, 0, 0, 10, 10, w, HWND_BOTTOM, 8, nullptr, nullptr);
    for (auto [id, value] : c.params) WinSetPresParam(w, id, sizeof value, &value);
    WinSendMsg(w, WM_INITDLG, nullptr, &crt);
    auto *p = static_cast<PGPFPARMS>(WinQueryWindowPtr(w, QWL_USER));
    EXPECT_EQ(p->pCrtParms, &crt);
    EXPECT_EQ(p->hwndDefaultBtn, def);
    EXPECT_EQ(p->BgColor, c.bg);
    EXPECT_EQ(p->FgColor, c.fg);
    WinDestroyWindow(w);
  }
}

}  // namespace
