// A PDF document of text pages, drawn with Qt's PDF writer onto a ReplacingFile.
#ifndef PELORIN_PDF_TEXT_DOCUMENT_H
#define PELORIN_PDF_TEXT_DOCUMENT_H

#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <memory>
#include <string>

#include "pdf/pmpdf.h"
#include "replacing_file.h"

namespace pdf {

class TextDocument {
 public:
  APIRET open(const std::string &path, const PDFDOCINFO &info);
  APIRET add_page(ULONG count, const PCSZ *lines);
  APIRET close();
  // The object may simply be destroyed instead: that discards too.
  void discard();
  // Where the document is written until it is closed.
  const std::string &temporary_path() const { return file_.temporary_path(); }

 private:
  void choose_font(const PDFDOCINFO &info);
  void new_sheet();
  void draw_row(const QString &row);

  ReplacingFile file_;
  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QFont font_;
  qreal line_height_ = 0, ascent_ = 0;
  int columns_ = 80, rows_ = 66;  // what fits on a sheet
  int row_ = 0;                   // the next row on the current sheet
  bool first_page_ = true;        // the sheet that QPainter began is still unused
};

}  // namespace pdf

#endif
