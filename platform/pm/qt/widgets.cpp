// Widgets of the Qt display driver; see widgets.h.
#include "widgets.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "pm/internal/core.h"
#include "qtdriver.h"

namespace pm::qt {

void send_mouse_move(HWND hwnd, QWidget *w, QPoint pos) {
  WinSendMsg(hwnd, WM_MOUSEMOVE, MPFROM2SHORT(pos.x(), w->height() - 1 - pos.y()), nullptr);
}

FrameWidget::FrameWidget(HWND hwnd) : hwnd_(hwnd) { setAttribute(Qt::WA_DeleteOnClose, false); }

void FrameWidget::closeEvent(QCloseEvent *e) {
  // The close box asks the program; the program decides (WM_CLOSE usually quits).
  e->ignore();
  WinPostMsg(hwnd_, WM_CLOSE, nullptr, nullptr);
}

void FrameWidget::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  QtDriver::instance().frame_geometry_changed(hwnd_, this);
}

void FrameWidget::moveEvent(QMoveEvent *e) {
  QWidget::moveEvent(e);
  QtDriver::instance().frame_geometry_changed(hwnd_, this);
}

void FrameWidget::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) QtDriver::instance().frame_state_changed(hwnd_, this);
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) set_active_window(hwnd_, true);
}

ClientWidget::ClientWidget(HWND hwnd, QWidget *parent) : QWidget(parent), hwnd_(hwnd) {
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  QtDriver::instance().paint_window(hwnd_, painter);
}

void ClientWidget::mouseMoveEvent(QMouseEvent *e) { send_mouse_move(hwnd_, this, e->position().toPoint()); }

ListWidget::ListWidget(HWND hwnd, QWidget *parent) : QListView(parent), hwnd_(hwnd) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
}

bool ListWidget::viewportEvent(QEvent *e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto *me = static_cast<QMouseEvent *>(e);
      QModelIndex index = indexAt(me->position().toPoint());
      if (me->button() == Qt::LeftButton && index.isValid())
        WinSendMsg(hwnd_, LM_SELECTITEM, MPFROMLONG(index.row()), MPFROMLONG(TRUE));
      break;
    }
    case QEvent::MouseButtonDblClick: {
      auto *me = static_cast<QMouseEvent *>(e);
      if (me->button() == Qt::LeftButton && indexAt(me->position().toPoint()).isValid())
        QtDriver::instance().list_enter(hwnd_);
      break;
    }
    case QEvent::MouseMove:
      send_mouse_move(hwnd_, viewport(), static_cast<QMouseEvent *>(e)->position().toPoint());
      break;
    default:
      break;
  }
  return QListView::viewportEvent(e);
}

ButtonWidget::ButtonWidget(HWND hwnd, QWidget *parent) : QPushButton(parent) {
  connect(this, &QPushButton::clicked, this, [hwnd] { WinSendMsg(hwnd, BM_CLICK, nullptr, nullptr); });
}

}  // namespace pm::qt
