// Widgets of the Qt display driver; see widgets.h.
#include "widgets.h"

#include <QCloseEvent>
#include <QItemSelection>
#include <QScrollBar>
#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

#include "look.h"
#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/listbox.h"
#include "qtdriver.h"

namespace pm::qt {

// Qt counts y downward from the widget's top, while the window expects y upward from its bottom,
// so y is flipped and x passes unchanged. With height 100, Qt's top row y=0 becomes 99 and its
// bottom row y=99 becomes 0.
void send_mouse_move(HWND hwnd, QWidget *w, QPoint pos) {
  WinSendMsg(hwnd, WM_MOUSEMOVE, MPFROM2SHORT(pos.x(), w->height() - 1 - pos.y()), nullptr);
}

// Closing never deletes the widget, so the driver's peer entry for this handle keeps a live widget
// after the close box is pressed.
FrameWidget::FrameWidget(HWND hwnd) : hwnd_(hwnd) { setAttribute(Qt::WA_DeleteOnClose, false); }

void FrameWidget::closeEvent(QCloseEvent *e) {
  // The close box asks the program; the program decides (WM_CLOSE usually quits).
  e->ignore();
  // The message is posted, not sent, so the window procedure runs later from the program's queue
  // rather than inside Qt's close event.
  WinPostMsg(hwnd_, WM_CLOSE, nullptr, nullptr);
}

void FrameWidget::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  // Runs after Qt has applied the new size, so the driver reads the widget's final geometry;
  // moveEvent below does the same for position.
  QtDriver::instance().frame_geometry_changed(hwnd_, this);
}

void FrameWidget::moveEvent(QMoveEvent *e) {
  QWidget::moveEvent(e);
  QtDriver::instance().frame_geometry_changed(hwnd_, this);
}

void FrameWidget::changeEvent(QEvent *e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) QtDriver::instance().frame_state_changed(hwnd_, this);
  // Only a gain of activation is reported; losing it sends nothing from here.
  if (e->type() == QEvent::ActivationChange && isActiveWindow()) set_active_window(hwnd_, true);
}

ClientWidget::ClientWidget(HWND hwnd, QWidget *parent) : QWidget(parent), hwnd_(hwnd) {
  setMouseTracking(true);
  // Qt does not erase the background before paintEvent, so WM_PAINT has to cover the whole invalid
  // area or old pixels stay on screen.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientWidget::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  // The painter lives only for this call, so the driver can use it only while the WM_PAINT it
  // sends is being handled.
  QtDriver::instance().paint_window(hwnd_, painter);
}

// Mouse tracking is on, so moves arrive with no button held as well.
void ClientWidget::mouseMoveEvent(QMouseEvent *e) { send_mouse_move(hwnd_, this, e->position().toPoint()); }

ListWidget::ListWidget(HWND hwnd, QWidget *parent) : ListView(parent), hwnd_(hwnd) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // An item view gets its mouse events through the viewport, so tracking has to be set there too.
  viewport()->setMouseTracking(true);
}

namespace {

// Only Shift and Ctrl are mapped; Alt is dropped.
USHORT kc_modifiers(Qt::KeyboardModifiers m) {
  return ((m & Qt::ShiftModifier) ? KC_SHIFT : 0) | ((m & Qt::ControlModifier) ? KC_CTRL : 0);
}

// The number of UTF-8 bytes of the first `chars` UTF-16 units of text.
size_t utf8_offset(const QString &text, qsizetype chars) { return static_cast<size_t>(text.left(chars).toUtf8().size()); }
// The byte count is clamped to the text's length first. For "aé" (3 bytes), a byte offset of 3
// gives 2 UTF-16 units.
qsizetype utf16_offset(const std::string &text, size_t bytes) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(bytes, text.size()))).size();
}

}  // namespace

// The core's ranges are inclusive row pairs. A range that starts at or past the row count is
// skipped, and an end past it is clamped: with 5 rows, (3, 9) selects rows 3 and 4. ClearAndSelect
// replaces what Qt held before.
void ListWidget::show_selection() {
  ListBoxView v = listbox_view(hwnd_);
  int rows = model()->rowCount();
  QItemSelection sel;
  for (auto [first, last] : v.selected)
    if (first < rows) sel.select(model()->index(first, 0), model()->index(std::min(last, rows - 1), 0));
  selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves Qt's current index without touching the selection just set.
  if (v.cursor < rows) selectionModel()->setCurrentIndex(model()->index(v.cursor, 0), QItemSelectionModel::NoUpdate);
}

