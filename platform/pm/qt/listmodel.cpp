// The list box's view model over the core's item storage.
#include "listmodel.h"

#include <QSize>
#include <string>

#include "cp437.h"

namespace pm::qt {

ListModel::ListModel(std::shared_ptr<ListStorage> store, QObject *parent)
    : QAbstractListModel(parent), store_(std::move(store)), generation_(store_->generation()) {}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : announced_; }

QVariant ListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= announced_) return {};
  if (role == Qt::DisplayRole) {
    thread_local std::string bytes;
    bytes.clear();
    if (!store_->append_text(index.row(), bytes)) return {};
    return from_cp437(bytes);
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

}  // namespace pm::qt
