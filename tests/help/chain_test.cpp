// Help as the programs get it: a window made from a template like the viewer's, whose
// client runs the shared shell's default window procedure, with the viewer's help
// table and a help library that has some panels and lacks others. F1 must give the
// first panel of each chain that the library has; out of memory must end help.
#include <stdlib.h>

#include <cstdlib>

#include "gpf/gpfapp.h"
#include "pm/internal/core.h"
#include "pm/internal/help.h"
#include "pm/pmres.h"
#include "pmtest.h"
#include "scratch_dir.h"
#include "shell_box.h"

namespace {

// The shell values that the shared shell routines read.
HAB habMainTask = 0;
HMODULE hmodTest = 0;
HWND hwndHelp = 0;
SWCNTRL Swctl = {};
GPFAPPLICATION shell_values() {
  GPFAPPLICATION app{};
  app.phabMainTask = &habMainTask;
  app.phmod = &hmodTest;
  app.phwndHelp = &hwndHelp;
  app.pSwctl = &Swctl;
  return app;
}
const GPFAPPLICATION kApplication = shell_values();

// Window 10004 with the report list 10005 and the action bar Exit 10006, Print 10007;
// help table 10000 and subtable 10000 as the viewer has them.
const DLGTITEM kWindowItems[] = {
    {-1, WC_FRAME, 10004, "Report Preview", FS_SIZEBORDER, FCF_TITLEBAR | FCF_SYSMENU, 5, 6, 372, 196, nullptr, 0},
    {0, "ChainClient", FID_CLIENT, "", WS_VISIBLE, 0, 0, 0, 0, 0, nullptr, 0},
    {1, WC_LISTBOX, 10005, "", WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 368, 174, nullptr, 0},
};
const DLGTEMPLATE kWindow = {3, kWindowItems};
const MENUTITEM kActionBarItems[] = {{10006, "E~xit", MIS_TEXT, 0, nullptr}, {10007, "~Print", MIS_TEXT, 0, nullptr}};
const MENUTEMPLATE kActionBar = {2, kActionBarItems};
const HELPTITEM kHelpTableItems[] = {
    {10000, 10000, 10000}, {10004, 10000, 10000}, {10020, 10000, 10000}, {10021, 10000, 10000}};
const HELPTTEMPLATE kHelpTable = {4, kHelpTableItems};
const HELPSUBTITEM kHelpSubTableItems[] = {{10000, 10000}};
const HELPSUBTTEMPLATE kHelpSubTable = {1, kHelpSubTableItems};
const PMRESOURCE kResources[] = {
    {RT_DIALOG, 10004, &kWindow},
    {RT_MENU, 10004, &kActionBar},
    {RT_HELPTABLE, 10000, &kHelpTable},
    {RT_HELPSUBTABLE, 10000, &kHelpSubTable},
};
PM_RESOURCES(kResources);

// The generated client: a kit record in its window words, everything else left to
// the shared default procedure.
MRESULT EXPENTRY chain_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (msg == WM_CREATE) {
    auto *p = static_cast<PGPFPARMS>(std::calloc(1, sizeof(GPFPARMS)));
    p->cb = sizeof(GPFPARMS);
    p->hwnd = hwnd;
    p->hab = WinQueryAnchorBlock(hwnd);
    WinSetWindowPtr(hwnd, QWL_USER, p);
    return MRFROMLONG(FALSE);
  }
  return GpfDefWindowProc(hwnd, msg, mp1, mp2);
}

// A help library with just these panels, each titled by its number.
std::string library_with(std::initializer_list<USHORT> panels) {
  std::string text = "@pelorin-help 1\n";
  for (USHORT p : panels) text += "@panel " + std::to_string(p) + " Panel " + std::to_string(p) + "\nText.\n";
  return text;
}

std::vector<USHORT> panels_shown() {
  std::vector<USHORT> numbers;
  for (const pm::HelpPanel &p : pm::recorded_help_panels()) numbers.push_back(p.panel);
  return numbers;
}

class HelpChain : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    GpfRegisterApplication(&kApplication);
    habMainTask = hab;
    ASSERT_TRUE(WinRegisterClass(hab, "ChainClient", chain_client_proc, 0, 16));
    setenv("HELP", scratch.path().c_str(), 1);
    pm::clear_recordings();
  }
  void TearDown() override {
    if (frame) WinDestroyWindow(frame);
    if (hwndHelp) WinDestroyHelpInstance(hwndHelp);
    hwndHelp = 0;
    unsetenv("HELP");
    PmTest::TearDown();
  }

  // Help as start-up creates it, then the window, which associates it.
  void start(const std::string &library) {
    write_file(scratch.file("Chain.Hlp"), library);
    HELPINIT hinit{};
    hinit.cb = sizeof hinit;
    hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(10000);
    hinit.pszHelpWindowTitle = const_cast<PSZ>("Report Preview");
    hinit.pszHelpLibraryName = const_cast<PSZ>("Chain.Hlp");
    hwndHelp = WinCreateHelpInstance(hab, &hinit);
    ASSERT_NE(hwndHelp, 0u);
    ASSERT_EQ(hinit.ulReturnCode, 0u);
    frame = GpfCreateTemplate(10004, hmodTest, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0);
    ASSERT_NE(frame, 0u);
    list = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), 10005);
    ASSERT_NE(list, 0u);
    pm::clear_help_recordings();
  }
  void stop() {
    WinDestroyWindow(frame);
    frame = 0;
    WinDestroyHelpInstance(hwndHelp);
    hwndHelp = 0;
  }
  void press_f1_on_list() {
    WinSetFocus(HWND_DESKTOP, list);
    WinSendMsg(list, WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }

  ScratchDir scratch;
  HWND frame = 0, list = 0;
};