void ListWidget::show_cursor() {
  // The index is invalid when the cursor lies outside the rows, for example in an empty list, and
  // then nothing scrolls.
  QModelIndex cur = model()->index(listbox_view(hwnd_).cursor, 0);
  if (cur.isValid()) scrollTo(cur, QAbstractItemView::EnsureVisible);
}

void ListWidget::show_top() {
  QModelIndex top = model()->index(listbox_view(hwnd_).top, 0);
  if (!top.isValid()) return;
  scrollTo(top, QAbstractItemView::PositionAtTop);
  // Near the end the view stops short of the asked row: the core keeps what shows.
  QModelIndex shown = indexAt(QPoint(0, 0));
  if (shown.isValid()) listbox_scrolled(hwnd_, shown.row());
}

bool ListWidget::viewportEvent(QEvent *e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto *me = static_cast<QMouseEvent *>(e);
      QModelIndex index = indexAt(me->position().toPoint());
      // A left press on a row is handed to the core and consumed, so Qt's selection model never
      // changes the selection on its own. A press on empty space falls through to the view.
      if (me->button() == Qt::LeftButton && index.isValid()) {
        setFocus(Qt::MouseFocusReason);
        dragged_to_ = index.row();
        listbox_clicked(hwnd_, index.row(), kc_modifiers(me->modifiers()), false);
        return true;
      }
      break;
    }
    case QEvent::MouseButtonRelease:
      // Releasing ends the drag; later moves report no rows until another press on a row.
      dragged_to_ = -1;
      break;
    case QEvent::MouseButtonDblClick: {
      auto *me = static_cast<QMouseEvent *>(e);
      if (me->button() == Qt::LeftButton && indexAt(me->position().toPoint()).isValid())
        QtDriver::instance().list_enter(hwnd_);
      // Double clicks are always consumed, whatever the button or place, so the view's own
      // double-click handling never runs.
      return true;
    }
    case QEvent::MouseMove: {
      auto *me = static_cast<QMouseEvent *>(e);
      send_mouse_move(hwnd_, viewport(), me->position().toPoint());
      // A drag is followed only while the left button is down and the press began on a row. A row
      // is reported only when it differs from the last one reached, so moving within one row sends
      // nothing.
      if ((me->buttons() & Qt::LeftButton) && dragged_to_ >= 0) {
        QModelIndex index = indexAt(me->position().toPoint());
        if (index.isValid() && index.row() != dragged_to_) {
          dragged_to_ = index.row();
          listbox_clicked(hwnd_, index.row(), 0, true);
        }
        // Consumed even when the row did not change, so the view's own drag handling never runs.
        return true;
      }
      break;
    }
    default:
      break;
  }
  return ListView::viewportEvent(e);
}

void ListWidget::keyPressEvent(QKeyEvent *e) {
  auto p = char_params(*e);
  // Keys that give no WM_CHAR parameters fall through to be ignored.
  if (p) {
    switch (p->vkey) {
      case VK_LEFT:
      case VK_RIGHT:
        // Left and Right only move the horizontal scroll bar one step; the core never hears of
        // them.
        horizontalScrollBar()->triggerAction(p->vkey == VK_LEFT ? QAbstractSlider::SliderSingleStepSub
                                                                : QAbstractSlider::SliderSingleStepAdd);
        return;
      case VK_UP:
      case VK_DOWN:
      case VK_PAGEUP:
      case VK_PAGEDOWN:
      case VK_HOME:
      case VK_END:
      case VK_SPACE:
        // The moving keys and Space go to the core's list box as WM_CHAR. The view changes only
        // when the core reports new selection or cursor state.
        WinSendMsg(hwnd_, WM_CHAR, p->mp1, p->mp2);
        return;
      default:
        break;
    }
    USHORT chr = SHORT1FROMMP(p->mp2);
    if ((e->modifiers() & Qt::ControlModifier) && (chr == 'a' || chr == 'A' || chr == '/' || chr == '\\')) {
      WinSendMsg(hwnd_, WM_CHAR, p->mp1, p->mp2);
      return;
    }
  }
  e->ignore();  // not a key of the list's: Qt's own typing search would move the cursor behind the core's back
}

