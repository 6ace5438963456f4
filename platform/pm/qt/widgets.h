// The Qt widgets that stand for the core's windows: a frame (top-level window), a
// client or other window of a program's own class, the report list, a push button
// and static text. Each knows its window handle and turns Qt input into the
// messages the programs expect.
#ifndef PELORIN_PM_QT_WIDGETS_H
#define PELORIN_PM_QT_WIDGETS_H

#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "listview.h"
#include "pm/pmwin.h"

namespace pm::qt {

class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(HWND hwnd);
  HWND hwnd() const { return hwnd_; }

 protected:
  void closeEvent(QCloseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void moveEvent(QMoveEvent *e) override;
  void changeEvent(QEvent *e) override;

 private:
  HWND hwnd_;
};

// A window of a program's own class: painted by its window procedure (WM_PAINT).
class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget *parent);

 protected:
  void paintEvent(QPaintEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;

 private:
  HWND hwnd_;
};

// The list box. Clicks and the moving keys go to the core's list box, which keeps the
// selection and the cursor; the view shows what it keeps. Left and Right scroll
// sideways; Ctrl with the wheel zooms as Ctrl with plus or minus does.
class ListWidget : public ListView {
 public:
  ListWidget(HWND hwnd, QWidget *parent);
  void show_selection();
  void show_cursor();  // scrolls the cursor's row into view
  void show_top();     // scrolls the top index to the top

 protected:
  bool viewportEvent(QEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;
  void wheelEvent(QWheelEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void report_page();
  HWND hwnd_;
  LONG dragged_to_ = -1;  // the row a drag with the button down reached last
};

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(HWND hwnd, QWidget *parent);
};

// A check box or radio button: the core keeps the check state. A click asks the
// core (BM_CLICK), which changes the state or not and tells the display.
template <typename Base>
class CheckWidget : public Base {
 public:
  CheckWidget(HWND hwnd, QWidget *parent) : Base(parent) {
    Base::setAutoExclusive(false);
    QObject::connect(this, &QAbstractButton::clicked, this, [hwnd] { WinSendMsg(hwnd, BM_CLICK, nullptr, nullptr); });
  }

 protected:
  void nextCheckState() override {}
};

// An entry field: Qt edits the text; the core hears of every change.
class EntryWidget : public QLineEdit {
 public:
  EntryWidget(HWND hwnd, QWidget *parent);
  // Shows the core's text, cursor and selection.
  void show_state();

 private:
  void report();
  HWND hwnd_;
  bool showing_ = false;
};

// Sends WM_MOUSEMOVE for a Qt mouse move, in the window's own coordinates (y up).
void send_mouse_move(HWND hwnd, QWidget *w, QPoint pos);

}  // namespace pm::qt

#endif
