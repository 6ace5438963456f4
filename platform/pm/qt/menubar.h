// A menu bar widget kept in step with a menu window of the core: one action per item,
// a popup per submenu; choosing an item sends MM_CHOOSEITEM to its menu window.
#ifndef PELORIN_PM_QT_MENUBAR_H
#define PELORIN_PM_QT_MENUBAR_H

#include "pm/pmwin.h"

class QMenuBar;
class QWidget;

namespace pm::qt {

// Brings bar up to the items of menu (a top-level menu window). Runs on the display
// thread whenever the menu changed.
void rebuild_menu_bar(HWND menu, QMenuBar *bar);
// F1 on a menu bar or popup of ours asks for the help of the item under the cursor.
// True when the key was taken.
bool ask_menu_item_help(QWidget *target);

}  // namespace pm::qt

#endif
