// The reading controls on Qt's offscreen platform: a list box with extended selection
// driven by clicks and keys (the core keeps the selection, the view shows it), items
// shown in their code page with markers hidden or shown, the list's font changed at
// run time, an entry field and a check box kept in step with the core, the clipboard,
// and Ctrl with a letter as an accelerator.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QTest>

#include "pm/internal/controls.h"
#include "pm/pmqt.h"
#include "pm/pmres.h"
#include "pm/qt/look.h"
#include "pm/qt/displaytext.h"
#include "pm/qt/qtdriver.h"
#include "pmtest.h"
#include "qt_pump.h"

using namespace std::chrono_literals;

namespace {

// Ctrl+f gives command 500 and Ctrl+'+' gives 501; the wheel test expects 501 after a Ctrl wheel
// step, so that step is matched against the second entry.
const ACCEL kAccels[] = {{AF_CHAR | AF_CONTROL, 'f', 500}, {AF_CHAR | AF_CONTROL, '+', 501}};
const ACCELTEMPLATE kAccelTable = {2, kAccels};
// Registered under 10004, the id the frame is created with and the id the table is loaded by.
const PMRESOURCE kResources[] = {{RT_ACCELTABLE, 10004, &kAccelTable}};
PM_RESOURCES(kResources);

class QtControls : public PmTest {
 protected:
  void SetUp() override {
    WinUseQtDisplay();
    PmTest::SetUp();
    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 50, 60, 600, 400, 0, HWND_TOP, 10004,
                            nullptr, nullptr);
    WinSetAccelTable(hab, WinLoadAccelTable(hab, 0, 10004), frame);
    client = make_window(frame, FID_CLIENT, frame);
    WinShowWindow(client, TRUE);
    // LS_EXTENDEDSEL gives the click, Shift and Ctrl selection that the first test drives.
    list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE | LS_EXTENDEDSEL, 0, 100, 600, 250, client, HWND_TOP,
                           10005, nullptr, nullptr);
    // Id 20 and the check box's id 30 are the ids the tests below look for in notifications and
    // checkstate queries.
    entry = WinCreateWindow(client, WC_ENTRYFIELD, "", WS_VISIBLE | WS_TABSTOP, 0, 50, 200, 24, client, HWND_TOP, 20,
                            nullptr, nullptr);
    check = WinCreateWindow(client, WC_BUTTON, "~Match case", WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0, 200, 24, client,
                            HWND_TOP, 30, nullptr, nullptr);
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    // Input is sent only once the frame's widget is visible.
    ASSERT_TRUE(pump_until(hab, [&] { return widget(frame)->isVisible(); }));
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    PmTest::TearDown();
  }
  // Finds the Qt widget the driver made for a window handle.
  static QWidget *widget(HWND h) { return pm::qt::QtDriver::instance().widget_of(h); }
  QAbstractItemView *view() { return qobject_cast<QAbstractItemView *>(widget(list)); }
  void fill(int n) {
    for (int i = 0; i < n; ++i) WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("line"));
    // The core's insertions may reach the model only as events are pumped, so this waits until the
    // row count matches.
    ASSERT_TRUE(pump_until(hab, [&] { return view()->model()->rowCount() == n; }));
  }
  // Each LM_QUERYSELECTION returns the next selected index after the one passed, starting from
  // LIT_FIRST, until LIT_NONE; three clicks can yield {2, 3, 4, 7}.
  std::vector<LONG> core_selection() {
    std::vector<LONG> out;
    for (LONG i = LIT_FIRST; (i = LONGFROMMR(WinSendMsg(list, LM_QUERYSELECTION, MPFROMLONG(i), nullptr))) != LIT_NONE;)
      out.push_back(i);
    return out;
  }
  std::vector<LONG> shown_selection() {
    std::vector<LONG> out;
    // selectedIndexes has no set order, so the rows are sorted to compare with the core's
    // ascending list.
    for (const QModelIndex &i : view()->selectionModel()->selectedIndexes()) out.push_back(i.row());
    std::sort(out.begin(), out.end());
    return out;
  }
  // visualRect is in viewport coordinates, which is where the mouse clicks are sent.
  QPoint row_centre(int row) { return view()->visualRect(view()->model()->index(row, 0)).center(); }
  HWND frame = 0, client = 0, list = 0, entry = 0, check = 0;
};

