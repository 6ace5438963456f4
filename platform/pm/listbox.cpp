// The built-in list box window. Its items live in a ListStorage (liststorage.cpp).
// Storage messages (insert, count, text, handles) may be served on a sending thread
// under the storage's own lock; selection, deletion and replacing an item's text run
// on the owner's thread, where the view and the owner's notifications live.
#include "pm/internal/listbox.h"

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// Made with the window; the store is never replaced, and the rest is guarded by
// window_lock() (the display thread reads the selection).
struct ListBoxState : ControlState {
  std::shared_ptr<ListStorage> store = std::make_shared<ListStorage>();
  LONG selected = LIT_NONE;
  LONG top = 0;
};

MRESULT EXPENTRY listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

ListBoxState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == listbox_proc ? static_cast<ListBoxState *>(w->control.get()) : nullptr;
}

// Looked up once per message: the state lives as long as its window, which only the
// owner's thread, the one running the procedure, can destroy.
ListBoxState *state_of(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return state_of(window_from_handle(hwnd));
}

bool is_storage_message(ULONG msg) {
  switch (msg) {
    case LM_INSERTITEM:
    case LM_QUERYITEMCOUNT:
    case LM_QUERYITEMTEXT:
    case LM_QUERYITEMTEXTLENGTH:
    case LM_SETITEMHANDLE:
    case LM_QUERYITEMHANDLE:
      return true;
    default:
      return false;
  }
}

// ---- storage messages, on whichever thread serves them ----------------------------

MRESULT insert_item(ListStorage &store, HWND hwnd, LONG index, const char *text) {
  LONG r = store.insert(index, text);
  if (r < 0) set_last_error(r == LIT_MEMERROR ? PMERR_NO_SPACE : PMERR_INVALID_INDEX);
  else if (have_display_driver() && !store.view_pending.exchange(true, std::memory_order_acq_rel))
    driver().listbox_items_added(hwnd);
  return MRFROMLONG(r);
}

MRESULT query_item_text(const ListStorage &store, LONG index, char *buf, LONG cch) {
  LONG r = store.copy_text(index, buf, cch);
  if (r >= 0) return MRFROMLONG(r);
  set_last_error(PMERR_INVALID_INDEX);
  return MRFROMLONG(0);
}

MRESULT query_item_text_length(const ListStorage &store, LONG index) {
  LONG r = store.text_length(index);
  if (r < 0) set_last_error(PMERR_INVALID_INDEX);
  return MRFROMLONG(r);
}

MRESULT set_item_handle(ListStorage &store, LONG index, ULONG handle) {
  if (store.set_handle(index, handle)) return MRFROMLONG(TRUE);
  set_last_error(PMERR_INVALID_INDEX);
  return MRFROMLONG(FALSE);
}

// ---- messages of the owner's thread -------------------------------------------------

void tell_display_reset(HWND hwnd) {
  if (have_display_driver()) driver().listbox_reset(hwnd);
}

MRESULT set_item_text(ListBoxState &st, HWND hwnd, LONG index, const char *text) {
  if (!st.store->set_text(index, text)) return MRFROMLONG(FALSE);
  if (have_display_driver()) driver().listbox_item_changed(hwnd, index);
  return MRFROMLONG(TRUE);
}

// Changes the selection and tells the owner, as a click would.
MRESULT select_item(ListBoxState &st, HWND hwnd, LONG index, bool select) {
  HWND owner = 0;
  ULONG id = 0;
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (index != LIT_NONE && (index < 0 || index >= st.store->count())) {
      set_last_error(PMERR_INVALID_INDEX);
      return MRFROMLONG(FALSE);
    }
    LONG wanted = select ? index : (index == LIT_NONE || index == st.selected ? LIT_NONE : st.selected);
    changed = wanted != st.selected;
    st.selected = wanted;
    owner = w->owner;
    id = w->id;
  }
  // The owner may destroy the list box in its answer: st is not touched after this.
  if (changed) {
    if (have_display_driver()) driver().listbox_selection_changed(hwnd);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, LN_SELECT), MPFROMHWND(hwnd));
  }
  return MRFROMLONG(TRUE);
}

