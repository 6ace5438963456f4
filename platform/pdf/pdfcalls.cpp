// The PDF calls: open documents in a table of their own, so that a stale or foreign
// handle is refused instead of followed, and so that a process that ends while a
// document is being written leaves no temporary file behind.
#include <unistd.h>

#include <QGuiApplication>
#include <map>
#include <memory>
#include <mutex>

#include "pdf/pmpdf.h"
#include "text_document.h"

namespace {

struct OpenDocument {
  std::shared_ptr<pdf::TextDocument> doc;
  std::string temporary;  // the file it is written to until it is closed
};

std::mutex g_lock;  // guards the table, not the documents: each has one user at a time
std::map<HPDF, OpenDocument> g_documents;
HPDF g_last = 0;

std::shared_ptr<pdf::TextDocument> document(HPDF hpdf) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_documents.find(hpdf);
  return it == g_documents.end() ? nullptr : it->second.doc;
}

std::shared_ptr<pdf::TextDocument> take_document(HPDF hpdf) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_documents.find(hpdf);
  if (it == g_documents.end()) return nullptr;
  auto doc = std::move(it->second.doc);
  g_documents.erase(it);
  return doc;
}

// The process ends (the user closed the program while a document was being written):
// the documents' threads end with it, so their temporary files are removed here. Only
// the names are touched, not the documents, whose threads may be inside them.
void remove_unfinished(ULONG) {
  std::lock_guard<std::mutex> g(g_lock);
  for (const auto &[hpdf, open] : g_documents) ::unlink(open.temporary.c_str());
}

}  // namespace

extern "C" {

APIRET APIENTRY PdfOpenDocument(PCSZ pszFileName, const PDFDOCINFO *pInfo, PHPDF phpdf) {
  if (!phpdf) return ERROR_INVALID_PARAMETER;
  *phpdf = 0;
  if (!pszFileName || !*pszFileName || !pInfo || pInfo->cb < sizeof(PDFDOCINFO) || pInfo->ulPaper > PDF_PAPER_LETTER)
    return ERROR_INVALID_PARAMETER;
  // Fonts and their metrics need Qt's application, which the display driver makes.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return ERROR_INVALID_FUNCTION;
  auto doc = std::make_shared<pdf::TextDocument>();
  if (APIRET rc = doc->open(pszFileName, *pInfo)) return rc;
  DosExitList(EXLST_ADD, remove_unfinished);
  std::lock_guard<std::mutex> g(g_lock);
  do {
    ++g_last;
  } while (g_last == 0 || g_documents.count(g_last));
  std::string temporary = doc->temporary_path();
  g_documents.emplace(g_last, OpenDocument{std::move(doc), std::move(temporary)});
  *phpdf = g_last;
  return NO_ERROR;
}

APIRET APIENTRY PdfAddPage(HPDF hpdf, ULONG cLines, const PCSZ *apszLines) {
  auto doc = document(hpdf);
  if (!doc) return ERROR_INVALID_HANDLE;
  if (cLines > 0 && !apszLines) return ERROR_INVALID_PARAMETER;
  return doc->add_page(cLines, apszLines);
}

APIRET APIENTRY PdfCloseDocument(HPDF hpdf) {
  auto doc = take_document(hpdf);
  return doc ? doc->close() : ERROR_INVALID_HANDLE;
}

APIRET APIENTRY PdfDiscardDocument(HPDF hpdf) {
  auto doc = take_document(hpdf);
  if (!doc) return ERROR_INVALID_HANDLE;
  doc->discard();
  return NO_ERROR;
}

}  // extern "C"
