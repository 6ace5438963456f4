// The built-in list box window. Its items live in a ListStorage (liststorage.cpp).
// Storage messages (insert, count, text, handles, searches) may be served on a sending
// thread under the storage's own lock; selection, deletion and replacing an item's
// text run on the owner's thread, where the view and the owner's notifications live.
//
// Selection: a single-selection list box has at most one selected item, which is also
// its cursor. With LS_EXTENDEDSEL a click selects one item, Ctrl+click adds or removes
// one, Shift+click and Shift with the moving keys select from the anchor (the item
// last clicked) to the cursor; Ctrl+A (or Ctrl+/) selects all, Ctrl+\ none.
// LS_MULTIPLESEL toggles the clicked item.
#include "pm/internal/listbox.h"

#include <algorithm>

#include "pm/internal/codepage.h"
#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/internal/listselection.h"
#include "pm/internal/markertexts.h"
#include "pm/internal/textmatch.h"

namespace pm {
namespace {

// Made with the window; the store is never replaced, and the rest is guarded by
// window_lock() (the display thread reads the selection).
struct ListBoxState : ControlState {
  std::shared_ptr<ListStorage> store = std::make_shared<ListStorage>();
  ListSelection selection;
  LONG cursor = 0;  // the item that the moving keys move from
  LONG anchor = 0;  // where a Shift selection starts
  LONG top = 0;
  LONG page = 0;    // rows the display shows at once; 0 until it says
  ULONG codepage = 437;
  ULONG markers = LMK_TEXT;
  MarkerTexts marker_texts;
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
    case LM_SEARCHSTRING:
    case LM_SEARCHRANGE:
    case LM_ADDMARKERTEXT:
    case LM_QUERYITEMS:
      return true;
    default:
      return false;
  }
}

enum class Mode { Single, Multiple, Extended };
Mode mode_of(HWND hwnd) {
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  return (style & LS_EXTENDEDSEL) ? Mode::Extended : (style & LS_MULTIPLESEL) ? Mode::Multiple : Mode::Single;
}

// ---- storage messages, on whichever thread serves them ----------------------------

// An item inserted before others moves them, and their selection with them.
void items_moved_down(HWND hwnd, LONG from) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ListBoxState *st = state_of(window_from_handle(hwnd));
  if (!st) return;
  st->selection.inserted(from);
  if (st->cursor >= from) ++st->cursor;
  if (st->anchor >= from) ++st->anchor;
}

MRESULT insert_item(ListStorage &store, HWND hwnd, LONG index, const char *text) {
  LONG r = store.insert(index, text);
  if (r < 0) {
    set_last_error(r == LIT_MEMERROR ? PMERR_NO_SPACE : PMERR_INVALID_INDEX);
    return MRFROMLONG(r);
  }
  if (index != LIT_END && r + 1 < store.count()) items_moved_down(hwnd, r);
  if (have_display_driver() && !store.view_pending.exchange(true, std::memory_order_acq_rel))
    driver().listbox_items_added(hwnd);
  return MRFROMLONG(r);
}

MRESULT query_item_text(const ListStorage &store, LONG index, char *buf, LONG cch) {
  LONG r = store.copy_text(index, buf, cch);
  if (r >= 0) return MRFROMLONG(r);
  set_last_error(PMERR_INVALID_INDEX);
  return MRFROMLONG(0);
}

MRESULT query_items(const ListStorage &store, LBOXITEMS *q) {
  LONG r = q ? store.copy_items(q->iFirst, q->cItems, q->pchText, q->cbText, q->aulOffset, q->aulHandle) : LIT_ERROR;
  if (r < 0) set_last_error(PMERR_INVALID_PARAMETER);
  return MRFROMLONG(r);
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

TextMatcher matcher_for(ULONG fs, const char *text) {
  auto where = (fs & LSS_SUBSTRING) ? TextMatcher::Where::Anywhere
               : (fs & LSS_PREFIX)  ? TextMatcher::Where::Prefix
                                    : TextMatcher::Where::Whole;
  return TextMatcher(text, where, fs & LSS_CASESENSITIVE, fs & LSS_SKIPMARKERS);
}

// From the item after `after` (LIT_FIRST: the first item; backward, the one before,
// LIT_FIRST: the last item) round the whole list once.
MRESULT search_string(const ListStorage &store, ULONG fs, LONG after, const char *text) {
  LONG n = store.count();
  if (!text || (after != LIT_FIRST && (after < 0 || after >= n))) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return MRFROMLONG(LIT_ERROR);
  }
  if (n == 0) return MRFROMLONG(LIT_NONE);
  TextMatcher m = matcher_for(fs, text);
  bool backward = fs & LSS_BACKWARD;
  LONG start = after == LIT_FIRST ? (backward ? n - 1 : 0) : backward ? (after + n - 1) % n : (after + 1) % n;
  // Up to the end (or the start), then round from the other end.
  LONG first_run = backward ? start + 1 : n - start;
  LONG found = store.find(start, first_run, backward, m);
  if (found == LIT_NONE) found = store.find(backward ? n - 1 : 0, n - first_run, backward, m);
  return MRFROMLONG(found);
}

