// The Qt widgets that stand for the core's windows: a frame (top-level window), a
// client or other window of a program's own class, the report list, a push button
// and static text. Each knows its window handle and turns Qt input into the
// messages the programs expect.
#ifndef PELORIN_PM_QT_WIDGETS_H
#define PELORIN_PM_QT_WIDGETS_H

#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QWidget>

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

class ListWidget : public QListView {
 public:
  ListWidget(HWND hwnd, QWidget *parent);

 protected:
  bool viewportEvent(QEvent *e) override;

 private:
  HWND hwnd_;
};

class ButtonWidget : public QPushButton {
 public:
  ButtonWidget(HWND hwnd, QWidget *parent);
};

// Sends WM_MOUSEMOVE for a Qt mouse move, in the window's own coordinates (y up).
void send_mouse_move(HWND hwnd, QWidget *w, QPoint pos);

}  // namespace pm::qt

#endif
