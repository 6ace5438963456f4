// The Qt display driver in one process on Qt's offscreen platform: windows become
// widgets, list inserts from another thread and replaced item texts reach the view
// (whose model is checked by Qt's model tester throughout), menu graying from another
// thread reaches the menu bar, message boxes asked from a worker are shown and
// answered and closed by a shutdown signal, a file dialog offers the proposed file and
// gives back the chosen one, keys become accelerator commands, resizing reaches the core.
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <chrono>
#include <functional>
#include <thread>

#include "gpf/gpf.h"
#include "pm/internal/core.h"
#include "pm/pmqt.h"
#include "pm/pmres.h"
#include "pm/pmstddlg.h"
#include "pm/qt/cp437.h"
#include "pm/qt/qtdriver.h"
#include "pmtest.h"
#include "qt_pump.h"
#include "scratch_dir.h"

using namespace std::chrono_literals;

namespace {

// Print starts disabled so that enabling it from another thread shows up as a change; the tilde
// marks the mnemonic, which the menu bar is expected to show as Qt's ampersand.
const MENUTITEM kItems[] = {{10006, "E~xit", MIS_TEXT, 0, nullptr}, {10007, "~Print", MIS_TEXT, MIA_DISABLED, nullptr}};
const MENUTEMPLATE kMenu = {2, kItems};
// F3 as a virtual key maps to the Exit command 10006, which the key test expects as an
// accelerator-sourced WM_COMMAND.
const ACCEL kAccels[] = {{AF_VIRTUALKEY, VK_F3, 10006}};
const ACCELTEMPLATE kAccelTable = {1, kAccels};
// Menu and accelerator table share id 10004, the frame's id, which is the id both loads in SetUp
// ask for.
const PMRESOURCE kResources[] = {{RT_MENU, 10004, &kMenu}, {RT_ACCELTABLE, 10004, &kAccelTable}};
PM_RESOURCES(kResources);

class QtDriverTest : public PmTest {
 protected:
  void SetUp() override {
    WinUseQtDisplay();
    PmTest::SetUp();
    // Position 50, 60 and size 600 by 400 are in the core's coordinates, origin lower left; the
    // geometry test converts them to Qt's top-left origin.
    frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Report Preview", 0, 50, 60, 600, 400, 0, HWND_TOP, 10004,
                            nullptr, nullptr);
    menu = WinLoadMenu(frame, 0, 10004);
    WinSetAccelTable(hab, WinLoadAccelTable(hab, 0, 10004), frame);
    client = make_window(frame, FID_CLIENT, frame);
    list = WinCreateWindow(client, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 300, 200, client, HWND_TOP, 10005, nullptr,
                           nullptr);
    // Sent after the menu is loaded, so the frame lays out the menu bar and the client below it.
    WinSendMsg(frame, WM_UPDATEFRAME, nullptr, nullptr);
    WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    WinSetFocus(HWND_DESKTOP, list);
    // Any broken promise of the list model to its view ends the test on the spot.
    new QAbstractItemModelTester(view()->model(), QAbstractItemModelTester::FailureReportingMode::Fatal, view());
    // Every test starts with the frame's widget visible; after pump_until's ten-second limit the
    // assertion stops the test instead.
    ASSERT_TRUE(pump_until(hab, [&] { return driver().widget_of(frame)->isVisible(); }));
    // Emptied so that each test's log holds only the messages caused by its own actions.
    recording_log().take();
  }
  void TearDown() override {
    WinDestroyWindow(frame);
    PmTest::TearDown();
  }
  static pm::qt::QtDriver &driver() { return pm::qt::QtDriver::instance(); }
  QAbstractItemView *view() { return qobject_cast<QAbstractItemView *>(driver().widget_of(list)); }
  // Searches only the menu bar's top-level actions for one whose data holds the item id; returns
  // null when none matches.
  QAction *action(int id) {
    for (QAction *a : qobject_cast<QMenuBar *>(driver().widget_of(menu))->actions())
      if (a->data().toInt() == id) return a;
    return nullptr;
  }
  HWND frame = 0, menu = 0, client = 0, list = 0;
};

