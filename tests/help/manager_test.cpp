// The help manager on the headless core: creating an instance from a HELPINIT, showing
// panels, what it sends to the application window when help is asked for, and its
// associations. The application window here is a plain client that records the
// help manager's messages and answers them as a test says.
#include <stdlib.h>

#include "pm/internal/core.h"
#include "pm/internal/help.h"
#include "pm/pmres.h"
#include "pmtest.h"
#include "scratch_dir.h"

namespace {

// One id serves as both the help table and its subtable. kNoEntryWindow has no row in kTableItems,
// so F1 in such a frame ends in HM_EXT_HELP_UNDEFINED.
constexpr USHORT kTable = 10000;
constexpr USHORT kMainWindow = 10004;  // help table entry: subtable 10000, extended panel 10000
constexpr USHORT kNoExtWindow = 10010; // help table entry: subtable 10000, no extended panel
constexpr USHORT kNoEntryWindow = 10020;

const HELPTITEM kTableItems[] = {{kMainWindow, kTable, 10000}, {kNoExtWindow, kTable, 0}};
const HELPTTEMPLATE kHelpTable = {2, kTableItems};
// The only subtable row maps control 10001 to panel 10002. Control 10005 has no row, which is why
// F1 on the list asks the window with HM_HELPSUBITEM_NOT_FOUND.
const HELPSUBTITEM kSubItems[] = {{10001, 10002}};
const HELPSUBTTEMPLATE kSubTable = {1, kSubItems};
// help_init looks the table up by id; an unlisted id such as 4321 makes creation report
// HMERR_NO_HELP_TABLE.
const PMRESOURCE kResources[] = {{RT_HELPTABLE, kTable, &kHelpTable}, {RT_HELPSUBTABLE, kTable, &kSubTable}};
PM_RESOURCES(kResources);

// There is no panel 10001 and no 10004: 10002 is reached only through the subtable, and 10000 only
// as an extended panel.
const char kLibrary[] =
    "@pelorin-help 1\n"
    "@panel 9999 Keys\nF1 Help\n"
    "@panel 10000 General\nAbout everything.\n"
    "@panel 10002 Item\nAbout the item.\n"
    "@panel 10005 Report list\nThe report's lines.\n";

// What the client answers to the help manager's questions.
MRESULT g_subitem_reply = nullptr;
// These are globals because the window procedure has no per-window state; SetUp resets both so
// that one test's reply cannot leak into the next.
MRESULT g_keys_reply = nullptr;

MRESULT EXPENTRY help_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // Only the 0x20 message numbers from HM_MSG_BASE up are recorded. Everything else, including the
  // WM_HELP that press_f1 sends, goes to WinDefWindowProc, and the F1 tests rely on that path
  // reaching the help manager.
  if (msg < HM_MSG_BASE || msg >= HM_MSG_BASE + 0x20) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  recording_log().add({hwnd, msg, mp1, mp2, true});
  // TRUE tells the manager the window handled the item, so nothing is shown. Null lets it fall
  // back to the extended panel.
  if (msg == HM_HELPSUBITEM_NOT_FOUND) return g_subitem_reply;
  // The reply is taken as a panel number: 9999 shows the keys panel, and null shows nothing.
  if (msg == HM_QUERY_KEYS_HELP) return g_keys_reply;
  return nullptr;
}

std::vector<USHORT> panels_shown() {
  std::vector<USHORT> numbers;
  for (const pm::HelpPanel &p : pm::recorded_help_panels()) numbers.push_back(p.panel);
  return numbers;
}

