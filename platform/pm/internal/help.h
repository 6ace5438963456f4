// The help manager's entries for the rest of the platform: WM_HELP in the default
// window procedure, F1 in a menu or a message box (the display driver's), and what
// tests read of it.
#ifndef PELORIN_PM_INTERNAL_HELP_H
#define PELORIN_PM_INTERNAL_HELP_H

#include <vector>

#include "pm/internal/driver.h"

namespace pm {

// WM_HELP in WinDefWindowProc: when hwnd is a window associated with a help instance,
// or the client window of one, gives help on the window with the focus and returns
// true.
bool help_on_wm_help(HWND hwnd);
// F1 on a highlighted menu item: help on item id of that menu (any level of it).
// Not a WM_HELP with the item's id: the programs route WM_HELP's mp1 like a
// command, so F1 on "~Print" would print.
void help_for_menu_item(HWND menu, USHORT id);
// F1 in a message box: the box's window id (WinMessageBox's idWindow) is both its help
// table entry and its item, so a box gets its own panel.
void help_for_message_box(HWND owner, ULONG id);

// Every panel shown, in order, on any instance.
std::vector<HelpPanel> recorded_help_panels();
void clear_help_recordings();
// Makes the help manager's next allocation for showing a panel fail, as when memory
// runs out.
void help_fail_next_allocation();

}  // namespace pm

#endif