TEST_F(QtControls, ClicksAndKeysSelectInTheCoreAndTheViewShowsIt) {
  fill(100);
  QWidget *vp = view()->viewport();
  QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, row_centre(2));
  // Shift extends the selection from row 2 to 4, and the Ctrl-click then adds row 7 alone.
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, row_centre(4));
  QTest::mouseClick(vp, Qt::LeftButton, Qt::ControlModifier, row_centre(7));
  EXPECT_EQ(core_selection(), (std::vector<LONG>{2, 3, 4, 7}));
  EXPECT_EQ(shown_selection(), core_selection());
  // Shift+Down from the current row 7 selects from 7 to 8 and drops rows 2 to 4.
  QTest::keyClick(view(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(core_selection(), (std::vector<LONG>{7, 8}));
  EXPECT_EQ(view()->currentIndex().row(), 8);
  QTest::keyClick(view(), Qt::Key_End);
  EXPECT_EQ(core_selection(), (std::vector<LONG>{99}));
  EXPECT_TRUE(view()->viewport()->rect().contains(row_centre(99))) << "the cursor's row is scrolled into view";
  // Ctrl+A is not in the accelerator table, so the list gets it and selects every row.
  QTest::keyClick(view(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(core_selection().size(), 100u);
  EXPECT_EQ(shown_selection().size(), 100u);
  // The program selects and sets the top index; the view follows.
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(LIT_NONE), MPFROMLONG(FALSE));
  WinSendMsg(list, LM_SELECTITEM, MPFROMLONG(5), MPFROMLONG(TRUE));
  EXPECT_EQ(shown_selection(), (std::vector<LONG>{5}));
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(10), nullptr);
  // The row under the viewport's top-left pixel is the top row shown.
  EXPECT_EQ(view()->indexAt(QPoint(1, 1)).row(), 10);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)), 10);
  // A top index beyond what the view can scroll to: the core learns where it stopped.
  WinSendMsg(list, LM_SETTOPINDEX, MPFROMLONG(99), nullptr);
  LONG top = view()->indexAt(QPoint(1, 1)).row();
  EXPECT_LT(top, 99);
  EXPECT_EQ(LONGFROMMR(WinSendMsg(list, LM_QUERYTOPINDEX, nullptr, nullptr)), top);
}

TEST_F(QtControls, ItemsShowInTheirCodePageWithMarkersHiddenOrShown) {
  const pm::ListBoxLook cp437{437, LMK_TEXT}, hidden{437, LMK_HIDDEN}, shown{437, LMK_SHOWN}, utf8{1208, LMK_HIDDEN},
      latin1{819, LMK_HIDDEN};
  struct Case {
    const char *bytes;
    pm::ListBoxLook look;
    std::vector<std::string> texts;
    const char *shows;
  } cases[] = {
      {"\xC6\xCD\xB5 \x81", cp437, {}, "╞═╡ ü"},
      {"a\xFF" "b", cp437, {}, "a\u00A0b"},
      {"a\xFF" "b\xFF" "c", hidden, {}, "abc"},
      {"a\xFF" "b\xFF" "c", shown, {"\x1B(s3B", "\x1B" "E"}, "a␛(s3Bb␛Ec"},
      {"\xFF" "x", shown, {"\xFF"}, "\u00A0x"},  // a 0xFF of the report's own text
      {"\xFF\tx", hidden, {}, "        x"},      // tab stops count what shows
      {"caf\xC3\xA9 \xE2\x95\x90\xFF!", utf8, {}, "café ═!"},
      {"bad \x82", utf8, {}, "bad é"},
      {"caf\xE9", latin1, {}, "café"},
      {"\x01\x7F", cp437, {}, "☺⌂"},
  };
  // The marker is the 0xFF byte: as text it is a no-break space, hidden it vanishes, and shown
  // each marker takes the next of the given texts with ESC drawn as ␛.
  for (const Case &c : cases)
    EXPECT_EQ(pm::qt::item_text(c.bytes, c.look, c.texts).toStdString(), c.shows) << c.shows;
  // Window texts are UTF-8, and a tab stays a tab (it sets off a menu item's key).
  EXPECT_EQ(pm::qt::window_text("~Find\xE2\x80\xA6\tCtrl+F").toStdString(), "~Find…\tCtrl+F");
  // Text that is not valid UTF-8 is read as code page 437.
  EXPECT_EQ(pm::qt::window_text("Gr\xFC\xDF").toStdString(), "Grⁿ▀");  // not UTF-8: code page 437
}

