// Module ViewPages: which of the report's pages a print sends, and how often. Pages
// are the parts between separator lines, counted from 1, as the status line counts
// them; a separator belongs to the page that it ends, so the pages printed one after
// another give exactly the bytes of the whole report.
#ifndef PELORIN_VIEWER_VIEWPAGES_H
#define PELORIN_VIEWER_VIEWPAGES_H

#include <string>
#include <string_view>
#include <vector>

#include "ViewFill.h"

struct PageRange {
  LONG first, last;  // 1-based, first <= last
};

// What a print sends.
struct PrintChoice {
  std::vector<PageRange> ranges;  // in report order, apart; empty: every page
  LONG page_count = 0;            // the report's pages; what follows its last one belongs to it
  bool setup_first = true;        // the report's setup before the pages, when page 1 is not among them
  LONG copies = 1;
};

inline constexpr LONG COPIES_MAX = 999;

// Reads a page list such as "1-3,7", "4", "5-" (to the last page); blanks are allowed
// around numbers, commas and dashes. The ranges come out in report order, merged where
// they touch, whatever order the text gave. False, with what is wrong in `refusal`,
// for anything else, an empty list, or a page outside 1..page_count.
bool pages_parse(std::string_view text, LONG page_count, std::vector<PageRange> &ranges, std::string &refusal);

// True when page is one of the choice's pages.
bool pages_chosen(const PrintChoice &choice, LONG page);

// Reads a number of copies, 1 to COPIES_MAX, blanks around allowed. False with what
// is wrong in `refusal`.
bool copies_parse(std::string_view text, LONG &copies, std::string &refusal);

// One pass of a print over the items read back from the report list. Every item goes
// through it, chosen or not: each marker takes its entry from the escape store, and
// only a pass over the whole list brings the store round again.
struct PagePass {
  const PrintChoice *choice = nullptr;
  PrintWork work;
  LONG page = 1;            // of the item taken last
  bool text_seen = false;   // the report's first text has gone by
  bool started = false;     // something of this pass has been chosen
  bool sends_setup = false; // the choice asks for the setup, and page 1 is not chosen
  std::string setup;        // the sequences before the report's first text, so far
  size_t line_setup = 0;    // the size of setup when the current line began
  std::string piece;        // scratch for absorbing a line bit by bit
};

// Starts a pass at the list's first item; the pass's buffers are kept.
void pass_begin(PagePass &pass, const PrintChoice &choice);

// Takes the next item with its kind and tells what to write for it (in work.line for
// PRINT_LINE; for PRINT_WAIT work.line holds the line so far, which the caller may
// write and clear); `chosen` says whether it belongs to a chosen page. When the item is the
// first chosen one, `before` is what goes before it: the setup collected so far, when
// the choice asks for it and page 1 is not chosen; else empty.
PrintStep pass_item(PagePass &pass, std::string_view item, int kind, bool &chosen, std::string_view &before);

#endif
