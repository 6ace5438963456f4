// Windows made from templates (the viewer's main window template 10004): pixels from
// dialog units, the frame's resources, the order of creation and initialisation, and
// proportional resizing of the controls.
#include <memory>
#include <string>

#include "pm/internal/driver.h"
#include "test_shell.h"

namespace {

// A headless display whose default font has the given metrics.
class MetricsDriver : public pm::Driver {
 public:
  MetricsDriver(LONG cx, LONG cy) : cx_(cx), cy_(cy) {}
  LONG default_char_width() const override { return cx_; }
  LONG default_char_height() const override { return cy_; }

 private:
  LONG cx_, cy_;
};

struct Rect {
  LONG x, y, cx, cy;
  bool operator==(const Rect &) const = default;
};
std::ostream &operator<<(std::ostream &os, const Rect &r) {
  return os << "(" << r.x << ", " << r.y << ", " << r.cx << " x " << r.cy << ")";
}

Rect rect_of(HWND hwnd) {
  SWP swp{};
  WinQueryWindowPos(hwnd, &swp);
  return {swp.x, swp.y, swp.cx, swp.cy};
}

class TemplateTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ASSERT_TRUE(WinRegisterClass(hab, "MainWindow", generated_proc, 0, 16));
  }
  void TearDown() override {
    if (frame) WinDestroyWindow(frame);
    pm::install_driver(std::make_unique<pm::Driver>());
    ShellTest::TearDown();
  }
  HWND create(PVOID crt = nullptr) {
    frame = GpfCreateTemplate(10004, 0, HWND_DESKTOP, HWND_DESKTOP, crt, 0, 0);
    client = WinWindowFromID(frame, FID_CLIENT);
    list = WinWindowFromID(client, 10005);
    return frame;
  }
  HWND frame = 0, client = 0, list = 0;
};

// Template 10004 is frame (5, 6, 372 x 196), status line (10 high) and list (0, 0,
// 368 x 174) in dialog units; a dialog unit is a quarter of the character width
// rounded up to even, an eighth of its height rounded up to a multiple of 4. The old
// desktop's border and title bar are drawn outside the frame here, so the client is
// what the template leaves inside them, the list fills it, and the frame adds the
// menu bar (20 pixels on the headless display) above and the status line below.
TEST_F(TemplateTest, DialogUnitsBecomePixelsFromTheDefaultFont) {
  struct MetricsCase {
    LONG char_cx, char_cy;
    Rect frame, client, list;
  };
  const MetricsCase cases[] = {
      {7, 16, {10, 12, 736, 388}, {0, 20, 736, 348}, {0, 0, 736, 348}},
      {8, 13, {10, 12, 736, 388}, {0, 20, 736, 348}, {0, 0, 736, 348}},
      {9, 17, {12, 15, 920, 480}, {0, 25, 920, 435}, {0, 0, 920, 435}},
  };
  for (const MetricsCase &c : cases) {
    SCOPED_TRACE(c.char_cx);
    pm::install_driver(std::make_unique<MetricsDriver>(c.char_cx, c.char_cy));
    ASSERT_NE(create(), 0u);
    EXPECT_EQ(rect_of(frame), c.frame);
    EXPECT_EQ(rect_of(client), c.client);
    EXPECT_EQ(rect_of(list), c.list);
    WinDestroyWindow(frame);
    frame = 0;
  }
}