TEST_F(QtDriverTest, WindowsBecomeWidgetsInTheOldDesktopsCoordinates) {
  QWidget *f = driver().widget_of(frame);
  EXPECT_EQ(f->windowTitle(), "Report Preview");
  LONG screen_cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
  // Worked example: with a screen 768 high, the top edge is 768 - (60 + 400) = 308.
  EXPECT_EQ(f->geometry(), QRect(50, screen_cy - (60 + 400), 600, 400));  // origin lower left, y up
  QWidget *c = driver().widget_of(client);
  SWP swp;
  WinQueryWindowPos(client, &swp);
  // The client's Qt top equals the frame height minus the client's core height, e.g. 400 - 380 =
  // 20 when the menu bar takes 20.
  EXPECT_EQ(c->geometry(), QRect(0, 400 - swp.cy, 600, swp.cy));  // below the menu bar
  EXPECT_EQ(action(10006)->text(), "E&xit");
  EXPECT_TRUE(action(10006)->isEnabled());
  EXPECT_FALSE(action(10007)->isEnabled());
}

TEST_F(QtDriverTest, InsertsAndGrayingFromAnotherThreadReachTheView) {
  Watchdog wd(60s);
  std::atomic<bool> done{false};
  std::thread reader([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    // Each insert is a cross-thread send, so it completes only while the main thread serves its
    // queue inside pump_until; item 7 carries non-ASCII report bytes whose converted text is
    // checked afterwards.
    for (int i = 0; i < 5000; ++i)
      WinSendDlgItemMsg(client, 10005, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(i == 7 ? "\xC6\xCD\xCD\xB5" : "line"));
    GpfMenuGray(client, 10007, FALSE);  // a cross-thread send: served by the display loop
    done = true;
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  // Both parts are needed: done is set only after the graying call returns, and the row count
  // confirms every insert reached the model.
  EXPECT_TRUE(pump_until(hab, [&] { return done && view()->model()->rowCount() == 5000; }));
  reader.join();
  EXPECT_TRUE(action(10007)->isEnabled());
  EXPECT_EQ(view()->model()->data(view()->model()->index(7, 0)).toString(), QString::fromUtf8("╞══╡"));
}

TEST_F(QtDriverTest, ReplacedItemTextReachesTheView) {
  WinShowWindow(client, TRUE);  // a hidden view has no scroll range
  for (const char *line : {"one", "two", "three"}) WinSendMsg(list, LM_INSERTITEM, MPFROMLONG(LIT_END), MPFROMP(line));
  QAbstractItemModel *model = view()->model();
  ASSERT_TRUE(pump_until(hab, [&] { return model->rowCount() == 3 && view()->isVisible(); }));
  QScrollBar *across = view()->horizontalScrollBar();
  // Taken while the longest line is "three", so a wider line must raise it.
  int range = across->maximum();
  std::vector<int> changed;
  // The connection has watcher as its context, so it is dropped when watcher leaves scope and the
  // lambda never sees dead locals.
  QObject watcher;
  QObject::connect(model, &QAbstractItemModel::dataChanged, &watcher, [&](const QModelIndex &from, const QModelIndex &to) {
    for (int row = from.row(); row <= to.row(); ++row) changed.push_back(row);
  });
  std::string longest(200, 'x');
  // A send from the display thread is handled at once, so dataChanged has already fired when the
  // next check runs, with no pumping.
  EXPECT_TRUE(WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(1), MPFROMP(longest.c_str())));
  EXPECT_EQ(changed, std::vector<int>{1});
  EXPECT_EQ(model->data(model->index(1, 0)).toString(), QString::fromStdString(longest));
  EXPECT_TRUE(pump_until(hab, [&] { return across->maximum() > range; }, 2s)) << "the view still ends at the old longest line";
  // Index 3 lies past the last of three items (0 to 2): the reply is false and no dataChanged is
  // emitted.
  EXPECT_FALSE(WinSendMsg(list, LM_SETITEMTEXT, MPFROMLONG(3), MPFROMP("none")));
  EXPECT_EQ(changed, std::vector<int>{1});
}

// A box with a detail shows it under the unchanged text.
TEST_F(QtDriverTest, MessageBoxAskedFromAWorkerIsShownAndAnswered) {
  Watchdog wd(60s);
  // Separate replies: the worker asks in order, so waiting for the second reply also covers the
  // first.
  std::atomic<ULONG> reply{0};
  std::atomic<ULONG> detailed_reply{0};
  std::thread worker([&] {
    HAB h = WinInitialize(0);
    HMQ q = WinCreateMsgQueue(h, 0);
    reply = WinMessageBox(HWND_DESKTOP, frame, "Printing is complete.", "Report Preview", 10020,
                          MB_OK | MB_INFORMATION | MB_MOVEABLE);
    detailed_reply = WinMessageBoxDetail(HWND_DESKTOP, frame, "Printing failed.", "Report Preview", 10021,
                                         MB_OK | MB_ERROR | MB_MOVEABLE, "cannot write to '/tmp/r': disk full");
    WinDestroyMsgQueue(q);
    WinTerminate(h);
  });
  QStringList seen;
  QTimer closer;
  // Every 20 ms, whatever box is modal is recorded as text, title and detail, then answered with
  // Ok; a box without a detail records an empty last field.
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
      seen << box->text() + "|" + box->windowTitle() + "|" + box->informativeText();
      box->button(QMessageBox::Ok)->click();
    }
  });
  closer.start(20);
  EXPECT_TRUE(pump_until(hab, [&] { return detailed_reply.load() != 0; }));
  worker.join();
  EXPECT_EQ(reply.load(), ULONG(MBID_OK));
  EXPECT_EQ(detailed_reply.load(), ULONG(MBID_OK));
  EXPECT_EQ(seen, QStringList({"Printing is complete.|Report Preview|",
                               "Printing failed.|Report Preview|cannot write to '/tmp/r': disk full"}));
}

