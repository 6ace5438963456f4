// The built-in list box: item storage and the window procedure. Storage messages
// (insert, count, text, handles) may be served on a sending thread under the
// storage's own lock; selection and deletion run on the owner's thread, where the
// view and the owner's notifications live.
#include <algorithm>
#include <cstring>
#include <new>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/internal/listbox.h"

namespace pm {

// ---- storage -------------------------------------------------------------------

const char *ListStorage::store_bytes(const char *text, size_t len) {
  if (len > kChunkBytes / 4) {  // a very long item gets a block of its own
    std::unique_ptr<char[]> own(new (std::nothrow) char[len]);
    if (!own) return nullptr;
    std::memcpy(own.get(), text, len);
    arena_bytes_ += len;
    own_blocks_.push_back(std::move(own));
    return own_blocks_.back().get();
  }
  // An empty first item needs a chunk too: its pointer must point somewhere.
  if (chunks_.empty() || chunk_used_ + len > kChunkBytes) {
    std::unique_ptr<char[]> fresh(new (std::nothrow) char[kChunkBytes]);
    if (!fresh) return nullptr;
    arena_bytes_ += kChunkBytes;
    chunks_.push_back(std::move(fresh));
    chunk_used_ = 0;
  }
  char *dst = chunks_.back().get() + chunk_used_;
  std::memcpy(dst, text, len);
  chunk_used_ += len;
  return dst;
}

LONG ListStorage::insert(LONG index, const char *text) {
  size_t len = text ? std::strlen(text) : 0;
  std::lock_guard<std::mutex> g(lock_);
  if (index == LIT_END) index = static_cast<LONG>(size_);
  if (index < 0 || static_cast<size_t>(index) > size_ || size_ >= 0x7FFFFFFF || len > UINT32_MAX) return LIT_ERROR;
  if (size_ == blocks_.size() * kItemsPerBlock) {
    std::unique_ptr<Item[]> block(new (std::nothrow) Item[kItemsPerBlock]);
    if (!block) return LIT_MEMERROR;
    blocks_.push_back(std::move(block));
  }
  const char *bytes = store_bytes(text ? text : "", len);
  if (!bytes) return LIT_MEMERROR;
  for (size_t i = size_; i > static_cast<size_t>(index); --i) at(i) = at(i - 1);
  at(static_cast<size_t>(index)) = Item{bytes, static_cast<uint32_t>(len), 0};
  ++size_;
  longest_ = std::max(longest_, len);
  if (static_cast<size_t>(index) + 1 != size_) generation_.fetch_add(1, std::memory_order_release);
  count_.store(static_cast<LONG>(size_), std::memory_order_release);
  return index;
}

LONG ListStorage::copy_text(LONG index, char *buf, LONG cch) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) {
    if (buf && cch > 0) buf[0] = '\0';
    return LIT_ERROR;
  }
  if (!buf || cch <= 0) return 0;
  const Item &it = at(static_cast<size_t>(index));
  size_t n = std::min<size_t>(it.length, static_cast<size_t>(cch) - 1);
  std::memcpy(buf, it.text, n);
  buf[n] = '\0';
  return static_cast<LONG>(n);
}

LONG ListStorage::text_length(LONG index) const {
  std::lock_guard<std::mutex> g(lock_);
  return valid(index) ? static_cast<LONG>(at(static_cast<size_t>(index)).length) : LIT_ERROR;
}

bool ListStorage::set_text(LONG index, const char *text) {
  size_t len = text ? std::strlen(text) : 0;
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  const char *bytes = store_bytes(text ? text : "", len);
  if (!bytes) return false;
  Item &it = at(static_cast<size_t>(index));
  it.text = bytes;
  it.length = static_cast<uint32_t>(len);
  longest_ = std::max(longest_, len);
  generation_.fetch_add(1, std::memory_order_release);
  return true;
}