class HelpManager : public PmTest {
 protected:
  void SetUp() override {
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "HelpClient", help_client_proc, 0, 0));
    // HELP points at the scratch directory, so the bare name "Test.Hlp" is found on the help path.
    setenv("HELP", scratch.path().c_str(), 1);
    write_file(scratch.file("Test.Hlp"), kLibrary);
    g_subitem_reply = nullptr;
    g_keys_reply = nullptr;
    pm::clear_help_recordings();
  }
  void TearDown() override {
    // Several tests destroy the frame themselves and leave its stale handle, so it is only
    // destroyed while it is still a window.
    if (WinIsWindow(hab, frame)) WinDestroyWindow(frame);
    // Tests that destroy the instance set it to 0 so it is not destroyed twice.
    if (instance) WinDestroyHelpInstance(instance);
    unsetenv("HELP");
    PmTest::TearDown();
  }

  HELPINIT help_init(const char *library, USHORT table = kTable) {
    HELPINIT hinit{};
    hinit.cb = sizeof hinit;
    hinit.phtHelpTable = PM_RESOURCE_HELPTABLE(table);
    hinit.pszHelpWindowTitle = const_cast<PSZ>("Report Preview");
    // The HELPINIT only borrows the caller's string, which must outlive the WinCreateHelpInstance
    // call.
    hinit.pszHelpLibraryName = const_cast<PSZ>(library);
    return hinit;
  }
  void create_instance() {
    HELPINIT hinit = help_init("Test.Hlp");
    instance = WinCreateHelpInstance(hab, &hinit);
    // Creation returns a handle even when the library or table is bad (see the creation test), so
    // both the handle and the return code are checked.
    ASSERT_NE(instance, 0u);
    ASSERT_EQ(hinit.ulReturnCode, 0u);
  }
  // A frame with a recording client, and in the client two controls (10001 has a
  // subtable entry, 10005 has none); the frame is associated with the instance.
  void open_window(USHORT frame_id = kMainWindow) {
    // frame_id is the key into the help table; the expectations pack it as the high half of mp2,
    // for example MPFROM2SHORT(10005, kMainWindow) for the list.
    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "", 0, 0, 0, 300, 200, 0, HWND_TOP, frame_id, nullptr, nullptr);
    client = WinCreateWindow(frame, "HelpClient", "", 0, 0, 0, 300, 200, frame, HWND_TOP, FID_CLIENT, nullptr, nullptr);
    item = WinCreateWindow(client, "HelpClient", "", 0, 0, 0, 10, 10, client, HWND_TOP, 10001, nullptr, nullptr);
    list = WinCreateWindow(client, "HelpClient", "", 0, 0, 0, 10, 10, client, HWND_TOP, 10005, nullptr, nullptr);
    ASSERT_TRUE(frame && client && item && list);
    // Only the frame is associated; the association test shows that this reaches the client, the
    // controls and owned windows.
    ASSERT_TRUE(WinAssociateHelpInstance(instance, frame));
  }
  ULONG display(USHORT panel, USHORT kind = HM_RESOURCEID) {
    // The result is the manager's error code, 0 when the panel was shown.
    return static_cast<ULONG>(LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(kind))));
  }
  // F1 as the display driver gives it: WM_HELP to the window with the focus.
  void press_f1(HWND focus) {
    WinSetFocus(HWND_DESKTOP, focus);
    // Discards what earlier steps recorded, so the caller's expect_sequence sees only the messages
    // caused by this F1.
    recording_log().take();
    WinSendMsg(focus, WM_HELP, nullptr, MPFROM2SHORT(CMDSRC_OTHER, FALSE));
  }

  ScratchDir scratch;
  HWND instance = 0, frame = 0, client = 0, item = 0, list = 0;
};

// Parameters default to null, which matches messages sent without parameters, such as
// HM_EXT_HELP_UNDEFINED and HM_QUERY_KEYS_HELP.
Expect hm(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) { return {msg, true, true, mp1, mp2}; }

TEST_F(HelpManager, CreationReportsAMissingOrUnreadableLibraryInTheReturnCode) {
  write_file(scratch.file("Garbage.Hlp"), "This is not a help library.\n");
  const struct {
    const char *library;
    USHORT table;
    ULONG rc;
  } cases[] = {
      {"Test.Hlp", kTable, 0},
      {"Missing.Hlp", kTable, HMERR_OPEN_LIB_FILE},
      {"Garbage.Hlp", kTable, HMERR_READ_LIB_FILE},
      {"Test.Hlp", 4321, HMERR_NO_HELP_TABLE},
  };
  for (const auto &c : cases) {
    HELPINIT hinit = help_init(c.library, c.table);
    HWND h = WinCreateHelpInstance(hab, &hinit);
    ASSERT_NE(h, 0u) << c.library;
    EXPECT_EQ(hinit.ulReturnCode, c.rc) << c.library;
    EXPECT_TRUE(WinDestroyHelpInstance(h));
    // A second destroy fails, so the first one really ended the instance.
    EXPECT_FALSE(WinDestroyHelpInstance(h));
  }
  HELPINIT bad = help_init("Test.Hlp");
  // A cb smaller than HELPINIT makes creation fail outright, with no handle, unlike a bad library,
  // which only sets the return code.
  bad.cb = 8;
  EXPECT_EQ(WinCreateHelpInstance(hab, &bad), 0u);
  EXPECT_EQ(WinGetLastError(hab), ERRORID(PMERR_INVALID_PARAMETER));
}

