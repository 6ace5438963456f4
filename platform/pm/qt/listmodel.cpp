// The list box's view model over the core's item storage.
#include "listmodel.h"

#include <QSize>
#include <string>

#include "displaytext.h"

namespace pm::qt {

ListModel::ListModel(HWND hwnd, std::shared_ptr<ListStorage> store, QObject *parent)
    : QAbstractListModel(parent), hwnd_(hwnd), store_(std::move(store)), generation_(store_->generation()) {}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : announced_; }

QVariant ListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= announced_) return {};
  if (role == Qt::DisplayRole) {
    thread_local std::string bytes;
    bytes.clear();
    if (!store_->append_text(index.row(), bytes)) return {};
    return list_item_text(hwnd_, index.row(), bytes);
  }
  if (role == Qt::SizeHintRole) {
    // Uniform rows: the width of the longest item, so the horizontal scroll range
    // reaches the end of every line.
    return QSize(static_cast<int>(store_->longest() + 1) * char_width_, line_height_);
  }
  return {};
}

bool ListModel::sync() {
  if (store_->generation() != generation_) {
    reset();
    return true;
  }
  int count = store_->count();
  if (count <= announced_) return false;
  beginInsertRows(QModelIndex(), announced_, count - 1);
  announced_ = count;
  endInsertRows();
  return true;
}

void ListModel::reset() {
  beginResetModel();
  generation_ = store_->generation();
  announced_ = store_->count();
  endResetModel();
}

void ListModel::look_changed() {
  if (announced_ > 0) emit dataChanged(index(0), index(announced_ - 1), {Qt::DisplayRole});
}

void ListModel::item_changed(int row) {
  if (row < 0 || row >= announced_) return;  // not shown yet: the next sync shows it
  QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

}  // namespace pm::qt
