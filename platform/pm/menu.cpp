// The built-in menu: items with id, text, style and attributes, and submenus (each a
// menu window of its own). A chosen item posts WM_COMMAND to the menu's owner, the
// frame, unless it is disabled.
#include <algorithm>
#include <cstring>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// Items in display order; renumber keeps each item's iPosition equal to its index.
struct MenuState : ControlState {
  std::vector<MenuItemView> items;
};

MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Yields the state only for windows whose class procedure is menu_proc, so any other handle reads
// as no menu.
MenuState *state_of(Window *w) {
  return w && w->cls && w->cls->proc == menu_proc ? static_cast<MenuState *>(w->control.get()) : nullptr;
}

// Finds item id in menu (and its submenus when deep). Caller holds window_lock().
MenuItemView *find_item(HWND menu, USHORT id, bool deep, HWND *found_in = nullptr) {
  // Searches this menu's own items first and then each submenu depth first, so an id in the menu
  // itself wins over the same id in a submenu; found_in gets the menu that holds the item.
  MenuState *st = state_of(window_from_handle(menu));
  if (!st) return nullptr;
  for (MenuItemView &it : st->items) {
    if (it.item.id == id) {
      if (found_in) *found_in = menu;
      return &it;
    }
  }
  if (!deep) return nullptr;
  for (MenuItemView &it : st->items)
    if (it.item.hwndSubMenu)
      if (MenuItemView *sub = find_item(it.item.hwndSubMenu, id, true, found_in)) return sub;
  return nullptr;
}

void menu_changed(HWND menu) {
  // A change in a submenu is reported for the menu bar that holds it.
  HWND top = top_menu_of(menu);
  tell_display(top, [&](Driver &d) { d.menu_changed(top); });
}

// Items know their position; after an insert or a delete they are numbered again.
void renumber(MenuState &st) {
  for (size_t i = 0; i < st.items.size(); ++i) st.items[i].item.iPosition = static_cast<SHORT>(i);
}

MRESULT insert_item(HWND hwnd, const MENUITEM *mi, const char *text) {
  if (!mi) return MRFROMLONG(MIT_ERROR);
  LONG pos;
  HWND owner = 0;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    MenuState *st = state_of(w);
    if (!st) return MRFROMLONG(MIT_ERROR);
    // MIT_END, a negative position or one past the end appends: with 3 items, iPosition 7 gives 3.
    pos = (mi->iPosition == MIT_END || mi->iPosition < 0 || static_cast<size_t>(mi->iPosition) > st->items.size())
              ? static_cast<LONG>(st->items.size())
              : mi->iPosition;
    // The item's own iPosition is copied in and then overwritten by renumber.
    st->items.insert(st->items.begin() + pos, MenuItemView{*mi, text ? text : ""});
    renumber(*st);
    owner = w->owner;
  }
  // A submenu's commands go where the menu bar's go.
  if (mi->hwndSubMenu) WinSetOwner(mi->hwndSubMenu, owner);
  // Both calls after the locked block run without window_lock held.
  menu_changed(hwnd);
  return MRFROMLONG(pos);
}

MRESULT delete_item(HWND hwnd, USHORT id, bool deep) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    HWND in = 0;
    MenuItemView *it = find_item(hwnd, id, deep, &in);
    if (!it) return MRFROMLONG(FALSE);
    // The item may sit in a submenu; it is erased from the menu that found_in named, and that menu
    // is renumbered.
    MenuState *st = state_of(window_from_handle(in));
    st->items.erase(st->items.begin() + (it - st->items.data()));
    renumber(*st);
  }
  menu_changed(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT query_item(HWND hwnd, USHORT id, bool deep, MENUITEM *out) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuItemView *it = find_item(hwnd, id, deep);
  if (!it || !out) return MRFROMLONG(FALSE);
  *out = it->item;
  return MRFROMLONG(TRUE);
}

MRESULT query_item_count(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuState *st = state_of(window_from_handle(hwnd));
  // A handle that is not a menu counts as 0 items.
  return MRFROMLONG(st ? static_cast<LONG>(st->items.size()) : 0);
}

MRESULT query_item_text(HWND hwnd, USHORT id, LONG cch, char *buf) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  // Always searches submenus and returns the bytes copied, cut to cch - 1: a 9-byte text with cch
  // 5 gives 4 bytes and a zero. Not found or no buffer gives 0.
  MenuItemView *it = find_item(hwnd, id, true);
  if (!it || !buf || cch <= 0) return MRFROMLONG(0);
  size_t n = std::min<size_t>(it->text.size(), static_cast<size_t>(cch) - 1);
  std::memcpy(buf, it->text.data(), n);
  buf[n] = '\0';
  return MRFROMLONG(static_cast<LONG>(n));
}

MRESULT set_item_text(HWND hwnd, USHORT id, const char *text) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    MenuItemView *it = find_item(hwnd, id, true);
    if (!it) return MRFROMLONG(FALSE);
    it->text = text ? text : "";
  }
  menu_changed(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT item_id_from_position(HWND hwnd, LONG pos) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuState *st = state_of(window_from_handle(hwnd));
  // Out-of-range positions return MIT_ERROR in place of an id.
  if (!st || pos < 0 || static_cast<size_t>(pos) >= st->items.size()) return MRFROMLONG(MIT_ERROR);
  return MRFROMLONG(st->items[static_cast<size_t>(pos)].item.id);
}

MRESULT query_item_attr(HWND hwnd, USHORT id, bool deep, USHORT mask) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuItemView *it = find_item(hwnd, id, deep);
  // Only the bits in mask are returned, and 0 when the item is not found.
  return MRFROMLONG(it ? (it->item.afAttribute & mask) : 0);
}