TEST_F(HelpManager, DisplayHelpShowsOnlyPanelsOfTheLibrary) {
  create_instance();
  EXPECT_EQ(display(10005), 0u);
  EXPECT_EQ(display(4242), HMERR_PANEL_NOT_FOUND);
  // Asking by name gives a nonzero code; the size check below shows that neither this call nor the
  // missing 4242 recorded a panel.
  EXPECT_NE(display(10005, HM_PANELNAME), 0u);
  auto shown = pm::recorded_help_panels();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].instance, instance);
  EXPECT_EQ(shown[0].panel, 10005);
  EXPECT_EQ(shown[0].window_title, "Report Preview");
  EXPECT_EQ(shown[0].title, "Report list");
  EXPECT_EQ(shown[0].text, "The report's lines.");

  // With panel ids shown, the title carries the number.
  HELPINIT hinit = help_init("Test.Hlp");
  // With fShowPanelId the title gains the panel number and a blank in front, giving "10005 Report
  // list".
  hinit.fShowPanelId = 1;
  HWND with_ids = WinCreateHelpInstance(hab, &hinit);
  WinSendMsg(with_ids, HM_DISPLAY_HELP, MPFROMSHORT(10005), MPFROMSHORT(HM_RESOURCEID));
  EXPECT_EQ(pm::recorded_help_panels().back().title, "10005 Report list");
  WinDestroyHelpInstance(with_ids);
}

TEST_F(HelpManager, F1FindsThePanelThroughTheTablesOrAsksTheWindow) {
  // mp1 names the context: a control gets HLPM_WINDOW, and the client's focus gets HLPM_FRAME with
  // the frame's own id in place of a control id.
  const MPARAM kWindow = MPFROMSHORT(HLPM_WINDOW), kFrame = MPFROMSHORT(HLPM_FRAME);
  const struct {
    const char *what;
    USHORT frame_id;
    bool focus_on_list;  // else on the client
    MRESULT subitem_reply;
    std::vector<Expect> messages;
    std::vector<USHORT> shown;
  } cases[] = {
      {"control without a subtable entry: the window takes it", kMainWindow, true, MRFROMLONG(TRUE),
       {hm(HM_HELPSUBITEM_NOT_FOUND, kWindow, MPFROM2SHORT(10005, kMainWindow))}, {}},
      {"the window declines: extended help", kMainWindow, true, nullptr,
       {hm(HM_HELPSUBITEM_NOT_FOUND, kWindow, MPFROM2SHORT(10005, kMainWindow))}, {10000}},
      {"focus on the client: help on the frame", kMainWindow, false, nullptr,
       {hm(HM_HELPSUBITEM_NOT_FOUND, kFrame, MPFROM2SHORT(kMainWindow, kMainWindow))}, {10000}},
      {"no extended panel", kNoExtWindow, true, nullptr,
       {hm(HM_HELPSUBITEM_NOT_FOUND, kWindow, MPFROM2SHORT(10005, kNoExtWindow)), hm(HM_EXT_HELP_UNDEFINED)}, {}},
      {"no help table entry", kNoEntryWindow, true, nullptr,
       {hm(HM_HELPSUBITEM_NOT_FOUND, kWindow, MPFROM2SHORT(10005, kNoEntryWindow)), hm(HM_EXT_HELP_UNDEFINED)}, {}},
  };
  create_instance();
  // Even a frame without a table entry is first asked with HM_HELPSUBITEM_NOT_FOUND; only when it
  // declines is HM_EXT_HELP_UNDEFINED sent.
  for (const auto &c : cases) {
    open_window(c.frame_id);
    g_subitem_reply = c.subitem_reply;
    pm::clear_help_recordings();
    press_f1(c.focus_on_list ? list : client);
    expect_sequence(recording_log().take(), c.messages, c.what);
    EXPECT_EQ(panels_shown(), c.shown) << c.what;
    // The window is destroyed after each case and the next case opens a new one; the instance
    // stays for all cases.
    WinDestroyWindow(frame);
  }
}

TEST_F(HelpManager, F1OnAControlWithASubtableEntryShowsItsPanelOrReportsTheError) {
  create_instance();
  open_window();
  // Item 10001 has a subtable row, so panel 10002 is shown without any message to the window.
  press_f1(item);
  expect_sequence(recording_log().take(), {}, "panel 10002 in the library");
  EXPECT_EQ(panels_shown(), std::vector<USHORT>{10002});

  WinDestroyHelpInstance(instance);
  write_file(scratch.file("Test.Hlp"), "@pelorin-help 1\n@panel 10000 General\nAbout everything.\n");
  // The new instance comes from a library without 10002 and has to be associated with the frame
  // again.
  create_instance();
  WinAssociateHelpInstance(instance, frame);
  pm::clear_help_recordings();
  press_f1(item);
  // The missing subitem panel is reported with HM_ERROR and does not fall back to the extended
  // panel 10000, even though the library has it.
  expect_sequence(recording_log().take(), {hm(HM_ERROR, MPFROMLONG(HMERR_PANEL_NOT_FOUND))}, "panel 10002 missing");
  EXPECT_TRUE(panels_shown().empty());
}

