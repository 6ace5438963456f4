// The built-in entry field: one line of editable text, the window's own text. Keys
// edit it at the cursor; each change tells the owner (EN_CHANGE). Keys it has no use
// for go on to the owner, so Enter and Escape reach the dialog it stands in. Positions
// are byte offsets into the UTF-8 text, always at a character's start.
#include <algorithm>
#include <string>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// Per-window state of an entry field, held in the window's control slot. Every position is a byte
// offset into the window's text. changed is set by every change to the text and cleared only by
// EM_QUERYCHANGED.
struct EntryFieldState : ControlState {
  size_t cursor = 0;  // the end of the selection that moves
  size_t anchor = 0;  // the other end; equal to cursor when nothing is selected
  size_t limit = 32;  // the most bytes the text may hold
  bool changed = false;
};

MRESULT EXPENTRY entryfield_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Yields the state only when the window's class procedure is entryfield_proc, so a handle of
// another class gives null instead of a wrong cast. Callers hold window_lock while they use the
// result.
EntryFieldState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == entryfield_proc ? static_cast<EntryFieldState *>(w->control.get()) : nullptr;
}

bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back over continuation bytes to the previous lead byte. For "aé" (bytes 61 C3 A9), 3 goes
// to 1. At 0 it stays at 0.
size_t prev_char(const std::string &t, size_t at) {
  if (at == 0) return 0;
  do --at;
  while (at > 0 && continuation(t[at]));
  return at;
}

// Steps forward past the lead byte and its continuation bytes. For "aé", 1 goes to 3. At or past
// the end it returns the size.
size_t next_char(const std::string &t, size_t at) {
  if (at >= t.size()) return t.size();
  do ++at;
  while (at < t.size() && continuation(t[at]));
  return at;
}

// The owner gets WM_CONTROL with the control's id in the low word and the code in the high word.
// With no owner, nothing is sent.
void notify_owner(HWND hwnd, USHORT code) {
  HWND owner = WinQueryWindow(hwnd, QW_OWNER);
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(hwnd, QWS_ID), code), MPFROMHWND(hwnd));
}

// Runs edit(text, state) under the window lock; when it changed the text, the display
// and the owner are told. edit returns false when it did nothing.
template <typename F>
bool edit_text(HWND hwnd, F edit) {
  // Comparing against the copy in before tells a cursor move from a real edit. Cursor moves still
  // refresh the display but never raise EN_CHANGE. Both notifications go out only after the lock
  // is released.
  bool text_changed = false;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    EntryFieldState *st = state_of(w);
    if (!st) return false;
    std::string before = w->text;
    if (!edit(w->text, *st)) return false;
    text_changed = w->text != before;
    if (text_changed) st->changed = true;
  }
  notify_window_changed(hwnd, kChangeText | kChangeSelection);
  if (text_changed) notify_owner(hwnd, EN_CHANGE);
  return true;
}

// Replaces the selection with bytes, as far as the limit allows.
bool insert_text(std::string &t, EntryFieldState &st, std::string_view bytes) {
  // Room is the limit less what the text keeps once the selection is removed. With limit 32, 30
  // bytes of text and 2 selected, room is 32 - 28 = 4. If the kept text already exceeds the limit,
  // room is 0.
  size_t a = std::min(st.anchor, st.cursor), b = std::max(st.anchor, st.cursor);
  size_t room = st.limit > t.size() - (b - a) ? st.limit - (t.size() - (b - a)) : 0;
  if (bytes.size() > room) {
    size_t n = room;
    while (n > 0 && continuation(bytes[n])) --n;  // never half a character
    bytes = bytes.substr(0, n);
  }
  t.replace(a, b - a, bytes);
  // The selection collapses to just after the inserted bytes. An empty insert therefore deletes
  // the selection.
  st.cursor = st.anchor = a + bytes.size();
  return true;
}

// Copies the selection under the lock, so the clipboard calls that follow run without holding it.
std::string selected_text(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  EntryFieldState *st = state_of(w);
  if (!st) return {};
  size_t a = std::min(st->anchor, st->cursor), b = std::max(st->anchor, st->cursor);
  return w->text.substr(a, b - a);
}

bool read_only(HWND hwnd) { return WinQueryWindowULong(hwnd, QWL_STYLE) & ES_READONLY; }