MRESULT set_item_attr(HWND hwnd, USHORT id, bool deep, USHORT mask, USHORT data) {
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    MenuItemView *it = find_item(hwnd, id, deep);
    if (!it) return MRFROMLONG(FALSE);
    // Bits inside mask take data's bits and the others stay: attribute 0x5, mask 0x4 and data 0
    // give 0x1.
    it->item.afAttribute = static_cast<USHORT>((it->item.afAttribute & ~mask) | (data & mask));
  }
  menu_changed(hwnd);
  return MRFROMLONG(TRUE);
}

MRESULT is_item_valid(HWND hwnd, USHORT id, bool deep) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuItemView *it = find_item(hwnd, id, deep);
  // Valid means found and not disabled.
  return MRFROMLONG(it && !(it->item.afAttribute & MIA_DISABLED));
}

// An enabled command item posts its command to the owner of the menu bar.
MRESULT choose_item(HWND hwnd, USHORT id) {
  HWND owner;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    MenuItemView *it = find_item(hwnd, id, true);
    // Disabled items and items that open a submenu post nothing.
    if (!it || (it->item.afAttribute & MIA_DISABLED) || (it->item.afStyle & MIS_SUBMENU)) return MRFROMLONG(FALSE);
    // The owner comes from the top menu, so commands from nested submenus reach the same window.
    Window *top = window_from_handle(top_menu_of(hwnd));
    owner = top ? top->owner : 0;
  }
  if (!owner) return MRFROMLONG(FALSE);
  // Returns what WinPostMsg returned; the command is posted, not sent.
  return MRFROMLONG(WinPostMsg(owner, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, FALSE)));
}

// Submenus are windows of their own under the object window: they go with their menu.
MRESULT destroy_submenus(HWND hwnd) {
  // menu_items returns a copy taken under the lock, so destroying submenus does not walk the live
  // item list.
  for (const MenuItemView &it : menu_items(hwnd))
    if (it.item.hwndSubMenu) WinDestroyWindow(it.item.hwndSubMenu);
  return nullptr;
}

// mp1 of most messages: the item id, and whether to look into submenus too.
MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  // These are decoded for every message, but only messages that take an id read them.
  // MM_INSERTITEM's mp1 is a MENUITEM pointer, MM_QUERYITEMTEXT reads the high short as the buffer
  // size and MM_ITEMIDFROMPOSITION reads the low short as a signed position.
  USHORT id = SHORT1FROMMP(mp1);
  bool deep = SHORT2FROMMP(mp1) != 0;
  switch (msg) {
    case WM_DESTROY: return destroy_submenus(hwnd);
    case MM_INSERTITEM: return insert_item(hwnd, static_cast<const MENUITEM *>(mp1), static_cast<const char *>(mp2));
    case MM_DELETEITEM: return delete_item(hwnd, id, deep);
    case MM_QUERYITEM: return query_item(hwnd, id, deep, static_cast<MENUITEM *>(mp2));
    case MM_QUERYITEMCOUNT: return query_item_count(hwnd);
    case MM_QUERYITEMTEXT: return query_item_text(hwnd, id, static_cast<SHORT>(SHORT2FROMMP(mp1)), static_cast<char *>(mp2));
    case MM_SETITEMTEXT: return set_item_text(hwnd, id, static_cast<const char *>(mp2));
    case MM_ITEMIDFROMPOSITION: return item_id_from_position(hwnd, static_cast<SHORT>(SHORT1FROMMP(mp1)));
    case MM_QUERYITEMATTR: return query_item_attr(hwnd, id, deep, SHORT1FROMMP(mp2));
    case MM_SETITEMATTR: return set_item_attr(hwnd, id, deep, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    case MM_ISITEMVALID: return is_item_valid(hwnd, id, deep);
    case MM_CHOOSEITEM: return choose_item(hwnd, id);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

}  // namespace

PFNWP menu_window_proc() { return menu_proc; }
// Pairs with menu_window_proc: state_of casts a window's control to MenuState only when its
// procedure is menu_proc.
std::unique_ptr<ControlState> make_menu_state() { return std::make_unique<MenuState>(); }

bool is_menu(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  return state_of(window_from_handle(hwnd)) != nullptr;
}

std::vector<MenuItemView> menu_items(HWND menu) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  MenuState *st = state_of(window_from_handle(menu));
  // A copy of the items, or an empty list for a handle that is not a menu.
  return st ? st->items : std::vector<MenuItemView>{};
}

HWND top_menu_of(HWND menu) {
  // A submenu's parent is the object window; the menu bar that holds it is found by
  // searching the frames' menus. Menus are few, so a walk is fine.
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(menu);
  if (!w) return 0;
  // A menu whose parent is not the object window is taken as a top menu itself.
  if (w->parent != HWND_OBJECT) return menu;
  HWND result = menu;
  // Walks every window under the desktop and the object window for a menu that lists this one as a
  // submenu, then climbs from that menu by recursion, which the recursive window_lock allows. A
  // menu that no other menu holds is its own top.
  std::vector<HWND> stack{HWND_DESKTOP, HWND_OBJECT};
  while (!stack.empty()) {
    Window *cur = window_from_handle(stack.back());
    stack.pop_back();
    if (!cur) continue;
    if (MenuState *st = state_of(cur)) {
      for (MenuItemView &it : st->items)
        if (it.item.hwndSubMenu == menu) return top_menu_of(cur->hwnd);
    }
    for (HWND c : cur->children) stack.push_back(c);
  }
  return result;
}

}  // namespace pm
