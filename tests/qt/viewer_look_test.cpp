// The viewer's report list as its window template makes it, shown by the Qt driver on
// the offscreen platform: the user sees 8-point Courier, dark blue on white, and a
// selected line in reverse.
#include <QFontInfo>
#include <QAbstractItemView>
#include <QPalette>

#include "gpf/gpf.h"
#include "pm/pmqt.h"
#include "pm/qt/qtdriver.h"
#include "pmtest.h"
#include "qt_pump.h"

namespace {

class ViewerLook : public PmTest {
 protected:
  void SetUp() override {
    WinUseQtDisplay();
    PmTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "MainWindow", WinDefWindowProc, 0, 16));
  }
};

TEST_F(ViewerLook, TheReportListIsEightPointCourierDarkBlueOnWhite) {
  HWND frame = GpfCreateTemplate(10004, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0);
  ASSERT_NE(frame, 0u);
  HWND list = WinWindowFromID(WinWindowFromID(frame, FID_CLIENT), 10005);
  WinSetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
  auto *view = qobject_cast<QAbstractItemView *>(pm::qt::QtDriver::instance().widget_of(list));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(pump_until(hab, [&] { return view->isVisible(); }));

  QFontInfo font(view->font());
  EXPECT_EQ(font.pointSize(), 8);
  EXPECT_TRUE(font.fixedPitch()) << font.family().toStdString();
  const QColor white(255, 255, 255), dark_blue(0, 0, 128);
  const QPalette &colours = view->palette();
  EXPECT_EQ(colours.color(QPalette::Base), white);
  EXPECT_EQ(colours.color(QPalette::Text), dark_blue);
  EXPECT_EQ(colours.color(QPalette::Highlight), dark_blue);
  EXPECT_EQ(colours.color(QPalette::HighlightedText), white);
  WinDestroyWindow(frame);
}

}  // namespace