TEST_F(QtControls, AMarkerTakesNoColumnUnlessSequencesAreShown) {
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("1234\xFF" "5"));
  WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP("12345"));
  WinSendMsg(list, LM_ADDMARKERTEXT, MPFROMLONG(5), MPFROMP("\x1B(s3B"));
  ASSERT_TRUE(pump_until(hab, [&] { return view()->model()->rowCount() == 2; }));
  // The metrics of the font the list actually draws with.
  QFontMetrics fm(view()->font());
  // The x where the '5' of a row starts, as the row is drawn.
  auto x_of_5 = [&](int row) {
    QString shown = view()->model()->data(view()->model()->index(row, 0)).toString();
    return fm.horizontalAdvance(shown.left(shown.indexOf('5')));
  };
  // Row 0 carries a marker between 4 and 5, and row 1 has none.
  EXPECT_NE(x_of_5(0), x_of_5(1)) << "as plain text the marker is a blank";
  WinSendMsg(list, LM_SETMARKERS, MPFROMLONG(LMK_HIDDEN), nullptr);
  EXPECT_EQ(x_of_5(0), x_of_5(1)) << "hidden, it takes no column: the 5 stands where the printer puts it";
  WinSendMsg(list, LM_SETMARKERS, MPFROMLONG(LMK_SHOWN), nullptr);
  EXPECT_GT(x_of_5(0), x_of_5(1));
  EXPECT_EQ(view()->model()->data(view()->model()->index(0, 0)).toString().toStdString(), "1234␛(s3B5");
  // 7 is not a marker mode, so the message returns false.
  EXPECT_FALSE(WinSendMsg(list, LM_SETMARKERS, MPFROMLONG(7), nullptr));
}

TEST_F(QtControls, FontSizeChangesAtRunTime) {
  fill(3);
  // sizeof a string literal counts its closing NUL, which is passed along with the name.
  WinSetPresParam(list, PP_FONTNAMESIZE, sizeof "8.Courier", const_cast<char *>("8.Courier"));
  int small = view()->visualRect(view()->model()->index(1, 0)).height();
  WinSetPresParam(list, PP_FONTNAMESIZE, sizeof "16.Courier", const_cast<char *>("16.Courier"));
  EXPECT_EQ(view()->font().pointSize(), 16);
  // Row heights may change only after events are handled, so this pumps for up to two seconds.
  EXPECT_TRUE(pump_until(hab, [&] { return view()->visualRect(view()->model()->index(1, 0)).height() > small; }, 2s))
      << "rows take the new font's height";
}

TEST_F(QtControls, EntryFieldAndCheckBoxKeepInStepWithTheCore) {
  auto *edit = qobject_cast<QLineEdit *>(widget(entry));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // Emptying the log first means only messages caused by the typing are counted.
  recording_log().take();
  QTest::keyClicks(edit, "Tot");
  char buf[16];
  WinQueryWindowText(entry, sizeof buf, buf);
  EXPECT_STREQ(buf, "Tot");
  int changes = 0;
  // One EN_CHANGE per typed character arrives as WM_CONTROL from id 20, so three for "Tot".
  for (const MsgRecord &r : recording_log().take()) changes += r.msg == WM_CONTROL && r.mp1 == MPFROM2SHORT(20, EN_CHANGE);
  EXPECT_EQ(changes, 3);
  WinSetWindowText(entry, "Gr\xC3\xBC\xC3\x9F");
  EXPECT_EQ(edit->text(), QString::fromUtf8("Grüß"));
  // The selection is in bytes of the UTF-8 text: "Gr" is bytes 0 to 2, and ü and ß take two bytes
  // each, so 2 to 6 selects "üß".
  WinSendMsg(entry, EM_SETSEL, MPFROM2SHORT(2, 6), nullptr);
  EXPECT_EQ(edit->selectedText(), QString::fromUtf8("üß"));

  auto *box = qobject_cast<QAbstractButton *>(widget(check));
  // The '~' that marks the mnemonic becomes Qt's '&'.
  EXPECT_EQ(box->text(), "&Match case");
  box->click();
  EXPECT_EQ(WinQueryButtonCheckstate(client, 30), 1);
  EXPECT_TRUE(box->isChecked());
  (void)WinCheckButton(client, 30, 0);
  EXPECT_FALSE(box->isChecked());
}

