// The list box's view model over the core's item storage.
#include "listmodel.h"

#include <QSize>
#include <string>

#include "cp437.h"

namespace pm::qt {
namespace {

// A tab moves to the next column that is a multiple of 8, as a text viewer shows it;
// every other byte is a character of code page 437.
QString display_text(std::string_view bytes) {
  if (bytes.find('\t') == std::string_view::npos) return from_cp437(bytes);
  QString out;
  size_t start = 0;
  for (size_t tab; (tab = bytes.find('\t', start)) != std::string_view::npos; start = tab + 1) {
    out += from_cp437(bytes.substr(start, tab - start));
    out += QString(8 - out.size() % 8, QChar(' '));
  }
  return out + from_cp437(bytes.substr(start));
}

}  // namespace

ListModel::ListModel(std::shared_ptr<ListStorage> store, QObject *parent)
    : QAbstractListModel(parent), store_(std::move(store)), generation_(store_->generation()) {}

int ListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : announced_; }

QVariant ListModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= announced_) return {};
  if (role == Qt::DisplayRole) {
    thread_local std::string bytes;
    bytes.clear();
    if (!store_->append_text(index.row(), bytes)) return {};
    return display_text(bytes);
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

void ListModel::item_changed(int row) {
  if (row < 0 || row >= announced_) return;  // not shown yet: the next sync shows it
  QModelIndex changed = index(row);
  emit dataChanged(changed, changed, {Qt::DisplayRole});
}

}  // namespace pm::qt