// An empty selection returns false without touching the clipboard. The clipboard is closed even
// when emptying or setting it fails.
bool copy_selection(HWND hwnd) {
  std::string text = selected_text(hwnd);
  HAB hab = WinQueryAnchorBlock(hwnd);
  if (text.empty() || !WinOpenClipbrd(hab)) return false;
  BOOL ok = WinEmptyClipbrd(hab) && WinSetClipbrdData(hab, text.data(), CF_TEXT, CFI_POINTER);
  WinCloseClipbrd(hab);
  return ok;
}

bool paste(HWND hwnd) {
  HAB hab = WinQueryAnchorBlock(hwnd);
  if (read_only(hwnd) || !WinOpenClipbrd(hab)) return false;
  std::string text;
  if (auto *p = static_cast<const char *>(WinQueryClipbrdData(hab, CF_TEXT))) text = p;
  WinCloseClipbrd(hab);
  // Keeps only the text before the first CR or LF. With neither, it keeps the whole text. An empty
  // clipboard still replaces the selection with nothing.
  text = text.substr(0, text.find_first_of("\r\n"));  // one line
  return edit_text(hwnd, [&](std::string &t, EntryFieldState &st) { return insert_text(t, st, text); });
}

// The keys an entry field uses; false sends the key on to the owner.
bool key(HWND hwnd, MPARAM mp1, MPARAM mp2) {
  USHORT fs = SHORT1FROMMP(mp1);
  USHORT chr = SHORT1FROMMP(mp2), vk = SHORT2FROMMP(mp2);
  if (fs & KC_KEYUP) return false;
  bool shift = fs & KC_SHIFT, ctrl_alt = fs & (KC_CTRL | KC_ALT);
  bool ro = read_only(hwnd);
  // Leaving anchor in place while Shift is held extends the selection. The edit always succeeds,
  // so the key is consumed.
  auto move = [&](auto where) {
    return edit_text(hwnd, [&](std::string &t, EntryFieldState &st) {
      st.cursor = where(t, st.cursor);
      if (!shift) st.anchor = st.cursor;
      return true;
    });
  };
  if (fs & KC_VIRTUALKEY) {
    switch (vk) {
      case VK_LEFT: return move([](const std::string &t, size_t c) { return prev_char(t, c); });
      case VK_RIGHT: return move([](const std::string &t, size_t c) { return next_char(t, c); });
      case VK_HOME: return move([](const std::string &, size_t) { return size_t{0}; });
      case VK_END: return move([](const std::string &t, size_t) { return t.size(); });
      case VK_BACKSPACE:
      case VK_DELETE:
        // A read-only field swallows Backspace and Delete instead of passing them on.
        if (ro) return true;
        return edit_text(hwnd, [&](std::string &t, EntryFieldState &st) {
          // With nothing selected, anchor is set one character away so the empty insert deletes
          // that character. Delete at the end leaves anchor equal to cursor, so nothing is
          // removed.
          if (st.anchor == st.cursor) st.anchor = vk == VK_DELETE ? next_char(t, st.cursor) : prev_char(t, st.cursor);
          return insert_text(t, st, {});
        });
      case VK_SPACE:
        break;  // a character like any other
      // Returning false makes entryfield_proc hand the key to WinDefWindowProc.
      default:
        return false;
    }
  }
  // Control characters below 0x20 and Ctrl or Alt combinations are not inserted.
  if ((fs & KC_CHAR) && !ctrl_alt && chr >= 0x20) {
    if (ro) return true;
    std::string bytes;
    if (chr < 0x80) bytes.push_back(static_cast<char>(chr));
    else return true;  // characters beyond ASCII come from the display as text
    return edit_text(hwnd, [&](std::string &t, EntryFieldState &st) { return insert_text(t, st, bytes); });
  }
  return false;
}

