// Program resources: the registry of compiled-in resource tables, and the calls that
// load strings, menus, accelerator tables and pointers from it. Also the translation
// of keys through a frame's accelerator table.
#include <cctype>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/pmres.h"

namespace pm {
namespace {

// One lock guards both the resource map and the accelerator tables.
std::mutex g_res_lock;
// Being a function-local static, the map is built on first use, even when registration runs during
// another file's static initialization.
std::map<std::tuple<HMODULE, ULONG, ULONG>, const void *> &resource_map() {
  static std::map<std::tuple<HMODULE, ULONG, ULONG>, const void *> m;
  return m;
}

HandleTable<std::vector<ACCEL>> g_accels;  // guarded by g_res_lock
// Owns the tables whose raw pointers g_accels holds; entries are only ever added here, so an
// accelerator handle stays valid for the life of the program.
std::vector<std::unique_ptr<std::vector<ACCEL>>> g_accel_storage;

// A resource pointer handle is its id plus this base: id 5 gives 0x10005. Handles below the base
// are not resource pointers.
constexpr HPOINTER kResourcePointerBase = 0x10000;

// Items are appended in template order. Each submenu is an object window owned by owner with the
// item's id, and it is filled recursively before its item is inserted. The first failure returns
// false.
bool build_menu(HWND menu, const MENUTEMPLATE *t, HWND owner) {
  for (ULONG i = 0; i < t->cItems; ++i) {
    const MENUTITEM &ti = t->aItems[i];
    MENUITEM mi{};
    mi.iPosition = MIT_END;
    mi.afStyle = ti.afStyle;
    mi.afAttribute = ti.afAttribute;
    mi.id = ti.id;
    if (ti.pSubmenu) {
      mi.afStyle |= MIS_SUBMENU;
      mi.hwndSubMenu = WinCreateWindow(HWND_OBJECT, WC_MENU, nullptr, 0, 0, 0, 0, 0, owner, HWND_TOP, ti.id,
                                       nullptr, nullptr);
      if (!mi.hwndSubMenu || !build_menu(mi.hwndSubMenu, ti.pSubmenu, owner)) return false;
    }
    // MM_INSERTITEM answers with a negative value when it fails.
    if (LONGFROMMR(WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&mi), MPFROMP(ti.pszText))) < 0) return false;
  }
  return true;
}

}  // namespace

bool pointer_image(HPOINTER hptr, const BYTE **data, ULONG *size) {
  if (hptr < kResourcePointerBase) return false;
  // Resource pointers are looked up in module 0 only, as WinLoadPointer gives out handles only for
  // module 0.
  auto *t = static_cast<const POINTERTEMPLATE *>(PmFindResource(0, RT_POINTER, hptr - kResourcePointerBase));
  if (!t) return false;
  *data = t->pbImage;
  *size = t->cb;
  return true;
}

std::vector<ACCEL> accel_entries(HACCEL haccel) {
  std::lock_guard<std::mutex> g(g_res_lock);
  std::vector<ACCEL> *a = g_accels.get(haccel);
  // A copy is returned, so callers walk the entries without holding the lock while they send
  // messages. An unknown handle gives an empty list.
  return a ? *a : std::vector<ACCEL>{};
}

}  // namespace pm

using namespace pm;