TEST_F(QtControls, ClipboardIsTheDesktops) {
  std::string big;
  // 100000 numbered lines make several megabytes, so large clipboard text is checked too.
  for (int i = 0; i < 100000; ++i) big += "Line \xE2\x95\x90 " + std::to_string(i) + "\n";
  ASSERT_TRUE(WinOpenClipbrd(hab));
  WinEmptyClipbrd(hab);
  EXPECT_TRUE(WinSetClipbrdData(hab, big.data(), CF_TEXT, CFI_POINTER));
  WinCloseClipbrd(hab);
  // CF_TEXT carries UTF-8 bytes to the desktop clipboard unchanged.
  EXPECT_EQ(QApplication::clipboard()->text().toUtf8().toStdString(), big);
  QApplication::clipboard()->setText(QString::fromUtf8("from another program ü"));
  ASSERT_TRUE(WinOpenClipbrd(hab));
  // Text another program put on the clipboard comes back as UTF-8 bytes.
  EXPECT_STREQ(static_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT)), "from another program \xC3\xBC");
  WinCloseClipbrd(hab);
}

TEST_F(QtControls, CtrlWithALetterOrTheWheelIsAnAccelerator) {
  fill(3);
  recording_log().take();
  QTest::keyClick(view(), Qt::Key_F, Qt::ControlModifier);
  // An angle delta of 120 on the vertical axis is one wheel step away from the user, with Ctrl
  // held.
  QWheelEvent wheel(QPointF(5, 5), view()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view()->viewport(), &wheel);
  // The predicate never becomes true, so this just pumps messages for 100 ms.
  pump_until(hab, [] { return false; }, 100ms);
  std::vector<USHORT> commands;
  for (const MsgRecord &r : recording_log().take())
    if (r.msg == WM_COMMAND) commands.push_back(SHORT1FROMMP(r.mp1));
  // The key comes first and then the wheel, so the commands are expected in that order.
  EXPECT_EQ(commands, (std::vector<USHORT>{500, 501}));
}

// With ghostscript's fonts installed, Courier itself is a thin outline face whose
// double rules break apart; the list takes a hinted monospace face with the box
// characters instead.
TEST_F(QtControls, CourierIsAFaceWithSolidBoxCharacters) {
  // Without that font the test fails outright, since it could not show anything.
  ASSERT_FALSE(QFontDatabase::families().filter("Nimbus Mono PS").isEmpty())
      << "the thin Courier of fonts-urw-base35 must be installed for this test to mean anything";
  QFont f = pm::qt::font_from_name("8.Courier");
  QString family = QFontInfo(f).family();
  // Either of two hinted monospace faces counts as a good choice.
  EXPECT_TRUE(family == "DejaVu Sans Mono" || family == "Liberation Mono") << family.toStdString();
  QFontMetrics fm(f);
  // Every box character the reports use must be in the chosen face.
  for (char16_t c : {u'═', u'╞', u'╡', u'║', u'╔', u'─', u'│'}) EXPECT_TRUE(fm.inFont(QChar(c))) << int(c);
  WinSetPresParam(list, PP_FONTNAMESIZE, sizeof "8.Courier", const_cast<char *>("8.Courier"));
  // A list given the same name ends up with the same family.
  EXPECT_EQ(QFontInfo(view()->font()).family(), family) << "the list of a template that asks for 8.Courier";
  // Another name still keeps the point size it asks for.
  EXPECT_EQ(QFontInfo(pm::qt::font_from_name("10.Helvetica")).pointSize(), 10);
}

}  // namespace
