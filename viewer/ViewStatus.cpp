// Module ViewStatus; see ViewStatus.h. The separators are found by their list item
// handle (ITEM_SEPARATOR), item by item as the report grows: the item last inserted is
// looked at only once another follows it, since the reader marks a separator just
// after inserting it, and every separator has an item behind it.
#include "ViewStatus.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ViewFill.h"
#include "dos/dosstream.h"
#include "viewer/Pelorin.h"

namespace {

std::vector<LONG> separators;  // the items that are separators, in order
LONG scanned = 0;              // items looked at for separators
LONG current = 0;              // the item spoken of
HWND list_seen = 0;            // which list the counts are of (a new window starts over)

HWND report_list() { return WinWindowFromID(hwndMainWindow, ID_REPORTLIST); }

LONG item_count(HWND list) { return LONGFROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, nullptr, nullptr)); }

void scan_separators() {
  HWND list = report_list();
  if (list != list_seen) {
    separators.clear();
    scanned = current = 0;
    list_seen = list;
  }
  LONG n = item_count(list);
  LONG upto = report_arriving.load() ? n - 1 : n;  // the last item may still get its mark
  if (n < scanned) {  // items went away: count again
    separators.clear();
    scanned = 0;
  }
  // The handles of many items to a message: this runs on the window's thread, while
  // the report may grow by a hundred thousand items between two looks.
  constexpr LONG kBatch = 4096;
  ULONG handles[kBatch];
  while (scanned < upto) {
    LBOXITEMS kinds = {scanned, std::min(upto - scanned, kBatch), nullptr, 0, nullptr, handles};
    const LONG got = LONGFROMMR(WinSendMsg(list, LM_QUERYITEMS, MPFROMP(&kinds), nullptr));
    if (got <= 0) break;
    for (LONG k = 0; k < got; ++k)
      if (handles[k] == ITEM_SEPARATOR) separators.push_back(scanned + k);
    scanned += got;
  }
}

}  // namespace

std::string status_grouped(LONG n) {
  std::string digits = std::to_string(n < 0 ? -static_cast<long long>(n) : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

std::string status_text(const StatusFacts &f) {
  std::string s;
  if (f.printing.stopping) {
    s = "Cancelling printing\xE2\x80\xA6 \xC2\xB7 ";
  } else if (f.printing.pages > 0) {
    s = "Printing page " + status_grouped(f.printing.page) + " of " + status_grouped(f.printing.pages);
    if (f.printing.copies > 1)
      s += ", copy " + status_grouped(f.printing.copy) + " of " + status_grouped(f.printing.copies);
    s += "\xE2\x80\xA6 (Esc cancels) \xC2\xB7 ";
  }
  if (f.lines == 0) {
    s += f.reading ? "No lines yet" : "The report is empty";
  } else {
    s += "Page " + status_grouped(f.page) + " of " + status_grouped(f.pages) + " \xC2\xB7 Line " +
        status_grouped(f.line) + " of " + status_grouped(f.lines);
  }
  if (f.reading) s += " \xC2\xB7 reading\xE2\x80\xA6";
  s += " \xC2\xB7 ";
  if (f.queue) {
    s += "Prints to queue " + f.destination;
  } else {
    switch (DosDeviceOf(f.destination.c_str())) {
      case DOSDEV_PRINTER: s += "Prints to the default printer (" + f.destination + ")"; break;
      case DOSDEV_NUL: s += "Prints to nothing (" + f.destination + ")"; break;
      default: s += "Prints to file " + f.destination; break;
    }
  }
  s += " \xC2\xB7 ";
  switch (f.codepage) {
    case 1208: s += "UTF-8"; break;
    case 819: s += "Latin-1"; break;
    default: s += "Code page " + std::to_string(f.codepage); break;
  }
  return s;
}

LONG status_page_count() {
  scan_separators();
  LONG pages = static_cast<LONG>(separators.size()) + 1;
  HWND list = report_list();
  LONG n = item_count(list);
  // A report that ends with a form feed leaves one empty item after its last separator.
  if (!separators.empty() && !report_arriving.load() && separators.back() == n - 2 &&
      LONGFROMMR(WinSendMsg(list, LM_QUERYITEMTEXTLENGTH, MPFROMLONG(n - 1), nullptr)) == 0)
    --pages;
  return pages;
}

LONG status_page_of(LONG index) {
  scan_separators();
  return 1 + static_cast<LONG>(std::lower_bound(separators.begin(), separators.end(), index) - separators.begin());
}

LONG status_page_start(LONG page) {
  scan_separators();
  if (page < 1 || page > status_page_count()) return -1;
  return page == 1 ? 0 : separators[static_cast<size_t>(page - 2)] + 1;
}

LONG status_current_item() { return current; }

void status_moved(USHORT how) {
  HWND list = report_list();
  ULONG query = how == LN_SCROLL ? LM_QUERYTOPINDEX : LM_QUERYSELECTION;
  LONG at = LONGFROMMR(WinSendMsg(list, query, MPFROMLONG(LIT_CURSOR), nullptr));
  if (at >= 0) current = at;
  status_update();
}

void status_update() {
  HWND status = WinWindowFromID(hwndFrameMainWindow, ID_STATUSLINE);
  if (!status) return;
  HWND list = report_list();
  StatusFacts f;
  f.lines = item_count(list);
  current = std::clamp<LONG>(current, 0, std::max<LONG>(f.lines - 1, 0));
  f.line = f.lines ? current + 1 : 0;
  f.pages = status_page_count();
  f.page = std::min(status_page_of(current), f.pages);
  f.reading = report_arriving.load();
  f.printing = print_progress();
  f.queue = qflag == 1;
  f.destination = outdev;
  f.codepage = static_cast<ULONG>(LONGFROMMR(WinSendMsg(list, LM_QUERYCODEPAGE, nullptr, nullptr)));
  std::string text = status_text(f);
  char shown[512];
  if (WinQueryWindowText(status, sizeof shown, shown) >= 0 && text == shown) return;
  WinSetWindowText(status, text.c_str());
}
