// The clipboard: text that one program puts there and any program can take. One
// thread at a time has it open. With a display the desktop's own clipboard stands
// behind it, so other programs see what was copied; headless, the core keeps it.
#include <mutex>
#include <string>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

std::mutex g_clip_lock;
TID g_open_by = 0;       // the thread that has the clipboard open, 0 when closed
std::string g_text;      // headless: what the clipboard holds
bool g_has_text = false;
std::string g_query;     // the copy that WinQueryClipbrdData hands out until closed

// True when the calling thread has the clipboard open; else sets the error.
bool opened_here() {
  std::lock_guard<std::mutex> g(g_clip_lock);
  if (g_open_by == current_tid() && g_open_by != 0) return true;
  set_last_error(PMERR_CLIPBOARD_NOT_OPEN);
  return false;
}

}  // namespace
}  // namespace pm

using namespace pm;

extern "C" {

BOOL WinOpenClipbrd(HAB hab) {
  (void)hab;
  std::lock_guard<std::mutex> g(g_clip_lock);
  TID me = current_tid();
  if (g_open_by != 0 && g_open_by != me) {
    set_last_error(PMERR_CLIPBOARD_IN_USE);
    return FALSE;
  }
  g_open_by = me;
  return TRUE;
}

BOOL WinCloseClipbrd(HAB hab) {
  (void)hab;
  if (!opened_here()) return FALSE;
  std::lock_guard<std::mutex> g(g_clip_lock);
  g_open_by = 0;
  g_query.clear();
  g_query.shrink_to_fit();
  return TRUE;
}

BOOL WinEmptyClipbrd(HAB hab) {
  (void)hab;
  if (!opened_here()) return FALSE;
  {
    std::lock_guard<std::mutex> g(g_clip_lock);
    g_text.clear();
    g_has_text = false;
  }
  on_display_thread([]() -> MRESULT {
    driver().clipboard_set_text(std::string());
    return nullptr;
  });
  return TRUE;
}

BOOL WinSetClipbrdData(HAB hab, PVOID pData, ULONG fmt, ULONG rgfFmtInfo) {
  (void)hab;
  if (!opened_here()) return FALSE;
  if (fmt != CF_TEXT || !(rgfFmtInfo & CFI_POINTER) || !pData) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string text(static_cast<const char *>(pData));
  on_display_thread([&text]() -> MRESULT {
    driver().clipboard_set_text(text);
    return nullptr;
  });
  std::lock_guard<std::mutex> g(g_clip_lock);
  g_text = std::move(text);
  g_has_text = true;
  return TRUE;
}

PVOID WinQueryClipbrdData(HAB hab, ULONG fmt) {
  (void)hab;
  if (!opened_here()) return nullptr;
  if (fmt != CF_TEXT) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return nullptr;
  }
  std::string text;
  bool have = false;
  if (have_display_driver()) {
    on_display_thread([&]() -> MRESULT {
      have = driver().clipboard_text(text);
      return nullptr;
    });
  }
  std::lock_guard<std::mutex> g(g_clip_lock);
  if (!have_display_driver()) {
    have = g_has_text;
    text = g_text;
  }
  if (!have) return nullptr;
  g_query = std::move(text);
  return g_query.data();
}

}  // extern "C"