MRESULT EXPENTRY entryfield_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case WM_QUERYDLGCODE:
      // The code carries no DLGC_BUTTON bit, so dialog_key's mnemonic handling focuses this
      // control instead of clicking it.
      return MRFROMLONG(DLGC_ENTRYFIELD);
    case WM_CHAR:
      if (key(hwnd, mp1, mp2)) return MRFROMLONG(TRUE);
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS:
      // A nonzero low word of mp2 means the field is gaining the focus.
      notify_owner(hwnd, SHORT1FROMMP(mp2) ? EN_SETFOCUS : EN_KILLFOCUS);
      return nullptr;
    case EM_QUERYCHANGED: {
      std::lock_guard<std::recursive_mutex> g(window_lock());
      EntryFieldState *st = state_of(window_from_handle(hwnd));
      // Reads and clears the flag in one step, so a second query returns FALSE until the text
      // changes again.
      bool was = st && st->changed;
      if (st) st->changed = false;
      return MRFROMLONG(was);
    }
    case EM_QUERYSEL: {
      std::lock_guard<std::recursive_mutex> g(window_lock());
      EntryFieldState *st = state_of(window_from_handle(hwnd));
      if (!st) return nullptr;
      // The start of the selection goes in the low word and its end in the high word, whichever of
      // anchor and cursor comes first.
      return MRFROM2SHORT(std::min(st->anchor, st->cursor), std::max(st->anchor, st->cursor));
    }
    case EM_SETSEL:
      return MRFROMLONG(edit_text(hwnd, [&](std::string &t, EntryFieldState &st) {
        // Clamps a position to the text's end and moves one inside a character back to its start.
        // For "aé", 2 becomes 1.
        auto clamp = [&](size_t at) {
          at = std::min<size_t>(at, t.size());
          while (at > 0 && at < t.size() && continuation(t[at])) --at;
          return at;
        };
        // The anchor comes from the low word and the cursor from the high word. The text is
        // untouched, so no EN_CHANGE is sent.
        st.anchor = clamp(SHORT1FROMMP(mp1));
        st.cursor = clamp(SHORT2FROMMP(mp1));
        return true;
      }));
    case EM_SETTEXTLIMIT: {
      {
        std::lock_guard<std::recursive_mutex> g(window_lock());
        EntryFieldState *st = state_of(window_from_handle(hwnd));
        if (!st) return MRFROMLONG(FALSE);
        // Text already longer than the new limit is kept. From then on, room is 0 for every
        // insert.
        st->limit = SHORT1FROMMP(mp1);
      }
      // The shown field enforces the limit as the user types: it must know the new one.
      notify_window_changed(hwnd, kChangeSelection);
      return MRFROMLONG(TRUE);
    }
    case EM_COPY:
      return MRFROMLONG(copy_selection(hwnd));
    case EM_CUT:
      // Cut copies the selection and then falls through to clear it. An empty selection fails to
      // copy, so nothing is removed.
      if (read_only(hwnd) || !copy_selection(hwnd)) return MRFROMLONG(FALSE);
      [[fallthrough]];
    case EM_CLEAR:
      if (read_only(hwnd)) return MRFROMLONG(FALSE);
      return MRFROMLONG(edit_text(hwnd, [](std::string &t, EntryFieldState &st) { return insert_text(t, st, {}); }));
    case EM_PASTE:
      return MRFROMLONG(paste(hwnd));
    case EM_QUERYREADONLY:
      return MRFROMLONG(read_only(hwnd));
    case EM_SETREADONLY: {
      // Returns the previous read-only state. A nonzero mp1 sets ES_READONLY and zero clears it.
      BOOL was = read_only(hwnd);
      ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
      WinSetWindowULong(hwnd, QWL_STYLE, mp1 ? style | ES_READONLY : style & ~ES_READONLY);
      notify_window_changed(hwnd, kChangeEnabled);
      return MRFROMLONG(was);
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

PFNWP entryfield_window_proc() { return entryfield_proc; }
std::unique_ptr<ControlState> make_entryfield_state() { return std::make_unique<EntryFieldState>(); }

bool is_entryfield(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == entryfield_proc;
}

// For text set from outside the field. The limit is raised to at least the text's length, the
// cursor goes to the end with nothing selected, and EN_CHANGE is sent even if the text is the
// same.
void entryfield_text_set(HWND hwnd) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    EntryFieldState *st = state_of(w);
    if (!st) return;
    st->limit = std::max(st->limit, w->text.size());
    st->cursor = st->anchor = w->text.size();
    st->changed = true;
  }
  notify_owner(hwnd, EN_CHANGE);
}

// Takes an edit reported by the display. The positions are clamped to the text's size but not
// moved to character starts, and the limit is not applied here.
void entryfield_edited(HWND hwnd, const std::string &text, size_t cursor, size_t anchor) {
  bool text_changed;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    EntryFieldState *st = state_of(w);
    if (!st) return;
    text_changed = w->text != text;
    w->text = text;
    st->cursor = std::min(cursor, text.size());
    st->anchor = std::min(anchor, text.size());
    if (text_changed) st->changed = true;
  }
  if (text_changed) notify_owner(hwnd, EN_CHANGE);
}

// Returns a snapshot copied under the lock, or an empty view for a window that is not an entry
// field.
EntryFieldView entryfield_view(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  EntryFieldState *st = state_of(w);
  if (!st) return {};
  return {w->text, st->cursor, st->anchor, st->limit};
}

}  // namespace pm
