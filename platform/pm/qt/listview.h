// The list box's view underneath its input handling (widgets.h): draws only the rows
// on the screen, straight from the list model, each row one line of the list's font,
// with the selection and the cursor that the selection model holds. Nothing in it
// grows with the number of rows, so a list of tens of millions of rows costs what a
// short one costs to show, to extend while it is read in, and to scroll. The vertical
// scroll bar counts rows (its value is the top row), the horizontal one pixels.
#ifndef PELORIN_PM_QT_LISTVIEW_H
#define PELORIN_PM_QT_LISTVIEW_H

#include <QAbstractItemView>

namespace pm::qt {

class ListView : public QAbstractItemView {
 public:
  explicit ListView(QWidget *parent);

  QRect visualRect(const QModelIndex &index) const override;
  void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint &point) const override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex &) const override { return false; }
  void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
  QRegion visualRegionForSelection(const QItemSelection &selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex &parent, int start, int end) override;
  void dataChanged(const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) override;
  void paintEvent(QPaintEvent *e) override;

 private:
  int row_height() const;
  int rows() const;
  int top_row() const;
  int page_rows() const;  // whole rows that fit the viewport, at least 1
};

}  // namespace pm::qt

#endif