MRESULT search_range(const ListStorage &store, const LBOXSEARCH *s, const char *text) {
  if (!s || !text || s->cItems < 0) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return MRFROMLONG(LIT_ERROR);
  }
  return MRFROMLONG(store.find(s->iStart, s->cItems, s->fsCmd & LSS_BACKWARD, matcher_for(s->fsCmd, text)));
}

MRESULT add_marker_text(HWND hwnd, LONG length, const char *text) {
  if (length < 0 || (length > 0 && !text)) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return MRFROMLONG(FALSE);
  }
  ListBoxState *st = state_of(hwnd);
  return MRFROMLONG(st && st->marker_texts.add(std::string_view(text ? text : "", static_cast<size_t>(length))));
}

// ---- messages of the owner's thread -------------------------------------------------

void tell_display_reset(HWND hwnd) {
  tell_display(hwnd, [&](Driver &d) { d.listbox_reset(hwnd); });
}

void notify_owner(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

MRESULT set_item_text(ListBoxState &st, HWND hwnd, LONG index, const char *text) {
  if (!st.store->set_text(index, text)) return MRFROMLONG(FALSE);
  tell_display(hwnd, [&](Driver &d) { d.listbox_item_changed(hwnd, index); });
  return MRFROMLONG(TRUE);
}

// Changes the selection under the lock with change(st) (which returns false when it
// had nothing to do), then tells the display and the owner, as a click would. reveal:
// the cursor's item is scrolled into view.
template <typename F>
MRESULT change_selection(HWND hwnd, bool reveal, F change) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    ListBoxState *st = state_of(window_from_handle(hwnd));
    if (!st) return MRFROMLONG(FALSE);
    std::vector<ListSelection::Run> before = st->selection.runs();
    LONG cursor = st->cursor;
    if (!change(*st)) return MRFROMLONG(FALSE);
    if (before == st->selection.runs() && cursor == st->cursor) return MRFROMLONG(TRUE);
  }
  // The owner may destroy the list box in its answer: the state is not touched after.
  tell_display(hwnd, [&](Driver &d) {
    d.listbox_selection_changed(hwnd);
    if (reveal) d.listbox_show_cursor(hwnd);
  });
  notify_owner(hwnd, LN_SELECT);
  return MRFROMLONG(TRUE);
}

MRESULT select_item(HWND hwnd, LONG index, bool select) {
  Mode mode = mode_of(hwnd);
  return change_selection(hwnd, select, [&](ListBoxState &st) {
    if (index == LIT_NONE && !select) {
      st.selection.clear();
      return true;
    }
    if (index < 0 || index >= st.store->count()) {
      set_last_error(PMERR_INVALID_INDEX);
      return false;
    }
    if (!select) {
      st.selection.remove(index, index);
      return true;
    }
    if (mode == Mode::Single) st.selection.clear();
    st.selection.add(index, index);
    st.cursor = st.anchor = index;
    return true;
  });
}

MRESULT query_selection(ListBoxState &st, LONG after) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  if (after == LIT_CURSOR) return MRFROMLONG(st.store->count() ? std::min(st.cursor, st.store->count() - 1) : LIT_NONE);
  return MRFROMLONG(st.selection.next(after == LIT_FIRST ? -1 : after));
}

MRESULT delete_item(ListBoxState &st, HWND hwnd, LONG index) {
  if (!st.store->erase(index)) return MRFROMLONG(LIT_ERROR);
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    st.selection.erased(index);
    if (st.cursor > index) --st.cursor;
    if (st.anchor > index) --st.anchor;
  }
  tell_display_reset(hwnd);
  return MRFROMLONG(st.store->count());
}

MRESULT delete_all(ListBoxState &st, HWND hwnd) {
  st.store->clear();
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    st.selection.clear();
    st.cursor = st.anchor = st.top = 0;
  }
  tell_display_reset(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT set_top_index(ListBoxState &st, HWND hwnd, LONG index) {
  if (index < 0 || index >= st.store->count()) {
    set_last_error(PMERR_INVALID_INDEX);
    return MRFROMLONG(FALSE);
  }
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    st.top = index;
  }
  tell_display(hwnd, [&](Driver &d) { d.listbox_top_changed(hwnd); });
  return MRFROMLONG(TRUE);
}

