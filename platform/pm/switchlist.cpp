// The task list: entries that name the program's windows for the desktop's task
// switcher. The display driver shows an entry's title as its frame's icon name.
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <vector>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

std::mutex g_switch_lock;
// Maps each handle to an entry owned by g_switch_entries; both are changed together under
// g_switch_lock, and WinRemoveSwitchEntry drops an entry from both.
HandleTable<SWENTRY> g_switch_table;
std::vector<std::unique_ptr<SWENTRY>> g_switch_entries;  // in order of creation

// Forces a terminator into the last byte of the title, so a caller's title that fills the array
// unterminated still reads as a string of at most its size minus one.
void terminate_title(SWCNTRL &c) { c.szSwtitle[sizeof c.szSwtitle - 1] = '\0'; }

HSWITCH add_entry(const SWCNTRL *pswctl) {
  if (!pswctl) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  SWENTRY *e;
  {
    std::lock_guard<std::mutex> g(g_switch_lock);
    auto entry = std::make_unique<SWENTRY>();
    entry->swctl = *pswctl;
    terminate_title(entry->swctl);
    // If no handle is left, the entry is freed when entry goes out of scope, before it was ever
    // listed.
    entry->hswitch = g_switch_table.add(entry.get());
    if (!entry->hswitch) {
      set_last_error(PMERR_NO_SPACE);
      return 0;
    }
    e = entry.get();
    g_switch_entries.push_back(std::move(entry));
  }
  tell_display(e->swctl.hwnd, [&](Driver &d) { d.switch_entry_changed(e->hswitch, e->swctl); });
  return e->hswitch;
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl) { return add_entry(pswctl); }

HSWITCH WinCreateSwitchEntry(HAB hab, PSWCNTRL pswctl) {
  (void)hab;
  return add_entry(pswctl);
}

ULONG WinChangeSwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
  SWENTRY copy;
  {
    std::lock_guard<std::mutex> g(g_switch_lock);
    SWENTRY *e = g_switch_table.get(hswitch);
    if (!e || !pswctl) {
      // A stale handle is reported before a null pointer.
      set_last_error(e ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HSWITCH);
      return e ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HSWITCH;
    }
    e->swctl = *pswctl;
    terminate_title(e->swctl);
    copy = *e;
  }
  // A copy is taken under the lock so the display gets the new values after the lock is released,
  // without holding it during the driver call.
  tell_display(copy.swctl.hwnd, [&](Driver &d) { d.switch_entry_changed(copy.hswitch, copy.swctl); });
  return 0;
}

ULONG WinQuerySwitchEntry(HSWITCH hswitch, PSWCNTRL pswctl) {
  std::lock_guard<std::mutex> g(g_switch_lock);
  SWENTRY *e = g_switch_table.get(hswitch);
  if (!e || !pswctl) {
    set_last_error(e ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HSWITCH);
    return e ? PMERR_INVALID_PARAMETER : PMERR_INVALID_HSWITCH;
  }
  *pswctl = e->swctl;
  return 0;
}

ULONG WinRemoveSwitchEntry(HSWITCH hswitch) {
  std::lock_guard<std::mutex> g(g_switch_lock);
  SWENTRY *e = g_switch_table.get(hswitch);
  if (!e) {
    set_last_error(PMERR_INVALID_HSWITCH);
    return PMERR_INVALID_HSWITCH;
  }
  g_switch_table.remove(hswitch);
  std::erase_if(g_switch_entries, [e](const std::unique_ptr<SWENTRY> &p) { return p.get() == e; });
  return 0;
}

ULONG WinQuerySwitchList(HAB hab, PSWBLOCK pswblk, ULONG cbBuf) {
  (void)hab;
  std::lock_guard<std::mutex> g(g_switch_lock);
  ULONG n = static_cast<ULONG>(g_switch_entries.size());
  if (!pswblk) return n;
  size_t header = offsetof(SWBLOCK, aswentry);
  // Whole entries that fit after the header; a buffer no larger than the header gets none. With
  // cbBuf equal to the header plus two and a half entries, room is 2. The total count is returned
  // either way, so the caller can tell the list was cut short.
  size_t room = cbBuf > header ? (cbBuf - header) / sizeof(SWENTRY) : 0;
  pswblk->cswentry = static_cast<ULONG>(std::min<size_t>(room, n));
  for (ULONG i = 0; i < pswblk->cswentry; ++i) pswblk->aswentry[i] = *g_switch_entries[i];
  return n;
}

}  // extern "C"
