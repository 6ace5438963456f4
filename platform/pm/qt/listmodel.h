// The list box's view model: reads the core's item storage (no copy of the items) and
// learns of new items at a steady frame rate, announcing each batch in one insert.
#ifndef PELORIN_PM_QT_LISTMODEL_H
#define PELORIN_PM_QT_LISTMODEL_H

#include <QAbstractListModel>
#include <QFont>
#include <memory>

#include "pm/internal/liststorage.h"

namespace pm::qt {

class ListModel : public QAbstractListModel {
 public:
  // The items of list box hwnd, kept in store.
  ListModel(HWND hwnd, std::shared_ptr<ListStorage> store, QObject *parent = nullptr);

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;

  // Brings the view up to the storage: new items, or a reset when rows moved or went
  // away. Returns true when something changed.
  bool sync();
  void reset();
  // Item row's text was replaced: the view repaints it and widens to it if need be.
  void item_changed(int row);
  // The list's code page or markers changed: every row shows anew.
  void look_changed();
  // The list's font: width of a character and height of a line, in pixels.
  void set_metrics(int char_width, int line_height) {
    char_width_ = char_width;
    line_height_ = line_height;
  }

 private:
  HWND hwnd_;
  std::shared_ptr<ListStorage> store_;
  int announced_ = 0;
  uint64_t generation_ = 0;
  int char_width_ = 7;
  int line_height_ = 12;
};

}  // namespace pm::qt

#endif
