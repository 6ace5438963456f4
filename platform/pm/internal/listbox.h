// What the rest of the core and the display driver may ask of the built-in list box:
// its storage, served on a sending thread where that is safe, and its selection.
#ifndef PELORIN_PM_INTERNAL_LISTBOX_H
#define PELORIN_PM_INTERNAL_LISTBOX_H

#include <memory>

#include "pm/internal/core.h"
#include "pm/internal/liststorage.h"

namespace pm {

// The storage of a built-in list box when a thread other than the owner may serve msg
// itself: the window is an unsubclassed list box and msg only touches storage.
std::shared_ptr<ListStorage> listbox_storage_for_caller_thread(Window *w, ULONG msg);
MRESULT listbox_serve_storage(ListStorage &store, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The storage of any list box window (for the display driver); null if not one.
std::shared_ptr<ListStorage> listbox_storage(HWND hwnd);
LONG listbox_selection(HWND hwnd);

}  // namespace pm

#endif
