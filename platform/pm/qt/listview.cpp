// The list box's view; see listview.h.
#include "listview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace pm::qt {

// The vertical bar counts rows and the horizontal bar counts pixels; NoSelection keeps the view
// from selecting on its own, while paintEvent still highlights rows that the selection model
// marks.
ListView::ListView(QWidget *parent) : QAbstractItemView(parent) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
}

// The model's size hint is one row: as high as a line, as wide as the longest item.
int ListView::row_height() const {
  // Row 0's size hint stands for every row, since the model gives all rows one hint; with no rows
  // the font height is used, at least 1, so later divisions by the height never divide by zero.
  if (rows() > 0) {
    const int h = model()->data(model()->index(0, 0), Qt::SizeHintRole).toSize().height();
    if (h > 0) return h;
  }
  return std::max(1, fontMetrics().height());
}

int ListView::rows() const { return model() ? model()->rowCount() : 0; }
// With ScrollPerItem and the range set in updateGeometries, the vertical bar's value is the index
// of the first visible row.
int ListView::top_row() const { return verticalScrollBar()->value(); }
// At least 1, so a viewport lower than a row still pages by one row; a 100-pixel viewport with
// 12-pixel rows holds 8.
int ListView::page_rows() const { return std::max(1, viewport()->height() / row_height()); }
int ListView::horizontalOffset() const { return horizontalScrollBar()->value(); }
// Top row 5 with 12-pixel rows gives an offset of 60 pixels.
int ListView::verticalOffset() const { return top_row() * row_height(); }

// The rectangle spans the whole scrollable width from the left edge of the content, and its y is
// negative for rows above the top row.
QRect ListView::visualRect(const QModelIndex &index) const {
  if (!index.isValid() || index.model() != model()) return {};
  const int h = row_height();
  return QRect(-horizontalOffset(), (index.row() - top_row()) * h,
               horizontalScrollBar()->maximum() + viewport()->width(), h);
}

// Only rows from the top row to one page below it count; a range wholly out of sight adds nothing.
QRegion ListView::visualRegionForSelection(const QItemSelection &selection) const {
  QRegion region;
  const int first = top_row(), last = top_row() + page_rows();
  for (const QItemSelectionRange &range : selection) {
    const int from = std::max(range.top(), first), to = std::min(range.bottom(), last);
    if (from <= to)
      region += visualRect(model()->index(from, 0)).united(visualRect(model()->index(to, 0)));
  }
  return region;
}

// With top row 5 and 12-pixel rows, y = 30 gives row 7; a point below the last row gives an
// invalid index.
QModelIndex ListView::indexAt(const QPoint &point) const {
  if (!model() || point.y() < 0) return {};
  const int row = top_row() + point.y() / row_height();
  return row < rows() ? model()->index(row, 0) : QModelIndex();
}

// The bar clamps each value to its range, so PositionAtBottom for row 2 with an 8-row page asks
// for -5 and lands on 0; EnsureVisible moves only when the row lies outside the page.
void ListView::scrollTo(const QModelIndex &index, ScrollHint hint) {
  if (!index.isValid()) return;
  const int row = index.row(), top = top_row(), page = page_rows();
  QScrollBar *bar = verticalScrollBar();
  switch (hint) {
    case PositionAtTop: bar->setValue(row); break;
    case PositionAtBottom: bar->setValue(row - page + 1); break;
    case PositionAtCenter: bar->setValue(row - page / 2); break;
    case EnsureVisible:
      if (row < top) bar->setValue(row);
      else if (row >= top + page) bar->setValue(row - page + 1);
      break;
  }
}

// Without a current index the move starts from the top row; Left and Right keep the row. The
// result is clamped, so PageDown from row 95 of 100 with an 8-row page gives 99.
QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  if (rows() == 0) return {};
  const int current = currentIndex().isValid() ? currentIndex().row() : top_row();
  int row = current;
  switch (action) {
    case MoveUp: case MovePrevious: row = current - 1; break;
    case MoveDown: case MoveNext: row = current + 1; break;
    case MovePageUp: row = current - page_rows(); break;
    case MovePageDown: row = current + page_rows(); break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows() - 1; break;
    case MoveLeft: case MoveRight: break;
  }
  return model()->index(std::clamp(row, 0, rows() - 1), 0);
}

// 100 rows with an 8-row page give a vertical range of 0 to 92, so the last page ends on the final
// row; the horizontal range is the longest item's width less the viewport's width.
void ListView::updateGeometries() {
  const int page = page_rows();
  QScrollBar *down = verticalScrollBar();
  down->setRange(0, std::max(0, rows() - page));
  down->setPageStep(page);
  down->setSingleStep(1);
  const int width = rows() > 0 ? model()->data(model()->index(0, 0), Qt::SizeHintRole).toSize().width() : 0;
  QScrollBar *across = horizontalScrollBar();
  across->setRange(0, std::max(0, width - viewport()->width()));
  across->setPageStep(viewport()->width());
  across->setSingleStep(std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('0'))));
  QAbstractItemView::updateGeometries();
}

// The viewport is not shifted pixel by pixel: paintEvent reads both offsets from the bars, so a
// full repaint is enough.
void ListView::scrollContentsBy(int, int) { viewport()->update(); }

// New rows can lengthen the vertical range and widen the longest item, so the ranges are set again
// before the repaint.
void ListView::rowsInserted(const QModelIndex &parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  updateGeometries();
  // Only rows that land on the screen need painting.
  if (start <= top_row() + page_rows()) viewport()->update();
}

void ListView::dataChanged(const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
  updateGeometries();  // a new text may be the longest
  QAbstractItemView::dataChanged(from, to, roles);
}

// Only rows that meet the dirty area are drawn: an area whose top is at 24 pixels, with 12-pixel
// rows and top row 10, starts at row 12.
void ListView::paintEvent(QPaintEvent *e) {
  if (rows() == 0) return;
  QPainter painter(viewport());
  const QRect area = e->rect();
  const int h = row_height();
  const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
  const int first = top_row() + std::max(0, area.top()) / h;
  const int last = std::min(rows() - 1, top_row() + area.bottom() / h);
  const int ascent = fontMetrics().ascent();
  // Rows are drawn from the first column in sight: every character of the font has
  // one width, so a long row costs only what shows of it.
  const qreal column = std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')));
  // With an offset of 150, a margin of 3 and 7-pixel characters, skip is 21 and x is 0; shown adds
  // 2 for the characters cut at either edge.
  const int skip = std::max(0, static_cast<int>((horizontalOffset() - margin) / column));
  const int shown = static_cast<int>(viewport()->width() / column) + 2;
  const qreal x = margin - horizontalOffset() + skip * column;
  const QPalette &pal = palette();
  const QModelIndex cursor = currentIndex();
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = model()->index(row, 0);
    const QRect line(0, (row - top_row()) * h, viewport()->width(), h);
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    if (selected) painter.fillRect(line, pal.brush(QPalette::Highlight));
    painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QPointF(x, line.top() + ascent), model()->data(index, Qt::DisplayRole).toString().mid(skip, shown));
    // The focus frame goes on the current row only while the view has focus, over the highlight
    // when that row is selected.
    if (index == cursor && hasFocus()) {
      QStyleOptionFocusRect focus;
      focus.initFrom(this);
      focus.rect = line;
      focus.backgroundColor = pal.color(selected ? QPalette::Highlight : QPalette::Base);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
  }
}

}  // namespace pm::qt
