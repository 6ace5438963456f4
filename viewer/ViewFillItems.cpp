// ViewFill's mapping between report lines and list items: the reader side splits a
// line into items (text, separator, pieces of a long line), the print side joins
// the items read back into display lines, and those into print lines, again.
#include <algorithm>

#include "ViewFill.h"

namespace {

// Appends `text` as items of at most ITEM_MAX bytes; every piece but the last is
// continued. A marker is one byte, so a cut never splits an escape sequence.
// `text` must be followed by a NUL; the pieces of a longer text get theirs in
// work.pieces, which split_line has reserved for all of them.
void add_text_items(FillWork &work, std::string_view text) {
  if (text.size() <= static_cast<size_t>(ITEM_MAX)) {
    work.items.push_back({text, ITEM_TEXT});
    return;
  }
  while (!text.empty()) {
    const std::string_view piece = text.substr(0, ITEM_MAX);
    text.remove_prefix(piece.size());
    const size_t at = work.pieces.size();
    work.pieces.append(piece);
    work.pieces.push_back('\0');
    work.items.push_back({std::string_view(work.pieces).substr(at, piece.size()),
                          text.empty() ? ITEM_TEXT : ITEM_CONTINUED});
  }
}

}  // namespace

const std::vector<ListItem> &split_line(FillWork &work, std::string_view line) {
  work.entries.clear();
  std::string &display = squeeze(work.display, line, &work.entries);
  // The whole display line counts, form feed and what follows it included, so a
  // line that is the longest so far widens its own separator.
  const int currlen = static_cast<int>(std::min(display.size(), static_cast<size_t>(ITEM_MAX)));
  work.maxlen = std::max(work.maxlen, currlen);

  work.items.clear();
  work.pieces.clear();
  if (display.size() > static_cast<size_t>(ITEM_MAX)) {
    work.pieces.reserve(display.size() + display.size() / ITEM_MAX + 2);  // no move while views point in
  }
  const size_t ff = display.find('\f');
  if (ff == std::string::npos) {
    add_text_items(work, display);
  } else {
    make_line(work.separator, work.maxlen);
    display[ff] = '\0';  // ends the text before the form feed
    add_text_items(work, std::string_view(display).substr(0, ff));
    work.items.push_back({work.separator, ITEM_SEPARATOR});
    add_text_items(work, std::string_view(display).substr(ff + 1));
  }
  return work.items;
}

PrintStep join_display_line(LineJoin &join, std::string_view item, int kind, std::string_view &line) {
  if (join.given) {
    join.pending.clear();
    join.given = false;
  }
  if (kind == ITEM_SEPARATOR) return PRINT_PAGE;
  if (kind == ITEM_CONTINUED) {
    join.pending.append(item);
    return PRINT_WAIT;
  }
  if (join.pending.empty()) {
    line = item;
  } else {
    join.pending.append(item);
    line = join.pending;
    join.given = true;
  }
  return PRINT_LINE;
}

PrintStep assemble_print_line(PrintWork &work, std::string_view item, int kind) {
  std::string_view display;
  const PrintStep step = join_display_line(work.join, item, kind, display);
  if (step == PRINT_LINE) absorb(work.line, display);
  return step;
}