extern "C" {

BOOL PmRegisterResources(HMODULE hmod, const PMRESOURCE *aResources, ULONG cResources) {
  std::lock_guard<std::mutex> g(g_res_lock);
  for (ULONG i = 0; i < cResources; ++i)
    resource_map()[{hmod, aResources[i].type, aResources[i].id}] = aResources[i].pData;
  return TRUE;
}

const void *PmFindResource(HMODULE hmod, ULONG type, ULONG id) {
  std::lock_guard<std::mutex> g(g_res_lock);
  auto it = resource_map().find({hmod, type, id});
  return it == resource_map().end() ? nullptr : it->second;
}

LONG WinLoadString(HAB hab, HMODULE hmod, ULONG id, LONG cchMax, PSZ pchBuffer) {
  (void)hab;
  // A missing buffer or a size of zero or less leaves the buffer untouched.
  if (!pchBuffer || cchMax <= 0) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  // The caller gets an empty string when no string is found.
  pchBuffer[0] = '\0';
  // String tables are registered under RT_STRING with any id; search them all.
  std::vector<const STRINGTEMPLATE *> tables;
  {
    // The tables are only collected under the lock and searched after it is released; the first
    // table in key order that holds the id wins.
    std::lock_guard<std::mutex> g(g_res_lock);
    for (auto &[key, data] : resource_map())
      if (std::get<0>(key) == hmod && std::get<1>(key) == RT_STRING) tables.push_back(static_cast<const STRINGTEMPLATE *>(data));
  }
  for (const STRINGTEMPLATE *t : tables) {
    for (ULONG i = 0; i < t->cStrings; ++i) {
      if (t->aStrings[i].id != id || !t->aStrings[i].pszText) continue;
      // Long strings are cut to fit with the terminator. With cchMax 5, "Hello world" copies
      // "Hell" and returns 4.
      size_t n = std::min<size_t>(std::strlen(t->aStrings[i].pszText), static_cast<size_t>(cchMax) - 1);
      std::memcpy(pchBuffer, t->aStrings[i].pszText, n);
      pchBuffer[n] = '\0';
      return static_cast<LONG>(n);
    }
  }
  set_last_error(PMERR_RESOURCE_NOT_FOUND);
  return 0;
}

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu) {
  auto *t = static_cast<const MENUTEMPLATE *>(PmFindResource(hmod, RT_MENU, idMenu));
  if (!t) {
    set_last_error(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  // The menu is the frame's child with id FID_MENU, which is how WinWindowFromID(frame, FID_MENU)
  // finds it later, for example in WinTranslateAccel.
  HWND menu = WinCreateWindow(hwndFrame, WC_MENU, nullptr, WS_VISIBLE, 0, 0, 0, 0, hwndFrame, HWND_TOP, FID_MENU,
                              nullptr, nullptr);
  if (!menu) return 0;
  if (!build_menu(menu, t, hwndFrame)) {
    WinDestroyWindow(menu);
    return 0;
  }
  return menu;
}

HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable) {
  (void)hab;
  auto *t = static_cast<const ACCELTEMPLATE *>(PmFindResource(hmod, RT_ACCELTABLE, idAccelTable));
  if (!t) {
    set_last_error(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  std::lock_guard<std::mutex> g(g_res_lock);
  // The template's entries are copied, so the handle does not depend on the resource data.
  auto v = std::make_unique<std::vector<ACCEL>>(t->aAccel, t->aAccel + t->cAccel);
  HACCEL h = g_accels.add(v.get());
  // When no handle is given, the vector is freed as v leaves scope and 0 is returned.
  if (h) g_accel_storage.push_back(std::move(v));
  return h;
}

BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame) {
  (void)hab;
  if (!is_frame(hwndFrame)) {
    set_last_error(PMERR_INVALID_HWND);
    return FALSE;
  }
  set_frame_accel_table(hwndFrame, haccel);
  return TRUE;
}

HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame) {
  (void)hab;
  return frame_accel_table(hwndFrame);
}

BOOL WinTranslateAccel(HAB hab, HWND hwndFrame, HACCEL haccel, PQMSG pqmsg) {
  (void)hab;
  if (!pqmsg || pqmsg->msg != WM_CHAR) return FALSE;
  USHORT fs = SHORT1FROMMP(pqmsg->mp1);
  USHORT chr = SHORT1FROMMP(pqmsg->mp2), vkey = SHORT2FROMMP(pqmsg->mp2);
  // Only key presses are translated; key releases never match.
  if (fs & KC_KEYUP) return FALSE;
  const USHORT mods = fs & (KC_SHIFT | KC_CTRL | KC_ALT);
  for (const ACCEL &a : accel_entries(haccel)) {
    USHORT want = (a.fs & AF_SHIFT ? KC_SHIFT : 0) | (a.fs & AF_CONTROL ? KC_CTRL : 0) | (a.fs & AF_ALT ? KC_ALT : 0);
    // Modifiers have to match exactly: Ctrl+Shift+S does not match an entry that names only Ctrl.
    if (want != mods) continue;
    // Character entries compare the low byte without regard to case, so 'a' matches 'A'.
    // Virtual-key entries need KC_VIRTUALKEY and an equal key code.
    bool match = (a.fs & AF_VIRTUALKEY) ? (fs & KC_VIRTUALKEY) && vkey == a.key
                                        : (fs & KC_CHAR) && std::toupper(chr & 0xFF) == std::toupper(a.key & 0xFF);
    if (!match) continue;
    // The first matching entry decides. A system-command flag wins over a help flag, and an entry
    // with neither sends WM_COMMAND.
    ULONG msg = (a.fs & AF_SYSCOMMAND) ? WM_SYSCOMMAND : (a.fs & AF_HELP) ? WM_HELP : WM_COMMAND;
    // A command whose menu item is disabled is not available from the keyboard either.
    if (msg == WM_COMMAND)
      if (HWND menu = WinWindowFromID(hwndFrame, FID_MENU))
        if (WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(a.cmd, TRUE), MPFROMSHORT(MIA_DISABLED))) return FALSE;
    // The return value is whether the post succeeded.
    return WinPostMsg(hwndFrame, msg, MPFROMSHORT(a.cmd), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
  }
  return FALSE;
}

HPOINTER WinLoadPointer(HWND hwndDesktop, HMODULE hmod, ULONG idres) {
  (void)hwndDesktop;
  // Only module 0 is accepted, to match pointer_image's lookup.
  if (hmod != 0 || !PmFindResource(hmod, RT_POINTER, idres)) {
    set_last_error(PMERR_RESOURCE_NOT_FOUND);
    return 0;
  }
  return kResourcePointerBase + idres;
}

}  // extern "C"
