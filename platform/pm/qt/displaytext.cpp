// Display texts; see displaytext.h.
#include "displaytext.h"

#include "pm/internal/codepage.h"

namespace pm::qt {
namespace {

constexpr char kMarker = '\xFF';
constexpr char16_t kEscapeSymbol = 0x241B;  // ␛

// How control bytes show: in a list item as the graphic characters of code page 437,
// a tab padding to the next eighth column (Item); in a sequence shown for a marker
// as graphics too (Sequence); in a window text as themselves, so that a menu item's
// tab still sets off its key (Window).
enum class Controls { Item, Sequence, Window };

void append_decoded(QString &out, std::string_view bytes, ULONG cp, Controls controls) {
  while (!bytes.empty()) {
    if (controls == Controls::Item && bytes[0] == '\t') {
      out += QString(8 - out.size() % 8, QChar(' '));
      bytes.remove_prefix(1);
      continue;
    }
    char32_t c;
    bytes.remove_prefix(decode_char(cp, bytes, &c));
    if ((c < 0x20 || c == 0x7F) && controls != Controls::Window) c = cp437_char(static_cast<uint8_t>(c));
    if (c > 0xFFFF) out += QString::fromUcs4(&c, 1);
    else out += QChar(static_cast<char16_t>(c));
  }
}

}  // namespace

QString window_text(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  append_decoded(out, bytes, 1208, Controls::Window);
  return out;
}

QString item_text(std::string_view bytes, const ListBoxLook &look, const std::vector<std::string> &marker_texts) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  if (look.markers == LMK_TEXT) {
    append_decoded(out, bytes, look.codepage, Controls::Item);
    return out;
  }
  size_t next_text = 0;
  for (size_t at; (at = bytes.find(kMarker)) != std::string_view::npos; bytes.remove_prefix(at + 1)) {
    append_decoded(out, bytes.substr(0, at), look.codepage, Controls::Item);
    if (look.markers != LMK_SHOWN) continue;
    std::string_view stands_for = next_text < marker_texts.size() ? std::string_view(marker_texts[next_text++]) : "";
    // An escape sequence shows as ␛ and its own bytes; a marker byte that was in the
    // report's text stands for itself.
    if (stands_for.empty() || stands_for[0] == '\x1B') {
      out += QChar(kEscapeSymbol);
      if (!stands_for.empty()) append_decoded(out, stands_for.substr(1), look.codepage, Controls::Sequence);
    } else {
      append_decoded(out, stands_for, 437, Controls::Sequence);
    }
  }
  append_decoded(out, bytes, look.codepage, Controls::Item);
  return out;
}

QString list_item_text(HWND hwnd, LONG index, std::string_view bytes) {
  ListBoxLook look = listbox_look(hwnd);
  std::vector<std::string> texts;
  if (look.markers == LMK_SHOWN && bytes.find(kMarker) != std::string_view::npos)
    texts = listbox_marker_texts(hwnd, index);
  return item_text(bytes, look, texts);
}

}  // namespace pm::qt