// A shutdown signal while a box is open: the box closes as if without a button, the
// loop gets its WM_QUIT, and no further box is shown. Whoever asked for the box.
class ShutdownWithABoxOpen : public QtDriverTest {
 protected:
  void run(int sig, bool asked_by_worker) {
    // Reads the current disposition without changing it; raising an ignored signal would do
    // nothing and the test would only time out.
    struct sigaction was {};
    sigaction(sig, nullptr, &was);
    if (was.sa_handler == SIG_IGN) GTEST_SKIP() << "the signal is ignored in this process";
    Watchdog wd(60s, "the box and the loop after the signal");
    int boxes_seen = 0;
    QTimer signaller;
    QObject::connect(&signaller, &QTimer::timeout, [&] {
      // boxes_seen grows on every tick that finds a box open, so a final count of 1 also requires
      // the box to be gone before the next tick after raise.
      if (qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) && boxes_seen++ == 0) raise(sig);
    });
    signaller.start(20);
    auto ask = [&] {
      return WinMessageBox(HWND_DESKTOP, frame, "Printing is complete.", "Report Preview", 10020,
                           MB_OKCANCEL | MB_MOVEABLE);
    };
    std::atomic<ULONG> reply{0};
    std::thread worker;
    if (asked_by_worker) {
      worker = std::thread([&] {
        HAB h = WinInitialize(0);
        HMQ q = WinCreateMsgQueue(h, 0);
        reply = ask();
        WinDestroyMsgQueue(q);
        WinTerminate(h);
      });
    } else {
      // On the display thread this call stays in the box until the signal closes it, and the timer
      // keeps firing inside that modal wait.
      reply = ask();
    }
    // Runs until WinGetMsg returns false on the WM_QUIT the signal leads to; the worker joins
    // afterwards.
    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0)) WinDispatchMsg(hab, &q);
    if (worker.joinable()) worker.join();
    EXPECT_EQ(reply.load(), ULONG(MBID_CANCEL));
    EXPECT_EQ(boxes_seen, 1);
    // After the signal a box is answered with Cancel at once and never becomes modal, so
    // boxes_seen stays 1.
    EXPECT_EQ(ask(), ULONG(MBID_CANCEL)) << "a box after the signal is answered at once";
    EXPECT_EQ(boxes_seen, 1);
  }
};

// The two tests cover both signals and both callers: a worker thread and the display thread
// itself.
TEST_F(ShutdownWithABoxOpen, SigtermWithABoxOfAWorker) { run(SIGTERM, true); }
TEST_F(ShutdownWithABoxOpen, SighupWithABoxOfTheDisplayThread) { run(SIGHUP, false); }