void ListWidget::wheelEvent(QWheelEvent *e) {
  if (!(e->modifiers() & Qt::ControlModifier)) {
    ListView::wheelEvent(e);
    return;
  }
  // A wheel notch is 120 units and the division truncates. 240 gives two '+' steps, -360 gives
  // three '-' steps, and a fine delta of 60 gives none, though the event is still accepted.
  int steps = e->angleDelta().y() / 120;
  char key = steps > 0 ? '+' : '-';
  for (int i = 0; i < std::abs(steps); ++i)
    QtDriver::instance().accelerator(this, MPFROMSH2CH(KC_CHAR | KC_CTRL, 1, 0), MPFROM2SHORT(key, 0));
  e->accept();
}

void ListWidget::resizeEvent(QResizeEvent *e) {
  ListView::resizeEvent(e);
  // The row count that fits changes with the height, so it is reported on each resize.
  report_page();
}

void ListWidget::report_page() {
  // The taller of the first row's hint and the font height is used. A 200-pixel viewport with
  // 18-pixel rows gives a page of 11; a viewport shorter than one row still gives 1, and max(row,
  // 1) keeps the division from being by zero.
  int row = std::max(sizeHintForRow(0), fontMetrics().height());
  listbox_set_page(hwnd_, std::max(1, viewport()->height() / std::max(row, 1)));
}

void ListWidget::scrollContentsBy(int dx, int dy) {
  ListView::scrollContentsBy(dx, dy);
  // Only vertical scrolling changes the top row.
  if (dy == 0) return;
  QModelIndex top = indexAt(QPoint(0, 0));
  // The core's top index follows scrolling done through the scroll bar or the wheel.
  if (top.isValid()) listbox_scrolled(hwnd_, top.row());
}

ButtonWidget::ButtonWidget(HWND hwnd, QWidget *parent) : QPushButton(parent) {
  // The handle is captured by value, so the lambda does not depend on the widget's members.
  connect(this, &QPushButton::clicked, this, [hwnd] { WinSendMsg(hwnd, BM_CLICK, nullptr, nullptr); });
}

EntryWidget::EntryWidget(HWND hwnd, QWidget *parent) : QLineEdit(parent), hwnd_(hwnd) {
  // textEdited fires only for the user's edits. The cursor and selection signals also fire when
  // show_state writes the core's state, which is why report checks showing_.
  connect(this, &QLineEdit::textEdited, this, [this] { report(); });
  connect(this, &QLineEdit::cursorPositionChanged, this, [this] { report(); });
  connect(this, &QLineEdit::selectionChanged, this, [this] { report(); });
}

void EntryWidget::report() {
  // This stops show_state's own changes from being reported back to the core as edits.
  if (showing_) return;
  QString t = text();
  qsizetype cursor = cursorPosition(), anchor = cursor;
  // The anchor is the end of the selection that the cursor is not on. For a selection from 2 to 5
  // with the cursor at 5 the anchor is 2; with the cursor at 2 it is 5.
  if (hasSelectedText()) anchor = selectionStart() == cursor ? selectionEnd() : selectionStart();
  // Text and offsets go to the core in UTF-8 bytes, so the cursor and anchor are converted from
  // UTF-16 units.
  entryfield_edited(hwnd_, t.toUtf8().toStdString(), utf8_offset(t, cursor), utf8_offset(t, anchor));
}

void EntryWidget::show_state() {
  EntryFieldView v = entryfield_view(hwnd_);
  showing_ = true;
  QString t = QString::fromUtf8(v.text.data(), static_cast<qsizetype>(v.text.size()));
  // An equal text is not set again.
  if (text() != t) setText(t);
  // A limit of 0 becomes 1.
  setMaxLength(static_cast<int>(std::max<size_t>(v.limit, 1)));
  qsizetype cursor = utf16_offset(v.text, v.cursor), anchor = utf16_offset(v.text, v.anchor);
  if (cursor == anchor) setCursorPosition(static_cast<int>(cursor));
  else setSelection(static_cast<int>(anchor), static_cast<int>(cursor - anchor));
  // Read-only follows the window's ES_READONLY style each time the state is shown.
  setReadOnly(WinQueryWindowULong(hwnd_, QWL_STYLE) & ES_READONLY);
  showing_ = false;
}

}  // namespace pm::qt
