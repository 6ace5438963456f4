// Bytes as the display shows them: window texts are UTF-8 (a byte that is not shows
// as in code page 437); a list item is in its list's code page, with its marker bytes
// shown as characters, hidden, or as what they stand for, and tabs at every eighth
// column. The stored bytes never change; this is for the display only.
#ifndef PELORIN_PM_QT_DISPLAYTEXT_H
#define PELORIN_PM_QT_DISPLAYTEXT_H

#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "pm/internal/listbox.h"

namespace pm::qt {

QString window_text(std::string_view bytes);
// marker_texts: what the item's markers stand for, for LMK_SHOWN.
QString item_text(std::string_view bytes, const ListBoxLook &look, const std::vector<std::string> &marker_texts);
// Item index of list box hwnd as its list shows it.
QString list_item_text(HWND hwnd, LONG index, std::string_view bytes);

}  // namespace pm::qt

#endif
