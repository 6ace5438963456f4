// See text_document.h. Sizes are in the writer's device units unless they say points.
#include "text_document.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <algorithm>
#include <cmath>

namespace pdf {
namespace {

constexpr qreal kMarginPoints = 36;  // half an inch all round
constexpr qreal kLargestPoints = 10;
constexpr qreal kSmallestPoints = 5;
constexpr ULONG kLeastColumns = 80;
constexpr ULONG kMostFittedColumns = 132;  // a wide line printer's; a wider line goes on over rows
constexpr ULONG kUsualRows = 66;     // a line printer's page: 11 inches at 6 lines an inch
constexpr ULONG kMostFittedRows = 100;

QPageSize page_size(ULONG paper) {
  if (paper == PDF_PAPER_DEFAULT) paper = PdfQueryDefaultPaper();
  return QPageSize(paper == PDF_PAPER_LETTER ? QPageSize::Letter : QPageSize::A4);
}

// Splits a line into rows of at most `columns` characters (not UTF-16 units); an empty
// line is one empty row.
template <typename F>
void for_each_row(const QString &line, int columns, F draw) {
  qsizetype start = 0, count = 0;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i].isLowSurrogate()) continue;  // the rest of a character already counted
    if (count == columns) {
      draw(line.mid(start, i - start));
      start = i;
      count = 0;
    }
    ++count;
  }
  draw(line.mid(start));
}

}  // namespace

APIRET TextDocument::open(const std::string &path, const PDFDOCINFO &info) {
  if (APIRET rc = file_.create(path)) return rc;
  writer_ = std::make_unique<QPdfWriter>(&file_);
  writer_->setPageLayout(QPageLayout(page_size(info.ulPaper), QPageLayout::Portrait,
                                     QMarginsF(kMarginPoints, kMarginPoints, kMarginPoints, kMarginPoints),
                                     QPageLayout::Point));
  if (info.pszTitle) writer_->setTitle(QString::fromUtf8(info.pszTitle));
  writer_->setCreator(QCoreApplication::applicationName());
  if (!painter_.begin(writer_.get())) {
    discard();
    return file_.error() != NO_ERROR ? file_.error() : ERROR_WRITE_FAULT;
  }
  choose_font(info);
  return file_.error();
}

// The largest size up to 10 points at which the widest line (80 to 132 columns) fits
// across and the longest page (66 lines, or up to 100 when longer) fits down, but not
// below 5 points. Longer lines and pages go on over rows and sheets: one stray long
// line should not make the whole report unreadably small.
void TextDocument::choose_font(const PDFDOCINFO &info) {
  font_.setFamilies({QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
  font_.setStyleHint(QFont::TypeWriter);
  font_.setFixedPitch(true);
  font_.setKerning(false);
  font_.setPointSizeF(kLargestPoints);
  const ULONG want_columns = std::clamp(info.cColumns, kLeastColumns, kMostFittedColumns);
  const ULONG want_rows = info.cRows > kUsualRows && info.cRows <= kMostFittedRows ? info.cRows : kUsualRows;
  const qreal width = writer_->width(), height = writer_->height();

  QFontMetricsF at_largest(font_, writer_.get());
  qreal points = std::min({kLargestPoints, kLargestPoints * width / (want_columns * at_largest.horizontalAdvance('0')),
                           kLargestPoints * height / (want_rows * at_largest.height())});
  // Metrics do not scale exactly with the size: step down until it really fits.
  for (points = std::max(points, kSmallestPoints);; points -= 0.05) {
    font_.setPointSizeF(points);
    QFontMetricsF fm(font_, writer_.get());
    columns_ = std::max(1, static_cast<int>(std::floor(width / fm.horizontalAdvance('0'))));
    rows_ = std::max(1, static_cast<int>(std::floor(height / fm.height())));
    line_height_ = fm.height();
    ascent_ = fm.ascent();
    bool fits = columns_ >= static_cast<int>(want_columns) && rows_ >= static_cast<int>(want_rows);
    if (fits || points <= kSmallestPoints) break;
  }
  painter_.setFont(font_);
}

void TextDocument::new_sheet() {
  if (first_page_) {
    first_page_ = false;
  } else {
    writer_->newPage();
  }
  row_ = 0;
}

void TextDocument::draw_row(const QString &row) {
  if (row_ == rows_) new_sheet();  // a long page goes on over the next sheet
  // Rows touch: box-drawing characters fill the whole line height, so rules join.
  painter_.drawText(QPointF(0, row_ * line_height_ + ascent_), row);
  ++row_;
}

APIRET TextDocument::add_page(ULONG count, const PCSZ *lines) {
  if (!painter_.isActive()) return ERROR_INVALID_HANDLE;
  new_sheet();
  for (ULONG i = 0; i < count; ++i) {
    for_each_row(QString::fromUtf8(lines[i] ? lines[i] : ""), columns_, [this](const QString &row) { draw_row(row); });
    if (file_.error() != NO_ERROR) return file_.error();
  }
  return file_.error();
}

APIRET TextDocument::close() {
  if (!painter_.isActive()) return ERROR_INVALID_HANDLE;
  const bool ended = painter_.end();
  writer_.reset();
  if (!ended && file_.error() == NO_ERROR) {
    file_.discard();
    return ERROR_WRITE_FAULT;
  }
  return file_.commit();
}

void TextDocument::discard() {
  if (painter_.isActive()) painter_.end();
  writer_.reset();
  file_.discard();
}

}  // namespace pdf