// Sets one of the settings of how the items look; the display shows them anew.
MRESULT set_look(HWND hwnd, ULONG ListBoxState::*field, ULONG value, bool valid) {
  if (!valid) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return MRFROMLONG(FALSE);
  }
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    ListBoxState *st = state_of(window_from_handle(hwnd));
    if (!st) return MRFROMLONG(FALSE);
    if (st->*field == value) return MRFROMLONG(TRUE);
    st->*field = value;
  }
  tell_display(hwnd, [&](Driver &d) { d.listbox_look_changed(hwnd); });
  return MRFROMLONG(TRUE);
}

MRESULT query_look(ListBoxState &st, ULONG ListBoxState::*field) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return MRFROMLONG(st.*field);
}

MRESULT query_top_index(ListBoxState &st) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return MRFROMLONG(st.store->count() ? std::min(st.top, st.store->count() - 1) : LIT_NONE);
}

// The rows that one page key moves: what the display shows, less one, so a line of
// the old page stays in sight; headless, what the window's height holds.
LONG page_step(const ListBoxState &st, HWND hwnd) {
  LONG rows = st.page;
  if (rows <= 0) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    rows = swp.cy / std::max<LONG>(driver().default_char_height(), 1);
  }
  return std::max<LONG>(rows - 1, 1);
}

// Moves the cursor to `to` as a key does: alone it selects just that item (in a
// single or extended list box), with Shift it selects from the anchor, with Ctrl it
// moves without selecting.
MRESULT move_cursor(HWND hwnd, LONG to, bool shift, bool ctrl) {
  Mode mode = mode_of(hwnd);
  return change_selection(hwnd, true, [&](ListBoxState &st) {
    LONG n = st.store->count();
    if (n == 0) return false;
    st.cursor = std::clamp<LONG>(to, 0, n - 1);
    if (mode == Mode::Multiple || (ctrl && mode == Mode::Extended)) return true;
    st.selection.clear();
    if (shift && mode == Mode::Extended) {
      st.selection.add(st.anchor, st.cursor);
    } else {
      st.selection.add(st.cursor, st.cursor);
      st.anchor = st.cursor;
    }
    return true;
  });
}

MRESULT select_all(HWND hwnd, bool select) {
  return change_selection(hwnd, false, [&](ListBoxState &st) {
    st.selection.clear();
    if (select && st.store->count() > 0) st.selection.add(0, st.store->count() - 1);
    return true;
  });
}

// The keys a list box uses; false sends the key on to the owner.
bool key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  if (fs & KC_KEYUP) return false;
  ListBoxState *st = state_of(hwnd);
  if (!st) return false;
  bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL;
  LONG cursor, step, last = st->store->count() - 1;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    cursor = st->cursor;
    step = page_step(*st, hwnd);
  }
  Mode mode = mode_of(hwnd);
  if (fs & KC_VIRTUALKEY) {
    switch (SHORT2FROMMP(mp2)) {
      case VK_UP: return move_cursor(hwnd, cursor - 1, shift, ctrl), true;
      case VK_DOWN: return move_cursor(hwnd, cursor + 1, shift, ctrl), true;
      case VK_PAGEUP: return move_cursor(hwnd, cursor - step, shift, ctrl), true;
      case VK_PAGEDOWN: return move_cursor(hwnd, cursor + step, shift, ctrl), true;
      case VK_HOME: return move_cursor(hwnd, 0, shift, ctrl), true;
      case VK_END: return move_cursor(hwnd, last, shift, ctrl), true;
      case VK_LEFT:
      case VK_RIGHT:
        return true;  // sideways scrolling is the display's
      case VK_NEWLINE:
      case VK_ENTER:
        notify_owner(hwnd, LN_ENTER);
        return true;
      case VK_SPACE:
        if (mode == Mode::Single || last < 0) return false;
        listbox_clicked(hwnd, cursor, KC_CTRL, false);
        return true;
      default:
        break;
    }
  }
  if ((fs & KC_CHAR) && ctrl && mode != Mode::Single) {
    switch (CHAR1FROMMP(mp2)) {
      case 'a':
      case 'A':
      case '/':
        return select_all(hwnd, true), true;
      case '\\':
        return select_all(hwnd, false), true;
      default:
        break;
    }
  }
  return false;
}