TEST_F(HelpManager, AMenuItemIsAskedAboutInTheMenuContextAndWmHelpNeverIs) {
  create_instance();
  open_window();
  // A submenu: owned by the frame, not its child.
  HWND menu = WinCreateWindow(HWND_OBJECT, WC_MENU, "", 0, 0, 0, 0, 0, frame, HWND_TOP, 1, nullptr, nullptr);
  // TRUE makes the window take both questions, so no panel is shown.
  g_subitem_reply = MRFROMLONG(TRUE);
  recording_log().take();
  pm::help_for_menu_item(menu, 10007);
  // A WM_HELP that names a menu item is still help on the focus window.
  WinSetFocus(HWND_DESKTOP, list);
  // Despite CMDSRC_MENU and item 10006, the manager asks about list 10005 in the window context,
  // and 10006 appears nowhere in the log.
  WinSendMsg(client, WM_HELP, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_MENU, FALSE));
  expect_sequence(recording_log().take(),
                  {hm(HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_MENU), MPFROM2SHORT(10007, kMainWindow)),
                   hm(HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(HLPM_WINDOW), MPFROM2SHORT(10005, kMainWindow))},
                  "menu items");
  WinDestroyWindow(menu);
}

TEST_F(HelpManager, KeysHelpAndExtendedHelpFollowTheWindow) {
  create_instance();
  open_window();
  g_keys_reply = MRFROMLONG(9999);
  WinSendMsg(instance, HM_KEYS_HELP, nullptr, nullptr);
  WinSendMsg(instance, HM_EXT_HELP, nullptr, nullptr);
  g_keys_reply = nullptr;  // the window has no keys help
  WinSendMsg(instance, HM_KEYS_HELP, nullptr, nullptr);
  // Only the two keys requests ask the window; HM_EXT_HELP shows 10000 from the table without a
  // message.
  expect_sequence(recording_log().take(), {hm(HM_QUERY_KEYS_HELP), hm(HM_QUERY_KEYS_HELP)}, "keys help");
  EXPECT_EQ(panels_shown(), (std::vector<USHORT>{9999, 10000}));
}

TEST_F(HelpManager, OutOfMemoryIsReportedToTheWindowAndPassesAfterwards) {
  create_instance();
  open_window();
  recording_log().take();
  // Only one allocation fails: the first display returns HMERR_NO_MEMORY and tells the window
  // through HM_ERROR, and the repeat at the end succeeds.
  pm::help_fail_next_allocation();
  EXPECT_EQ(display(10005), HMERR_NO_MEMORY);
  expect_sequence(recording_log().take(), {hm(HM_ERROR, MPFROMLONG(HMERR_NO_MEMORY))}, "out of memory");
  EXPECT_TRUE(panels_shown().empty());
  EXPECT_EQ(display(10005), 0u);
}

TEST_F(HelpManager, AssociationReachesChildrenAndOwnedWindowsUntilItEnds) {
  create_instance();
  open_window();
  // Owned by the client but not its child; it still resolves to the frame's instance.
  HWND owned = WinCreateWindow(HWND_OBJECT, "HelpClient", "", 0, 0, 0, 0, 0, client, HWND_TOP, 1, nullptr, nullptr);
  for (HWND w : {frame, client, list, owned}) EXPECT_EQ(WinQueryHelpInstance(w), instance);
  HWND other = make_window();
  EXPECT_EQ(WinQueryHelpInstance(other), 0u);

  // Associating 0 with the frame removes help from its whole tree, and associating the instance
  // again restores it.
  EXPECT_TRUE(WinAssociateHelpInstance(0, frame));
  EXPECT_EQ(WinQueryHelpInstance(list), 0u);
  EXPECT_TRUE(WinAssociateHelpInstance(instance, frame));
  EXPECT_FALSE(WinAssociateHelpInstance(other, frame));  // not a help instance

  // Without its instance the window gets no help: F1 reaches nobody.
  ASSERT_TRUE(WinDestroyHelpInstance(instance));
  // Cleared so that TearDown does not destroy the instance a second time.
  instance = 0;
  EXPECT_EQ(WinQueryHelpInstance(list), 0u);
  press_f1(list);
  // With the instance gone, F1 sends nothing to the window and shows nothing.
  expect_sequence(recording_log().take(), {}, "no help instance");
  EXPECT_TRUE(panels_shown().empty());
  WinDestroyWindow(owned);
  WinDestroyWindow(other);
}

}  // namespace
