// ViewFill's mapping between report lines and list items: the reader side splits a
// line into items (text, separator, pieces of a long line), the print side joins
// the items read back into print lines again.
#include <algorithm>

#include "ViewFill.h"

namespace {

// Appends `text` as items of at most ITEM_MAX bytes; every piece but the last is
// continued. A marker is one byte, so a cut never splits an escape sequence.
void add_text_items(std::vector<ListItem> &items, std::string_view text) {
  while (text.size() > static_cast<size_t>(ITEM_MAX)) {
    items.push_back({text.substr(0, ITEM_MAX), ITEM_CONTINUED});
    text.remove_prefix(ITEM_MAX);
  }
  items.push_back({text, ITEM_TEXT});
}

}  // namespace

const std::vector<ListItem> &split_line(FillWork &work, std::string_view line) {
  const std::string_view display = squeeze(work.display, line);
  // The whole display line counts, form feed and what follows it included, so a
  // line that is the longest so far widens its own separator.
  const int currlen = static_cast<int>(std::min(display.size(), static_cast<size_t>(ITEM_MAX)));
  work.maxlen = std::max(work.maxlen, currlen);

  work.items.clear();
  const size_t ff = display.find('\f');
  if (ff == std::string_view::npos) {
    add_text_items(work.items, display);
  } else {
    make_line(work.separator, work.maxlen);
    add_text_items(work.items, display.substr(0, ff));
    work.items.push_back({work.separator, ITEM_SEPARATOR});
    add_text_items(work.items, display.substr(ff + 1));
  }
  return work.items;
}

PrintStep assemble_print_line(PrintWork &work, std::string_view item, int kind) {
  if (kind == ITEM_SEPARATOR) return PRINT_PAGE;
  if (kind == ITEM_CONTINUED) {
    work.pending.append(item);
    return PRINT_WAIT;
  }
  if (work.pending.empty()) {
    absorb(work.line, item);
  } else {
    work.pending.append(item);
    absorb(work.line, work.pending);
    work.pending.clear();
  }
  return PRINT_LINE;
}