bool ListStorage::set_handle(LONG index, ULONG handle) {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  at(static_cast<size_t>(index)).handle = handle;
  return true;
}

ULONG ListStorage::handle(LONG index) const {
  std::lock_guard<std::mutex> g(lock_);
  return valid(index) ? at(static_cast<size_t>(index)).handle : 0;
}

bool ListStorage::erase(LONG index) {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  for (size_t i = static_cast<size_t>(index); i + 1 < size_; ++i) at(i) = at(i + 1);
  --size_;
  generation_.fetch_add(1, std::memory_order_release);
  count_.store(static_cast<LONG>(size_), std::memory_order_release);
  return true;
}

void ListStorage::clear() {
  std::lock_guard<std::mutex> g(lock_);
  blocks_.clear();
  chunks_.clear();
  own_blocks_.clear();
  arena_bytes_ = 0;
  chunk_used_ = kChunkBytes;
  size_ = 0;
  longest_ = 0;
  generation_.fetch_add(1, std::memory_order_release);
  count_.store(0, std::memory_order_release);
}

bool ListStorage::append_text(LONG index, std::string &out) const {
  std::lock_guard<std::mutex> g(lock_);
  if (!valid(index)) return false;
  const Item &it = at(static_cast<size_t>(index));
  out.append(it.text, it.length);
  return true;
}

size_t ListStorage::longest() const {
  std::lock_guard<std::mutex> g(lock_);
  return longest_;
}

size_t ListStorage::memory_bytes() const {
  std::lock_guard<std::mutex> g(lock_);
  return blocks_.size() * kItemsPerBlock * sizeof(Item) + arena_bytes_;
}

// ---- the window ----------------------------------------------------------------

