// Help instances: their creation from a HELPINIT (help table, title, help library),
// their association with application windows, and the instance window, which shows
// panels (recorded for tests, and handed to the display driver) and takes the keys
// and extended help requests of the help window.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"
#include "pm/internal/help.h"
#include "pm/internal/helpfile.h"
#include "pm/internal/helpinstance.h"

namespace pm {
namespace {

constexpr const char *kHelpInstanceClass = "#HelpInstance";

struct Instance {
  std::string title;
  bool show_panel_id = false;
  HMODULE hmod = 0;
  const HELPTTEMPLATE *table = nullptr;
  HelpLibrary library;  // not changed after creation
  HWND current = 0;     // guarded by g_lock
};

std::mutex g_lock;
std::map<HWND, std::shared_ptr<Instance>> g_instances;  // by instance window
std::map<HWND, HWND> g_associations;                    // application window -> instance

std::mutex g_record_lock;
std::vector<HelpPanel> g_shown;
std::atomic<bool> g_fail_next_allocation{false};

std::shared_ptr<Instance> find_instance(HWND hwnd) {
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_instances.find(hwnd);
  return it == g_instances.end() ? nullptr : it->second;
}

bool is_root(HWND hwnd) { return hwnd == HWND_DESKTOP || hwnd == HWND_OBJECT; }

// Returns 0 when the panel is shown, else why not. Runs on the instance's thread.
ULONG show_panel(HWND hwnd, USHORT number) {
  std::shared_ptr<Instance> inst = find_instance(hwnd);
  if (!inst) return HMERR_PANEL_NOT_FOUND;
  auto it = inst->library.find(number);
  if (it == inst->library.end()) return HMERR_PANEL_NOT_FOUND;
  HelpPanel panel;
  try {
    if (g_fail_next_allocation.exchange(false)) throw std::bad_alloc();
    std::string title = inst->show_panel_id ? std::to_string(number) + " " + it->second.title : it->second.title;
    panel = HelpPanel{hwnd, number, inst->title, std::move(title), it->second.text};
    std::lock_guard<std::mutex> g(g_record_lock);
    g_shown.push_back(panel);
  } catch (const std::bad_alloc &) {
    return HMERR_NO_MEMORY;
  }
  tell_display(hwnd, [&](Driver &d) { d.help_show(panel); });
  return 0;
}

MRESULT EXPENTRY instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
  switch (msg) {
    case HM_DISPLAY_HELP: {
      ULONG err = SHORT1FROMMP(mp2) == HM_RESOURCEID ? show_panel(hwnd, SHORT1FROMMP(mp1)) : HMERR_PANEL_NOT_FOUND;
      // Without memory help cannot go on, whoever asked: the window is told.
      if (err == HMERR_NO_MEMORY)
        if (HWND window = help_current_window(hwnd)) WinSendMsg(window, HM_ERROR, MPFROMLONG(err), nullptr);
      return MRFROMLONG(err);
    }
    case HM_KEYS_HELP:
      request_keys_help(hwnd);
      return nullptr;
    case HM_EXT_HELP:
      request_extended_help(hwnd);
      return nullptr;
    case WM_DESTROY: {
      {
        std::lock_guard<std::mutex> g(g_lock);
        g_instances.erase(hwnd);
        std::erase_if(g_associations, [hwnd](const auto &a) { return a.second == hwnd; });
      }
      tell_display(hwnd, [&](Driver &d) { d.help_hide(hwnd); });
      return nullptr;
    }
    default:
      return WinDefWindowProc(hwnd, msg, mp1, mp2);
  }
}

// The help table named by a HELPINIT: only the resource form is supported.
bool help_table_id(PHELPTABLE table, USHORT *id) {
  auto value = reinterpret_cast<uintptr_t>(table);
  if (value >> 16 != 0xFFFF) return false;
  *id = static_cast<USHORT>(value);
  return true;
}

}  // namespace

bool is_help_instance(HWND hwnd) { return find_instance(hwnd) != nullptr; }

HWND associated_window(HWND hwnd) {
  bool owner_taken = false;
  for (HWND w = hwnd; w && !is_root(w);) {
    if (help_instance_of(w)) return w;
    HWND parent = WinQueryWindow(w, QW_PARENT);
    if (parent && !is_root(parent)) {
      w = parent;
    } else if (!owner_taken) {
      owner_taken = true;  // once: owners may form a ring
      w = WinQueryWindow(w, QW_OWNER);
    } else {
      break;
    }
  }
  return 0;
}

HWND help_instance_of(HWND associated) {
  if (!associated || !WinIsWindow(0, associated)) return 0;  // a stale entry is no association
  std::lock_guard<std::mutex> g(g_lock);
  auto it = g_associations.find(associated);
  return it == g_associations.end() ? 0 : it->second;
}