MRESULT EXPENTRY listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  ListBoxState *st = state_of(hwnd);
  if (!st) return WinDefWindowProc(hwnd, msg, mp1, mp2);
  // Served exactly as when a sending thread serves them itself.
  if (is_storage_message(msg)) return listbox_serve_storage(*st->store, hwnd, msg, mp1, mp2);
  switch (msg) {
    case LM_SETITEMTEXT: return set_item_text(*st, hwnd, LONGFROMMP(mp1), static_cast<const char *>(mp2));
    case LM_SELECTITEM: return select_item(hwnd, LONGFROMMP(mp1), mp2 != nullptr);
    case LM_QUERYSELECTION: return query_selection(*st, LONGFROMMP(mp1));
    case LM_DELETEITEM: return delete_item(*st, hwnd, LONGFROMMP(mp1));
    case LM_DELETEALL: return delete_all(*st, hwnd);
    case LM_SETTOPINDEX: return set_top_index(*st, hwnd, LONGFROMMP(mp1));
    case LM_QUERYTOPINDEX: return query_top_index(*st);
    case LM_SETCODEPAGE: {
      ULONG cp = static_cast<ULONG>(LONGFROMMP(mp1));
      return set_look(hwnd, &ListBoxState::codepage, cp, code_page_known(cp));
    }
    case LM_QUERYCODEPAGE: return query_look(*st, &ListBoxState::codepage);
    case LM_SETMARKERS: {
      ULONG m = static_cast<ULONG>(LONGFROMMP(mp1));
      return set_look(hwnd, &ListBoxState::markers, m, m == LMK_TEXT || m == LMK_HIDDEN || m == LMK_SHOWN);
    }
    case LM_QUERYMARKERS: return query_look(*st, &ListBoxState::markers);
    case WM_CHAR: return key(hwnd, mp1, mp2) ? MRFROMLONG(TRUE) : WinDefWindowProc(hwnd, msg, mp1, mp2);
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
    case LM_SEARCHSTRING: return search_string(store, LONG1FROMMP(mp1), LONG2FROMMP(mp1), static_cast<const char *>(mp2));
    case LM_SEARCHRANGE: return search_range(store, static_cast<const LBOXSEARCH *>(mp1), static_cast<const char *>(mp2));
    case LM_ADDMARKERTEXT: return add_marker_text(hwnd, LONGFROMMP(mp1), static_cast<const char *>(mp2));
    case LM_QUERYITEMS: return query_items(store, static_cast<LBOXITEMS *>(mp1));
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

ListBoxView listbox_view(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ListBoxState *st = state_of(window_from_handle(hwnd));
  if (!st) return {};
  return {st->selection.runs(), st->cursor, st->top};
}

ListBoxLook listbox_look(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  ListBoxState *st = state_of(window_from_handle(hwnd));
  if (!st) return {};
  return {st->codepage, st->markers};
}

std::vector<std::string> listbox_marker_texts(HWND hwnd, LONG index) {
  ListBoxState *st = state_of(hwnd);
  if (!st) return {};
  return st->marker_texts.of_item(*st->store, index);
}

void listbox_clicked(HWND hwnd, LONG index, USHORT fs, bool drag) {
  Mode mode = mode_of(hwnd);
  bool shift = (fs & KC_SHIFT) || drag, ctrl = fs & KC_CTRL;
  change_selection(hwnd, drag, [&](ListBoxState &st) {
    if (index < 0 || index >= st.store->count()) return false;
    st.cursor = index;
    if (mode == Mode::Single) {
      st.selection.clear();
      st.selection.add(index, index);
    } else if (mode == Mode::Multiple || (ctrl && !shift)) {
      if (st.selection.contains(index)) st.selection.remove(index, index);
      else st.selection.add(index, index);
      st.anchor = index;
    } else if (shift) {
      if (!ctrl) st.selection.clear();
      st.selection.add(st.anchor, index);
    } else {
      st.selection.clear();
      st.selection.add(index, index);
      st.anchor = index;
    }
    return true;
  });
}

void listbox_scrolled(HWND hwnd, LONG top) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    ListBoxState *st = state_of(window_from_handle(hwnd));
    if (!st || st->top == top) return;
    st->top = top;
  }
  notify_owner(hwnd, LN_SCROLL);
}

void listbox_set_page(HWND hwnd, LONG rows) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  if (ListBoxState *st = state_of(window_from_handle(hwnd))) st->page = rows;
}

PFNWP listbox_window_proc() { return listbox_proc; }
std::unique_ptr<ControlState> make_listbox_state() { return std::make_unique<ListBoxState>(); }

}  // namespace pm
