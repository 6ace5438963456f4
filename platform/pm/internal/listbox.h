// What the rest of the core and the display driver may ask of the built-in list box:
// its storage, served on a sending thread where that is safe, and its selection.
#ifndef PELORIN_PM_INTERNAL_LISTBOX_H
#define PELORIN_PM_INTERNAL_LISTBOX_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pm/internal/core.h"
#include "pm/internal/liststorage.h"

namespace pm {

// The storage of a built-in list box when a thread other than the owner may serve msg
// itself: the window is an unsubclassed list box and msg only touches storage.
std::shared_ptr<ListStorage> listbox_storage_for_caller_thread(Window *w, ULONG msg);
MRESULT listbox_serve_storage(ListStorage &store, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The storage of any list box window (for the display driver); null if not one.
std::shared_ptr<ListStorage> listbox_storage(HWND hwnd);

// What the display shows of a list box besides its items.
struct ListBoxView {
  std::vector<std::pair<LONG, LONG>> selected;  // runs of selected items, first and last
  LONG cursor = 0;
  LONG top = 0;
};
ListBoxView listbox_view(HWND hwnd);
// How the items' bytes look (LM_SETCODEPAGE, LM_SETMARKERS).
struct ListBoxLook {
  ULONG codepage = 437;
  ULONG markers = LMK_TEXT;
};
ListBoxLook listbox_look(HWND hwnd);
// What the markers of item index stand for (LM_ADDMARKERTEXT), in order.
std::vector<std::string> listbox_marker_texts(HWND hwnd, LONG index);
// The user clicked item index (fs: the KC_SHIFT and KC_CTRL that were down), or
// dragged over it with the button down.
void listbox_clicked(HWND hwnd, LONG index, USHORT fs, bool drag);
// The user scrolled the view: top is the first row in sight. The owner hears LN_SCROLL.
void listbox_scrolled(HWND hwnd, LONG top);
// The rows the display shows at once, for the page keys.
void listbox_set_page(HWND hwnd, LONG rows);

}  // namespace pm

#endif