TEST_F(HelpChain, F1OnTheReportListGivesTheListsPanelElseTheWindowsElseTheGeneralOne) {
  const struct {
    std::initializer_list<USHORT> library;
    USHORT shown;
  } cases[] = {
      {{9999, 10000, 10004, 10005}, 10005},
      {{9999, 10000, 10004}, 10004},
      {{9999, 10000}, 10000},
  };
  for (const auto &c : cases) {
    start(library_with(c.library));
    press_f1_on_list();
    auto shown = pm::recorded_help_panels();
    ASSERT_EQ(shown.size(), 1u) << "first panel " << c.shown;
    EXPECT_EQ(shown[0].panel, c.shown);
    EXPECT_EQ(shown[0].window_title, "Report Preview");
    EXPECT_EQ(shown[0].title, "Panel " + std::to_string(c.shown));
    stop();
  }
}

TEST_F(HelpChain, F1OnAMenuItemGivesItsPanelElseTheWindowsElseTheGeneralOne) {
  const struct {
    std::initializer_list<USHORT> library;
    USHORT shown;
  } cases[] = {
      {{10000, 10004, 10007}, 10007},
      {{10000, 10004}, 10004},
      {{10000, 10005}, 10000},  // the focus does not matter for a menu item
  };
  for (const auto &c : cases) {
    start(library_with(c.library));
    WinSetFocus(HWND_DESKTOP, list);
    pm::help_for_menu_item(WinWindowFromID(frame, FID_MENU), 10007);
    EXPECT_EQ(panels_shown(), std::vector<USHORT>{c.shown});
    stop();
  }
}

TEST_F(HelpChain, F1InAMessageBoxGivesTheBoxsOwnPanel) {
  start(library_with({10000, 10004, 10005, 10020, 10021}));
  HWND client = WinWindowFromID(frame, FID_CLIENT);
  WinSetFocus(HWND_DESKTOP, list);
  pm::help_for_message_box(client, 10020);
  pm::help_for_message_box(client, 10021);
  EXPECT_EQ(panels_shown(), (std::vector<USHORT>{10020, 10021}));
}

TEST_F(HelpChain, TheHelpWindowShowsKeysHelpAndGeneralHelp) {
  start(library_with({9999, 10000, 10005}));
  WinSendMsg(hwndHelp, HM_KEYS_HELP, nullptr, nullptr);
  WinSendMsg(hwndHelp, HM_EXT_HELP, nullptr, nullptr);
  EXPECT_EQ(panels_shown(), (std::vector<USHORT>{9999, 10000}));
}

TEST_F(HelpChain, OutOfMemoryShowsTheHelpErrorBoxAndEndsHelpForTheRun) {
  start(library_with({10000, 10004, 10005}));
  HWND instance = hwndHelp;
  pm::help_fail_next_allocation();
  press_f1_on_list();

  expect_one_shell_box("Help Terminated Due to Error", "Help Error", WinWindowFromID(frame, FID_CLIENT));
  EXPECT_EQ(hwndHelp, 0u);
  EXPECT_FALSE(WinIsWindow(hab, instance));
  EXPECT_TRUE(panels_shown().empty());

  // Help is gone for good: F1 does nothing, and says nothing.
  press_f1_on_list();
  GpfDisplayHelp(list);
  EXPECT_TRUE(panels_shown().empty());
  EXPECT_EQ(pm::recorded_message_boxes().size(), 1u);
}

TEST_F(HelpChain, WithoutItsLibraryTheProgramGetsNoHelpAndF1DoesNothing) {
  // Start-up with the library missing, or not a help library: the instance reports
  // it, and start-up destroys it and goes on without help.
  for (const char *content : {static_cast<const char *>(nullptr), "Not a help library.\n"}) {
    std::filesystem::remove(scratch.file("Chain.Hlp"));
    if (content) write_file(scratch.file("Chain.Hlp"), content);
    HELPINIT hinit{};
    hinit.cb = sizeof hinit;
    hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(10000);
    hinit.pszHelpLibraryName = const_cast<PSZ>("Chain.Hlp");
    HWND instance = WinCreateHelpInstance(hab, &hinit);
    ASSERT_NE(instance, 0u);
    EXPECT_NE(hinit.ulReturnCode, 0u);
    WinDestroyHelpInstance(instance);

    frame = GpfCreateTemplate(10004, hmodTest, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0);
    list = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), 10005);
    press_f1_on_list();
    pm::help_for_menu_item(WinWindowFromID(frame, FID_MENU), 10007);
    EXPECT_TRUE(panels_shown().empty());
    EXPECT_TRUE(pm::recorded_message_boxes().empty());
    WinDestroyWindow(frame);
    frame = 0;
  }
}

}  // namespace