namespace {

struct ListBoxState : ControlState {
  std::shared_ptr<ListStorage> store = std::make_shared<ListStorage>();
  LONG selected = LIT_NONE;
  LONG top = 0;
};

MRESULT EXPENTRY listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

ListBoxState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == listbox_proc ? static_cast<ListBoxState *>(w->control.get()) : nullptr;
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

// Changes the selection on the owner's thread and tells the owner, as a click would.
MRESULT select_item(HWND hwnd, LONG index, bool select) {
  HWND owner = 0;
  ULONG id = 0;
  bool changed = false;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    ListBoxState *st = state_of(w);
    if (!st) return MRFROMLONG(FALSE);
    if (index != LIT_NONE && (index < 0 || index >= st->store->count())) {
      set_last_error(PMERR_INVALID_INDEX);
      return MRFROMLONG(FALSE);
    }
    LONG wanted = select ? index : (index == LIT_NONE || index == st->selected ? LIT_NONE : st->selected);
    changed = wanted != st->selected;
    st->selected = wanted;
    owner = w->owner;
    id = w->id;
  }
  if (changed) {
    if (have_display_driver()) driver().listbox_selection_changed(hwnd);
    if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, LN_SELECT), MPFROMHWND(hwnd));
  }
  return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY listbox_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  if (is_storage_message(msg) || msg == LM_SETITEMTEXT) {
    std::shared_ptr<ListStorage> store = listbox_storage(hwnd);
    if (!store) return nullptr;
    if (msg == LM_SETITEMTEXT) return MRFROMLONG(store->set_text(LONGFROMMP(mp1), static_cast<const char *>(mp2)));
    return listbox_serve_storage(*store, hwnd, msg, mp1, mp2);
  }
  switch (msg) {
    case LM_SELECTITEM:
      return select_item(hwnd, LONGFROMMP(mp1), mp2 != nullptr);
    case LM_QUERYSELECTION: {
      LONG after = LONGFROMMP(mp1);
      LONG sel = listbox_selection(hwnd);
      return MRFROMLONG(sel != LIT_NONE && (after == LIT_FIRST || sel > after) ? sel : LIT_NONE);
    }
    case LM_DELETEITEM: {
      std::shared_ptr<ListStorage> store = listbox_storage(hwnd);
      if (!store || !store->erase(LONGFROMMP(mp1))) return MRFROMLONG(LIT_ERROR);
      {
        std::lock_guard<std::recursive_mutex> g(window_lock());
        if (ListBoxState *st = state_of(window_from_handle(hwnd))) {
          if (st->selected == LONGFROMMP(mp1)) st->selected = LIT_NONE;
          else if (st->selected > LONGFROMMP(mp1)) --st->selected;
        }
      }
      if (have_display_driver()) driver().listbox_reset(hwnd);
      return MRFROMLONG(store->count());
    }
    case LM_DELETEALL: {
      std::shared_ptr<ListStorage> store = listbox_storage(hwnd);
      if (!store) return MRFROMLONG(FALSE);
      store->clear();
      {
        std::lock_guard<std::recursive_mutex> g(window_lock());
        if (ListBoxState *st = state_of(window_from_handle(hwnd))) {
          st->selected = LIT_NONE;
          st->top = 0;
        }
      }
      if (have_display_driver()) driver().listbox_reset(hwnd);
      return MRFROMLONG(TRUE);
    }
    case LM_SETTOPINDEX:
    case LM_QUERYTOPINDEX: {
      std::lock_guard<std::recursive_mutex> g(window_lock());
      ListBoxState *st = state_of(window_from_handle(hwnd));
      if (!st) return MRFROMLONG(LIT_NONE);
      if (msg == LM_QUERYTOPINDEX) return MRFROMLONG(st->store->count() ? st->top : LIT_NONE);
      LONG index = LONGFROMMP(mp1);
      if (index < 0 || index >= st->store->count()) return MRFROMLONG(FALSE);
      st->top = index;
      return MRFROMLONG(TRUE);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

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

std::shared_ptr<ListStorage> listbox_storage_for_caller_thread(Window *w, ULONG msg) {
  if (!is_storage_message(msg) || w->proc != listbox_proc) return nullptr;
  ListBoxState *st = state_of(w);
  return st ? st->store : nullptr;
}

MRESULT listbox_serve_storage(ListStorage &store, HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case LM_INSERTITEM: {
      LONG r = store.insert(LONGFROMMP(mp1), static_cast<const char *>(mp2));
      if (r < 0) set_last_error(r == LIT_MEMERROR ? PMERR_NO_SPACE : PMERR_INVALID_INDEX);
      else if (have_display_driver() && !store.view_pending.exchange(true, std::memory_order_acq_rel))
        driver().listbox_items_added(hwnd);
      return MRFROMLONG(r);
    }
    case LM_QUERYITEMCOUNT:
      return MRFROMLONG(store.count());
    case LM_QUERYITEMTEXT: {
      LONG r = store.copy_text(LONG1FROMMP(mp1), static_cast<char *>(mp2), LONG2FROMMP(mp1));
      if (r < 0) {
        set_last_error(PMERR_INVALID_INDEX);
        return MRFROMLONG(0);
      }
      return MRFROMLONG(r);
    }
    case LM_QUERYITEMTEXTLENGTH: {
      LONG r = store.text_length(LONGFROMMP(mp1));
      if (r < 0) set_last_error(PMERR_INVALID_INDEX);
      return MRFROMLONG(r);
    }
    case LM_SETITEMHANDLE:
      if (!store.set_handle(LONGFROMMP(mp1), static_cast<ULONG>(reinterpret_cast<uintptr_t>(mp2)))) {
        set_last_error(PMERR_INVALID_INDEX);
        return MRFROMLONG(FALSE);
      }
      return MRFROMLONG(TRUE);
    case LM_QUERYITEMHANDLE:
      return MRFROMLONG(store.handle(LONGFROMMP(mp1)));
    default:
      return nullptr;
  }
}

PFNWP listbox_window_proc() { return listbox_proc; }
std::unique_ptr<ControlState> make_listbox_state() { return std::make_unique<ListBoxState>(); }

}  // namespace pm
