// ViewFill's mapping between report lines and list items: the reader side splits a
// line into items (text, separator, pieces of a long line), the print side reads the
// items back and joins them into display lines, and those into print lines, again.
#include <algorithm>

#include "ViewFill.h"
#include "errormgr/errormgr.h"
#include "viewer/Pelorin.h"

namespace {

constexpr size_t kBatchBytes = 64 * 1024;  // many items, and the longest one whole
constexpr LONG kBatchItems = 4096;

// Appends `text` as items copied into work.pieces (which the caller has reserved for
// all of them, so that no view moves), in pieces of at most ITEM_MAX bytes, each with
// a NUL: every piece but the last continued, the last of kind last_kind. A marker is
// one byte, so a cut never splits an escape sequence.
void add_copied_items(FillWork &work, std::string_view text, int last_kind) {
  for (;;) {
    const std::string_view piece = text.substr(0, ITEM_MAX);
    text.remove_prefix(piece.size());
    const size_t at = work.pieces.size();
    work.pieces.append(piece);
    work.pieces.push_back('\0');
    work.items.push_back({std::string_view(work.pieces).substr(at, piece.size()), text.empty() ? last_kind : ITEM_CONTINUED});
    if (text.empty()) return;
  }
}

// Appends `text`, which a NUL follows, as one item, or as pieces when it is longer.
void add_text_items(FillWork &work, std::string_view text) {
  if (text.size() <= static_cast<size_t>(ITEM_MAX)) {
    work.items.push_back({text, ITEM_TEXT});
    return;
  }
  add_copied_items(work, text, ITEM_TEXT);
}

// Where the part `raw` must end so that no escape sequence is cut: at the last ESC
// when the sequence behind it has not ended, else at the end.
size_t whole_sequences_end(std::string_view raw) {
  const size_t esc = raw.rfind('\x1B');
  if (esc == std::string_view::npos) return raw.size();
  for (size_t i = esc + 1; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c <= 0x20 || (c >= 'A' && c <= 'Z') || c == '@' || c == '=') return raw.size();
  }
  return esc;
}

// Squeezes a part of a line (behind what the last part left) onto work.display.
void take_part(FillWork &work, std::string_view part, bool last) {
  if (!work.in_line) {
    work.in_line = true;
    work.after_ff = false;
    work.line_length = 0;
    work.display.clear();
    work.carry.clear();
  }
  // work.raw outlives the call: work.entries point into it.
  work.raw.assign(work.carry);
  work.raw.append(part);
  const size_t cut = last ? work.raw.size() : whole_sequences_end(work.raw);
  work.entries.clear();
  squeeze(work.fragment, std::string_view(work.raw).substr(0, cut), &work.entries);
  work.carry.assign(work.raw, cut);
  work.display += work.fragment;
  work.line_length += work.fragment.size();
}

// Gives the items of work.display that are certain: all of them at the end of the
// line, else whole pieces that more text follows. Every text is copied into
// work.pieces, since work.display moves on.
void give_items(FillWork &work, bool last) {
  work.items.clear();
  work.pieces.clear();
  if (!last && work.line_length <= static_cast<size_t>(ITEM_MAX)) return;  // the separator's width is not known yet
  work.maxlen = std::max(work.maxlen, static_cast<int>(std::min(work.line_length, static_cast<size_t>(ITEM_MAX))));
  work.pieces.reserve(work.display.size() + work.display.size() / ITEM_MAX + 4);  // no move while views point in
  std::string_view display = work.display;
  size_t given = 0;
  if (!work.after_ff) {
    const size_t ff = display.find('\f');
    if (ff != std::string_view::npos) {
      add_copied_items(work, display.substr(0, ff), ITEM_TEXT);
      make_line(work.separator, work.maxlen);
      work.items.push_back({work.separator, ITEM_SEPARATOR});
      work.after_ff = true;
      given = ff + 1;
    }
  }
  std::string_view rest = display.substr(given);
  if (last) {
    add_copied_items(work, rest, ITEM_TEXT);
    work.in_line = false;
  } else if (rest.size() > static_cast<size_t>(ITEM_MAX)) {
    const size_t whole = (rest.size() - 1) / ITEM_MAX * ITEM_MAX;  // some text stays behind them
    add_copied_items(work, rest.substr(0, whole), ITEM_CONTINUED);
    given += whole;
  }
  work.display.erase(0, given);
}

}  // namespace

const std::vector<ListItem> &split_line_part(FillWork &work, std::string_view part) {
  take_part(work, part, false);
  give_items(work, false);
  return work.items;
}

const std::vector<ListItem> &split_line(FillWork &work, std::string_view line) {
  if (work.in_line) {
    take_part(work, line, true);
    give_items(work, true);
    return work.items;
  }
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
  if (kind == ITEM_SEPARATOR) return PRINT_PAGE;
  // Each piece is restored as it comes: a long line is never held twice.
  if (!work.continuing) work.line.clear();
  absorb_onto(work.line, item);
  work.continuing = kind == ITEM_CONTINUED;
  return work.continuing ? PRINT_WAIT : PRINT_LINE;
}

bool read_item(ItemReader &reader, LONG i, std::string_view &text, int &kind) {
  if (i < reader.first || i >= reader.first + reader.count) {
    reader.text.resize(kBatchBytes);
    reader.offsets.resize(kBatchItems);
    reader.handles.resize(kBatchItems);
    LBOXITEMS query = {i, kBatchItems, reader.text.data(), static_cast<ULONG>(reader.text.size()),
                       reader.offsets.data(), reader.handles.data()};
    const LONG got = LONGFROMMR(EMWinSendDlgItemMsg(reader.hwnd, ID_REPORTLIST, LM_QUERYITEMS, MPFROMP(&query),
                                                    nullptr, VIEWFILL_MODULE, __LINE__));
    reader.first = i;
    reader.count = std::max<LONG>(got, 0);
    if (reader.count == 0) {
      text = "";
      kind = ITEM_TEXT;
      return false;
    }
  }
  const LONG k = i - reader.first;
  text = reader.text.data() + reader.offsets[k];
  kind = static_cast<int>(reader.handles[k]);
  return true;
}
