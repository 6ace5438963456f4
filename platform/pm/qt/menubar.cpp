// Menu bars of the Qt display driver; see menubar.h.
#include "menubar.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "look.h"
#include "pm/internal/controls.h"
#include "pm/internal/help.h"

namespace pm::qt {
namespace {

// The menu window that a bar or popup shows, for help on its items.
const char *const kMenuProperty = "pm-menu";

void make_choice(QAction *action, HWND menu, USHORT id) {
  action->setData(id);
  QObject::connect(action, &QAction::triggered, action,
                   [menu, id] { WinSendMsg(menu, MM_CHOOSEITEM, MPFROMSHORT(id), nullptr); });
}

bool same_items(const QList<QAction *> &actions, const std::vector<MenuItemView> &items) {
  if (actions.size() != static_cast<qsizetype>(items.size())) return false;
  for (size_t i = 0; i < items.size(); ++i)
    if (actions[i]->data().toInt() != items[i].item.id) return false;
  return true;
}

void add_items(QMenuBar *bar, HWND menu, const std::vector<MenuItemView> &items) {
  bar->clear();
  for (const MenuItemView &it : items) {
    HWND submenu = it.item.hwndSubMenu;
    if (!submenu) {
      make_choice(bar->addAction(mnemonic_text(it.text.c_str())), menu, it.item.id);
      continue;
    }
    QMenu *popup = bar->addMenu(mnemonic_text(it.text.c_str()));
    popup->setProperty(kMenuProperty, static_cast<uint>(submenu));
    popup->menuAction()->setData(it.item.id);
    for (const MenuItemView &si : menu_items(submenu)) {
      if (si.item.afStyle & MIS_SEPARATOR) popup->addSeparator()->setData(si.item.id);
      else make_choice(popup->addAction(mnemonic_text(si.text.c_str())), submenu, si.item.id);
    }
  }
}

void update_items(QMenuBar *bar, const std::vector<MenuItemView> &items) {
  QList<QAction *> actions = bar->actions();
  for (size_t i = 0; i < items.size(); ++i) {
    actions[i]->setText(mnemonic_text(items[i].text.c_str()));
    actions[i]->setEnabled(!(items[i].item.afAttribute & MIA_DISABLED));
    QMenu *popup = actions[i]->menu();
    if (!popup) continue;
    std::vector<MenuItemView> subitems = menu_items(items[i].item.hwndSubMenu);
    QList<QAction *> sub = popup->actions();
    for (qsizetype k = 0; k < sub.size() && k < static_cast<qsizetype>(subitems.size()); ++k) {
      const USHORT attr = subitems[k].item.afAttribute;
      sub[k]->setEnabled(!(attr & MIA_DISABLED));
      // An item that was ever checked keeps its box, checked or not.
      if (attr & MIA_CHECKED) sub[k]->setCheckable(true);
      if (sub[k]->isCheckable()) sub[k]->setChecked(attr & MIA_CHECKED);
    }
  }
}

}  // namespace

void rebuild_menu_bar(HWND menu, QMenuBar *bar) {
  // Items keep their QAction when only text or attributes changed, so a menu that is
  // open while a thread grays an item does not close under the user.
  std::vector<MenuItemView> items = menu_items(menu);
  bar->setProperty(kMenuProperty, static_cast<uint>(menu));
  if (!same_items(bar->actions(), items)) add_items(bar, menu, items);
  update_items(bar, items);
}

bool ask_menu_item_help(QWidget *target) {
  QVariant menu = target->property(kMenuProperty);
  QAction *active = nullptr;
  if (auto *bar = qobject_cast<QMenuBar *>(target)) active = bar->activeAction();
  else if (auto *popup = qobject_cast<QMenu *>(target)) active = popup->activeAction();
  if (!menu.isValid() || !active) return false;
  help_for_menu_item(static_cast<HWND>(menu.toUInt()), static_cast<USHORT>(active->data().toInt()));
  return true;
}

}  // namespace pm::qt
