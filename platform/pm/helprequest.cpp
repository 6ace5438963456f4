// What the help manager does when help is asked for: F1 (WM_HELP, or the display
// driver for a menu item or a message box), keys help and extended help. It finds the
// panel through the help table and subtable and otherwise asks the application
// window, with the HM_ messages that the programs' default window procedure answers.
#include "pm/internal/help.h"
#include "pm/internal/helpinstance.h"

namespace pm {
namespace {

USHORT window_id(HWND hwnd) { return WinQueryWindowUShort(hwnd, QWS_ID); }

bool is_inside(HWND hwnd, HWND ancestor) {
  for (HWND w = hwnd; w && w != HWND_DESKTOP && w != HWND_OBJECT; w = WinQueryWindow(w, QW_PARENT))
    if (w == ancestor) return true;
  return false;
}

// Shows a panel that the help manager chose itself; a failure goes to the window as
// HM_ERROR (out of memory has been reported by the instance already).
void show_or_report(HWND instance, HWND window, USHORT panel) {
  if (!is_help_instance(instance)) return;
  auto err = static_cast<ULONG>(
      LONGFROMMR(WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMSHORT(panel), MPFROMSHORT(HM_RESOURCEID))));
  if (err && err != HMERR_NO_MEMORY && WinIsWindow(0, window))
    WinSendMsg(window, HM_ERROR, MPFROMLONG(err), nullptr);
}

void extended_help(HWND instance, HWND window, const std::optional<HELPTITEM> &entry) {
  if (!entry || !entry->idExtPanel)
    WinSendMsg(window, HM_EXT_HELP_UNDEFINED, nullptr, nullptr);
  else
    show_or_report(instance, window, entry->idExtPanel);
}

}  // namespace

void request_help(HWND instance, HWND window, USHORT table_id, SHORT context, USHORT item) {
  set_help_current_window(instance, window);
  std::optional<HELPTITEM> entry = help_table_entry(instance, table_id);
  if (USHORT panel = entry ? help_subtable_panel(instance, entry->idSubTable, item) : 0) {
    show_or_report(instance, window, panel);
    return;
  }
  if (WinSendMsg(window, HM_HELPSUBITEM_NOT_FOUND, MPFROMSHORT(context), MPFROM2SHORT(item, table_id))) return;
  if (is_help_instance(instance)) extended_help(instance, window, entry);  // unless the window gave help up
}

void request_keys_help(HWND instance) {
  HWND window = help_current_window(instance);
  if (!window) return;
  auto panel = static_cast<USHORT>(LONGFROMMR(WinSendMsg(window, HM_QUERY_KEYS_HELP, nullptr, nullptr)));
  if (panel) show_or_report(instance, window, panel);
}

void request_extended_help(HWND instance) {
  if (HWND window = help_current_window(instance))
    extended_help(instance, window, help_table_entry(instance, window_id(window)));
}

bool help_on_wm_help(HWND hwnd) {
  HWND window = help_instance_of(hwnd) ? hwnd : 0;
  if (!window && window_id(hwnd) == FID_CLIENT) {
    HWND frame = WinQueryWindow(hwnd, QW_PARENT);
    if (help_instance_of(frame)) window = frame;
  }
  if (!window) return false;
  HWND instance = help_instance_of(window);
  USHORT id = window_id(window);
  // Help on the control that has the focus; with the focus on the window itself (or
  // on its client, or elsewhere), help on the window.
  HWND focus = WinQueryFocus(HWND_DESKTOP);
  HWND client = WinWindowFromID(window, FID_CLIENT);
  if (focus && focus != window && focus != client && is_inside(focus, window))
    request_help(instance, window, id, HLPM_WINDOW, window_id(focus));
  else
    request_help(instance, window, id, HLPM_FRAME, id);
  return true;
}

void help_for_menu_item(HWND menu, USHORT id) {
  if (HWND window = associated_window(menu)) request_help(help_instance_of(window), window, window_id(window), HLPM_MENU, id);
}

void help_for_message_box(HWND owner, ULONG id) {
  HWND window = associated_window(owner);
  if (window) request_help(help_instance_of(window), window, static_cast<USHORT>(id), HLPM_WINDOW, static_cast<USHORT>(id));
}

}  // namespace pm