MRESULT query_selection(ListBoxState &st, LONG after) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  LONG sel = st.selected;
  return MRFROMLONG(sel != LIT_NONE && (after == LIT_FIRST || sel > after) ? sel : LIT_NONE);
}

MRESULT delete_item(ListBoxState &st, HWND hwnd, LONG index) {
  if (!st.store->erase(index)) return MRFROMLONG(LIT_ERROR);
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    if (st.selected == index) st.selected = LIT_NONE;
    else if (st.selected > index) --st.selected;
  }
  tell_display_reset(hwnd);
  return MRFROMLONG(st.store->count());
}

MRESULT delete_all(ListBoxState &st, HWND hwnd) {
  st.store->clear();
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    st.selected = LIT_NONE;
    st.top = 0;
  }
  tell_display_reset(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT set_top_index(ListBoxState &st, LONG index) {
  if (index < 0 || index >= st.store->count()) return MRFROMLONG(FALSE);
  std::lock_guard<std::recursive_mutex> g(window_lock());
  st.top = index;
  return MRFROMLONG(TRUE);
}

MRESULT query_top_index(ListBoxState &st) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return MRFROMLONG(st.store->count() ? st.top : LIT_NONE);
}

MRESULT EXPENTRY listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListBoxState *st = state_of(hwnd);
  if (!st) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Served exactly as when a sending thread serves them itself.
  if (is_storage_message(msg)) return listbox_serve_storage(*st->store, hwnd, msg, mp1, mp2);
  switch (msg) {
    case LM_SETITEMTEXT: return set_item_text(*st, hwnd, LONGFROMMP(mp1), static_cast<const char *>(mp2));
    case LM_SELECTITEM: return select_item(*st, hwnd, LONGFROMMP(mp1), mp2 != nullptr);
    case LM_QUERYSELECTION: return query_selection(*st, LONGFROMMP(mp1));
    case LM_DELETEITEM: return delete_item(*st, hwnd, LONGFROMMP(mp1));
    case LM_DELETEALL: return delete_all(*st, hwnd);
    case LM_SETTOPINDEX: return set_top_index(*st, LONGFROMMP(mp1));
    case LM_QUERYTOPINDEX: return query_top_index(*st);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

MRESULT listbox_serve_storage(ListStorage &store, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case LM_INSERTITEM: return insert_item(store, hwnd, LONGFROMMP(mp1), static_cast<const char *>(mp2));
    case LM_QUERYITEMCOUNT: return MRFROMLONG(store.count());
    case LM_QUERYITEMTEXT: return query_item_text(store, LONG1FROMMP(mp1), static_cast<char *>(mp2), LONG2FROMMP(mp1));
    case LM_QUERYITEMTEXTLENGTH: return query_item_text_length(store, LONGFROMMP(mp1));
    case LM_SETITEMHANDLE: return set_item_handle(store, LONGFROMMP(mp1), static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2)));
    case LM_QUERYITEMHANDLE: return MRFROMLONG(store.handle(LONGFROMMP(mp1)));
    default: return nullptr;
  }
}

std::shared_ptr<ListStorage> listbox_storage_for_caller_thread(Window *w, ULONG msg) {
  if (!is_storage_message(msg) || w->proc != listbox_proc) return nullptr;
  ListBoxState *st = state_of(w);
  return st ? st->store : nullptr;
}

std::shared_ptr<ListStorage> listbox_storage(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ListBoxState *st = state_of(window_from_handle(hwnd));
  return st ? st->store : nullptr;
}

LONG listbox_selection(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ListBoxState *st = state_of(window_from_handle(hwnd));
  return st ? st->selected : LIT_NONE;
}

PFNWP listbox_window_proc() { return listbox_proc; }
std::unique_ptr<ControlState> make_listbox_state() { return std::make_unique<ListBoxState>(); }

}  // namespace pm