TEST_F(TemplateTest, FrameIsHiddenWithMenuAcceleratorsAndIconOfTheSameId) {
  ASSERT_NE(create(), 0u);
  EXPECT_FALSE(WinQueryWindowULong(frame, QWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(WinQueryWindowUShort(frame, QWS_ID), 10004);
  char title[64];
  WinQueryWindowText(frame, sizeof title, title);
  EXPECT_STREQ(title, "Report Preview");

  HWND menu = WinWindowFromID(frame, FID_MENU);
  ASSERT_NE(menu, 0u);
  EXPECT_EQ(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(10006, TRUE), MPFROMSHORT(MIA_DISABLED)), nullptr);
  EXPECT_NE(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(10007, TRUE), MPFROMSHORT(MIA_DISABLED)), nullptr);

  EXPECT_EQ(static_cast<HPOINTER>(LONGFROMMR(WinSendMsg(frame, WM_QUERYICON, nullptr, nullptr))),
            WinLoadPointer(HWND_DESKTOP, 0, 10004));

  // F3 is "E~xit".
  QMSG key{frame, WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0), MPFROM2SHORT(0, VK_F3), 0, {}, 0};
  ASSERT_TRUE(WinTranslateAccel(hab, frame, WinQueryAccelTable(hab, frame), &key));
  QMSG posted;
  ASSERT_TRUE(WinPeekMsg(hab, &posted, frame, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(SHORT1FROMMP(posted.mp1), 10006);
}

// WM_CREATE first; WM_INITDLG with the creation parameter once the list exists; its
// FALSE reply puts the focus on the first tab stop, the list.
TEST_F(TemplateTest, ClientIsCreatedThenInitialisedAndTheFocusGoesToTheFirstTabStop) {
  int crt = 0;
  ASSERT_NE(create(&crt), 0u);
  expect_sequence(messages_of(recording_log().take(), client, {WM_CREATE, WM_INITDLG}),
                  {{WM_CREATE, true}, {WM_INITDLG, true, true, nullptr, &crt}}, "client creation");
  auto *p = static_cast<PGPFPARMS>(WinQueryWindowPtr(client, QWL_USER));
  EXPECT_EQ(p->pCrtParms, &crt);
  EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), list);
}

TEST_F(TemplateTest, NoTemplateNoWindow) {
  EXPECT_EQ(GpfCreateTemplate(4242, 0, HWND_DESKTOP, HWND_DESKTOP, nullptr, 0, 0), 0u);
  EXPECT_TRUE(recording_log().take().empty());
}

// The client's controls keep their share of it: through the frame's real layout,
// and through repeated resizes, also via sizes too small to keep proportions.
TEST_F(TemplateTest, ResizingKeepsTheListInProportion) {
  ASSERT_NE(create(), 0u);
  struct Step {
    LONG frame_cx, frame_cy;
    Rect list;
  };
  // The frame is the client and 40 pixels: the menu bar and the status line.
  const Step steps[] = {
      {368, 388, {0, 0, 368, 348}},    // half as wide: the list too
      {736, 388, {0, 0, 736, 348}},    // and back
      {736, 214, {0, 0, 736, 174}},    // client 736 x 174: half as high
      {736, 60, {0, 0, 1000, 1000}},   // too small: stands in as 1000 x 1000
      {736, 214, {0, 0, 736, 174}},    // and back without loss
      {736, 388, {0, 0, 736, 348}},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << s.frame_cx << " x " << s.frame_cy);
    WinSetWindowPos(frame, 0, 0, 0, s.frame_cx, s.frame_cy, SWP_SIZE);
    EXPECT_EQ(rect_of(list), s.list);
  }
}

TEST_F(ShellTest, AdjustControlSizeScalesEveryChildAndRounds) {
  HWND parent = make_window();
  HWND a = make_window(parent, 1), b = make_window(parent, 2);
  WinSetWindowPos(a, 0, 10, 20, 100, 50, SWP_MOVE | SWP_SIZE);
  WinSetWindowPos(b, 0, 101, 0, 99, 100, SWP_MOVE | SWP_SIZE);
  GpfAdjustControlSize(parent, MPFROM2SHORT(200, 100), MPFROM2SHORT(300, 150));
  EXPECT_EQ(rect_of(a), (Rect{15, 30, 150, 75}));
  EXPECT_EQ(rect_of(b), (Rect{152, 0, 149, 150}));  // 151.5 and 148.5 round away from zero
  WinDestroyWindow(parent);
}

}  // namespace