HWND help_current_window(HWND instance) {
  std::shared_ptr<Instance> inst = find_instance(instance);
  if (!inst) return 0;
  HWND window;
  {
    std::lock_guard<std::mutex> g(g_lock);
    window = inst->current;
  }
  return WinIsWindow(0, window) ? window : 0;
}

void set_help_current_window(HWND instance, HWND window) {
  std::shared_ptr<Instance> inst = find_instance(instance);
  std::lock_guard<std::mutex> g(g_lock);
  if (inst) inst->current = window;
}

std::optional<HELPTITEM> help_table_entry(HWND instance, USHORT window_id) {
  std::shared_ptr<Instance> inst = find_instance(instance);
  if (!inst || !inst->table) return std::nullopt;
  for (ULONG i = 0; i < inst->table->cItems; ++i)
    if (inst->table->aItems[i].idAppWindow == window_id) return inst->table->aItems[i];
  return std::nullopt;
}

USHORT help_subtable_panel(HWND instance, USHORT subtable, USHORT item) {
  std::shared_ptr<Instance> inst = find_instance(instance);
  if (!inst) return 0;
  auto *t = static_cast<const HELPSUBTTEMPLATE *>(PmFindResource(inst->hmod, RT_HELPSUBTABLE, subtable));
  for (ULONG i = 0; t && i < t->cItems; ++i)
    if (t->aItems[i].idItem == item) return t->aItems[i].idPanel;
  return 0;
}

std::vector<HelpPanel> recorded_help_panels() {
  std::lock_guard<std::mutex> g(g_record_lock);
  return g_shown;
}

void clear_help_recordings() {
  std::lock_guard<std::mutex> g(g_record_lock);
  g_shown.clear();
}

void help_fail_next_allocation() { g_fail_next_allocation.store(true); }

}  // namespace pm

using namespace pm;

extern "C" {

HWND WinCreateHelpInstance(HAB hab, PHELPINIT phinit) {
  (void)hab;
  USHORT table_id = 0;
  if (!phinit || phinit->cb < sizeof(HELPINIT) ||
      (phinit->phtHelpTable && !help_table_id(phinit->phtHelpTable, &table_id))) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  std::shared_ptr<Instance> inst;
  ULONG rc;
  try {
    inst = std::make_shared<Instance>();
    inst->title = phinit->pszHelpWindowTitle ? phinit->pszHelpWindowTitle : "";
    inst->show_panel_id = phinit->fShowPanelId != 0;
    inst->hmod = phinit->hmodHelpTableModule;
    rc = load_help_library(phinit->pszHelpLibraryName, &inst->library);
  } catch (const std::bad_alloc &) {
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  if (table_id) {
    inst->table = static_cast<const HELPTTEMPLATE *>(PmFindResource(inst->hmod, RT_HELPTABLE, table_id));
    if (!inst->table && !rc) rc = HMERR_NO_HELP_TABLE;
  }

  WinRegisterClass(hab, kHelpInstanceClass, instance_proc, 0, 0);
  HWND hwnd = WinCreateWindow(HWND_OBJECT, kHelpInstanceClass, inst->title.c_str(), 0, 0, 0, 0, 0, 0, HWND_TOP, 0,
                              nullptr, nullptr);
  if (!hwnd) return 0;  // no message queue on this thread, or no room: the error is set
  try {
    std::lock_guard<std::mutex> g(g_lock);
    g_instances.emplace(hwnd, std::move(inst));
  } catch (const std::bad_alloc &) {
    WinDestroyWindow(hwnd);
    set_last_error(PMERR_NO_SPACE);
    return 0;
  }
  // A library that is missing or unreadable still gives an instance: the caller sees
  // the code and decides (start-up then destroys it and goes on without help).
  phinit->ulReturnCode = rc;
  return hwnd;
}

BOOL WinDestroyHelpInstance(HWND hwndHelpInstance) {
  if (!is_help_instance(hwndHelpInstance)) {
    set_last_error(PMERR_INVALID_HWND);
    return FALSE;
  }
  return WinDestroyWindow(hwndHelpInstance);
}

BOOL WinAssociateHelpInstance(HWND hwndHelpInstance, HWND hwndApp) {
  std::shared_ptr<Instance> inst = hwndHelpInstance ? find_instance(hwndHelpInstance) : nullptr;
  if (!WinIsWindow(0, hwndApp) || (hwndHelpInstance && !inst)) {
    set_last_error(PMERR_INVALID_HWND);
    return FALSE;
  }
  std::lock_guard<std::mutex> g(g_lock);
  std::erase_if(g_associations, [](const auto &a) { return !WinIsWindow(0, a.first); });  // windows gone since
  if (!inst) {
    g_associations.erase(hwndApp);  // 0 ends the window's association
    return TRUE;
  }
  g_associations[hwndApp] = hwndHelpInstance;
  inst->current = hwndApp;
  return TRUE;
}

HWND WinQueryHelpInstance(HWND hwndApp) { return help_instance_of(associated_window(hwndApp)); }

}  // extern "C"