TEST_F(QtDriverTest, FileDialogOffersTheProposedFileAndGivesBackTheChosenOne) {
  Watchdog wd(60s);
  ScratchDir dir;
  struct Case {
    const char *typed;  // null: Cancel
    LONG reply;
    std::string chosen;
  } cases[] = {
      {"chosen", DID_OK, dir.file("chosen.pdf")},  // the type's extension is added
      {"kept.txt", DID_OK, dir.file("kept.txt")},
      {nullptr, DID_CANCEL, dir.file("report.pdf")},
  };
  // Each case proposes report.pdf; on Cancel the buffer keeps that name, WinFileDlg still returns
  // TRUE, and only lReturn tells the outcome.
  for (const Case &c : cases) {
    QString title, offered;
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
      if (!dialog) return;
      title = dialog->windowTitle();
      // value(0) yields an empty string when nothing is selected, so a missing proposal fails the
      // later comparison rather than crashing.
      offered = dialog->selectedFiles().value(0);
      if (!c.typed) {
        dialog->reject();
        return;
      }
      // Typed into the name field, as a user does; the Save button then accepts it.
      auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
      // An assertion inside the lambda returns only from the lambda, not from the test.
      ASSERT_NE(name, nullptr);
      name->setText(c.typed);
      QMetaObject::invokeMethod(dialog, "accept");
    });
    user.start(20);
    FILEDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FDS_SAVEAS_DIALOG | FDS_CENTER;
    fd.pszTitle = const_cast<PSZ>("Save as PDF");
    fd.pszIType = const_cast<PSZ>("PDF documents (*.pdf)");
    // The %s format keeps the copy within szFullFile and always terminates it.
    std::snprintf(fd.szFullFile, sizeof fd.szFullFile, "%s", dir.file("report.pdf").c_str());
    EXPECT_TRUE(WinFileDlg(HWND_DESKTOP, frame, &fd));
    EXPECT_EQ(fd.lReturn, c.reply);
    EXPECT_EQ(fd.szFullFile, c.chosen);
    EXPECT_EQ(title, "Save as PDF");
    EXPECT_EQ(offered.toStdString(), dir.file("report.pdf"));
  }
}

TEST_F(QtDriverTest, KeysBecomeAcceleratorCommandsAndTheCloseBoxAsksTheProgram) {
  QTest::keyClick(view(), Qt::Key_F3);
  QWidget *f = driver().widget_of(frame);
  // The close event reaches the driver, which turns it into WM_CLOSE rather than hiding the
  // widget.
  f->close();
  // The condition never holds, so this only serves the queue for 100 ms; the false result is
  // expected and ignored.
  pump_until(hab, [] { return false; }, 100ms);
  expect_sequence(messages_of(recording_log().take(), client, {WM_COMMAND, WM_CLOSE}),
                  {{WM_COMMAND, false, true, MPFROMSHORT(10006), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE)}, {WM_CLOSE, false}},
                  "F3 and the close box, posted to the frame and passed on to the client");
  EXPECT_TRUE(f->isVisible());  // closing is the program's decision
}

TEST_F(QtDriverTest, ResizingTheWindowResizesItInTheCore) {
  QWidget *f = driver().widget_of(frame);
  // Resized from the Qt side; the core must learn the new size and pass the width on to the
  // client.
  f->resize(800, 500);
  pump_until(hab, [] { return false; }, 100ms);
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  EXPECT_EQ(swp.cx, 800);
  EXPECT_EQ(swp.cy, 500);
  WinQueryWindowPos(client, &swp);
  EXPECT_EQ(swp.cx, 800);
  EXPECT_EQ(driver().widget_of(client)->size(), QSize(800, swp.cy));
  EXPECT_FALSE(messages_of(recording_log().take(), client, {WM_SIZE}).empty());
}

// Only the conversion to display text is checked here; each expectation pairs report bytes with
// the text the view shows.
TEST(Cp437, MapsReportBytesForDisplayOnly) {
  EXPECT_EQ(pm::qt::from_cp437("\xC6\xCD\xB5"), QString::fromUtf8("╞═╡"));
  EXPECT_EQ(pm::qt::from_cp437("a\xFF" "b"), QString::fromUtf8("a\u00A0b"));
  EXPECT_EQ(pm::qt::from_cp437("\x81\xE1"), QString::fromUtf8("üß"));
}

}  // namespace
