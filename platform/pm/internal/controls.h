// What the display driver and the kit may read of the built-in controls besides the
// list box (see listbox.h): frames and menus.
#ifndef PELORIN_PM_INTERNAL_CONTROLS_H
#define PELORIN_PM_INTERNAL_CONTROLS_H

#include <memory>
#include <string>
#include <vector>

#include "pm/internal/core.h"

namespace pm {

PFNWP frame_window_proc();
PFNWP menu_window_proc();
PFNWP button_window_proc();
PFNWP listbox_window_proc();
PFNWP static_window_proc();
PFNWP entryfield_window_proc();
std::unique_ptr<ControlState> make_entryfield_state();
std::unique_ptr<ControlState> make_button_state();
std::unique_ptr<ControlState> make_frame_state();
std::unique_ptr<ControlState> make_menu_state();
std::unique_ptr<ControlState> make_listbox_state();

// A window of one of the built-in classes (by its procedure, so a subclassed window
// counts as what it was made as).
bool is_frame(HWND hwnd);
bool is_menu(HWND hwnd);
bool is_listbox(HWND hwnd);
bool is_button(HWND hwnd);
bool is_entryfield(HWND hwnd);

// Entry fields. What the display shows of one; positions are byte offsets.
struct EntryFieldView {
  std::string text;
  size_t cursor = 0, anchor = 0, limit = 0;
};
EntryFieldView entryfield_view(HWND hwnd);
// WinSetWindowText changed the text: the cursor goes to its end and the owner hears
// EN_CHANGE.
void entryfield_text_set(HWND hwnd);
// The user edited the text in the display's own field.
void entryfield_edited(HWND hwnd, const std::string &text, size_t cursor, size_t anchor);

// Buttons: BS_ primary style and check state (0 or 1).
ULONG button_kind(HWND hwnd);
USHORT button_check(HWND hwnd);

struct MenuItemView {
  MENUITEM item;
  std::string text;
};
// The items of a menu window, in order; empty for anything else.
std::vector<MenuItemView> menu_items(HWND menu);
// The top-level menu (FID_MENU of a frame) that a submenu belongs to.
HWND top_menu_of(HWND menu);

HPOINTER frame_icon(HWND frame);
HACCEL frame_accel_table(HWND frame);
void set_frame_accel_table(HWND frame, HACCEL haccel);

}  // namespace pm

#endif
