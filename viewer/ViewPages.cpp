// Module ViewPages; see ViewPages.h.
#include "ViewPages.h"

#include <algorithm>
#include <cctype>

#include "ViewStatus.h"

namespace {

constexpr unsigned char MARKER = 0xFF;
constexpr char ESC_BYTE = '\x1B';

void skip_blanks(std::string_view &s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
}

// A number of up to 9 digits at the front of s, taken off; false when there is none.
bool take_number(std::string_view &s, LONG &n) {
  skip_blanks(s);
  size_t digits = 0;
  while (digits < s.size() && std::isdigit(static_cast<unsigned char>(s[digits]))) ++digits;
  if (digits == 0 || digits > 9) return false;
  n = 0;
  for (size_t i = 0; i < digits; ++i) n = n * 10 + (s[i] - '0');
  s.remove_prefix(digits);
  skip_blanks(s);
  return true;
}

bool take(std::string_view &s, char c) {
  if (s.empty() || s.front() != c) return false;
  s.remove_prefix(1);
  return true;
}

std::string no_page(LONG page, LONG count) {
  return "There is no page " + status_grouped(page) + ": the report has " + status_grouped(count) + ".";
}

// A byte that shows on paper: not a blank or control byte, not a marker.
bool is_text(unsigned char c) { return c > 0x20 && c != MARKER; }

// Absorbs a display line, or a piece of one, onto pass.work.line while the report's
// first text has not gone by: each marker on the way is restored alone, and a printer
// sequence among them joins the setup, when the pass sends one.
void absorb_before_text(PagePass &pass, std::string_view display) {
  std::string &line = pass.work.line;
  size_t at = 0;
  for (; at < display.size() && !pass.text_seen; ++at) {
    const unsigned char c = static_cast<unsigned char>(display[at]);
    if (c == MARKER) {
      absorb(pass.piece, display.substr(at, 1));
      line += pass.piece;
      // A marker stands for a sequence or for a 0xFF byte of the report's text.
      if (pass.piece.empty() || pass.piece[0] != ESC_BYTE) pass.text_seen = true;
      else if (pass.sends_setup) pass.setup += pass.piece;
    } else if (is_text(c)) {
      pass.text_seen = true;
      break;
    } else {
      line.push_back(static_cast<char>(c));
    }
  }
  absorb(pass.piece, display.substr(at));
  line += pass.piece;
}

}  // namespace

bool pages_parse(std::string_view text, LONG page_count, std::vector<PageRange> &ranges, std::string &refusal) {
  static const char kForm[] = "Type pages such as 1-3,7: numbers and ranges, with commas between.";
  ranges.clear();
  std::string_view s = text;
  skip_blanks(s);
  if (s.empty()) {
    refusal = "Type the pages to print, such as 1-3,7.";
    return false;
  }
  std::vector<PageRange> read;
  for (;;) {
    PageRange r{};
    if (!take_number(s, r.first)) {
      refusal = kForm;
      return false;
    }
    r.last = r.first;
    if (take(s, '-')) {
      skip_blanks(s);
      if (s.empty() || s.front() == ',') r.last = page_count;
      else if (!take_number(s, r.last)) {
        refusal = kForm;
        return false;
      }
    }
    if (r.first < 1 || r.last < 1) {
      refusal = "Pages are counted from 1.";
      return false;
    }
    if (r.first > r.last) {
      refusal = "A range goes from the lower page to the higher: " + std::to_string(r.last) + "-" +
                std::to_string(r.first) + ", not " + std::to_string(r.first) + "-" + std::to_string(r.last) + ".";
      return false;
    }
    if (r.last > page_count) {
      refusal = no_page(r.first > page_count ? r.first : r.last, page_count);
      return false;
    }
    read.push_back(r);
    skip_blanks(s);
    if (s.empty()) break;
    if (!take(s, ',')) {
      refusal = kForm;
      return false;
    }
  }
  std::sort(read.begin(), read.end(), [](const PageRange &a, const PageRange &b) { return a.first < b.first; });
  for (const PageRange &r : read) {
    if (!ranges.empty() && r.first <= ranges.back().last + 1) ranges.back().last = std::max(ranges.back().last, r.last);
    else ranges.push_back(r);
  }
  return true;
}

bool pages_chosen(const PrintChoice &choice, LONG page) {
  if (choice.ranges.empty()) return true;
  for (const PageRange &r : choice.ranges)
    if (page >= r.first && page <= r.last) return true;
  return false;
}

bool copies_parse(std::string_view text, LONG &copies, std::string &refusal) {
  std::string_view s = text;
  LONG n = 0;
  if (!take_number(s, n) || !s.empty() || n < 1 || n > COPIES_MAX) {
    refusal = "Type a number of copies from 1 to " + std::to_string(COPIES_MAX) + ".";
    return false;
  }
  copies = n;
  return true;
}

void pass_begin(PagePass &pass, const PrintChoice &choice) {
  pass.choice = &choice;
  pass.work.continuing = false;
  pass.page = 1;
  pass.text_seen = pass.started = false;
  pass.setup.clear();
  // Only then: a report that is all sequences would otherwise be held whole again.
  pass.sends_setup = choice.setup_first && !pages_chosen(choice, 1);
}

PrintStep pass_item(PagePass &pass, std::string_view item, int kind, bool &chosen, std::string_view &before) {
  const LONG page = pass.choice->page_count > 0 ? std::min(pass.page, pass.choice->page_count) : pass.page;
  chosen = pages_chosen(*pass.choice, page);
  // The setup that a line's own sequences join does not go before it.
  if (!pass.work.continuing) pass.line_setup = pass.setup.size();
  const size_t setup_before = pass.line_setup;

  PrintStep step;
  if (pass.text_seen || kind == ITEM_SEPARATOR) {
    step = assemble_print_line(pass.work, item, kind);
  } else {
    // Piece by piece, as assemble_print_line does: a long line is never held twice.
    if (!pass.work.continuing) pass.work.line.clear();
    absorb_before_text(pass, item);
    pass.work.continuing = kind == ITEM_CONTINUED;
    step = pass.work.continuing ? PRINT_WAIT : PRINT_LINE;
  }
  if (step == PRINT_PAGE) ++pass.page;  // the separator ends its page

  before = {};
  if (chosen && !pass.started) {
    pass.started = true;
    if (pass.sends_setup)
      before = std::string_view(pass.setup).substr(0, setup_before);
  }
  return step;
}
