// Message boxes, alarms and the mouse pointer. A box asked for on a worker thread is
// shown by the display thread while the worker waits (and keeps serving messages
// sent to it). Every box and alarm is also recorded, so tests can see what a user
// would have seen.
#include <mutex>

#include "pm/internal/core.h"
#include "pm/internal/driver.h"

namespace pm {
namespace {

// One lock for the box and alarm records and the current pointer; each function holds it only
// briefly and releases it before any driver call or hand-off to the display thread.
std::mutex g_record_lock;
std::vector<MessageBoxRecord> g_boxes;
std::vector<ULONG> g_alarms;
HPOINTER g_pointer = 0;  // guarded by g_record_lock

// System pointer handles are computed as this base plus the SPTR_ index, with no table behind
// them.
constexpr HPOINTER kSystemPointerBase = 0x100;

}  // namespace

// Answer without a display: the low four bits of the style select the button set, and the set's
// first or affirmative button is returned, e.g. MB_YESNOCANCEL gives MBID_YES; any set not listed
// gets MBID_OK.
ULONG Driver::message_box(const MessageBoxRequest &request) {
  switch (request.style & 0x000F) {
    case MB_RETRYCANCEL:
      return MBID_RETRY;
    case MB_ABORTRETRYIGNORE:
      return MBID_ABORT;
    case MB_YESNO:
    case MB_YESNOCANCEL:
      return MBID_YES;
    case MB_CANCEL:
      return MBID_CANCEL;
    case MB_ENTER:
    case MB_ENTERCANCEL:
      return MBID_ENTER;
    default:
      return MBID_OK;
  }
}

// Returns a copy made under the lock, so callers can inspect it while other threads keep
// recording.
std::vector<MessageBoxRecord> recorded_message_boxes() {
  std::lock_guard<std::mutex> g(g_record_lock);
  return g_boxes;
}

std::vector<ULONG> recorded_alarms() {
  std::lock_guard<std::mutex> g(g_record_lock);
  return g_alarms;
}

// The current pointer is not reset here.
void clear_recordings() {
  std::lock_guard<std::mutex> g(g_record_lock);
  g_boxes.clear();
  g_alarms.clear();
}

}  // namespace pm

using namespace pm;

extern "C" {

ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow, ULONG flStyle) {
  return WinMessageBoxDetail(hwndParent, hwndOwner, pszText, pszCaption, idWindow, flStyle, nullptr);
}

ULONG WinMessageBoxDetail(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                          ULONG flStyle, PCSZ pszDetail) {
  // Null texts become empty strings, so neither the record nor the driver sees a null.
  MessageBoxRequest req{hwndParent, hwndOwner, pszText ? pszText : "", pszCaption ? pszCaption : "",
                        idWindow,   flStyle,   pszDetail ? pszDetail : ""};
  {
    std::lock_guard<std::mutex> g(g_record_lock);
    // Recorded before any check, with the caller's thread id, so even a box that ends in
    // MBID_ERROR shows up in recorded_message_boxes().
    g_boxes.push_back({hwndParent, hwndOwner, req.text, req.caption, idWindow, flStyle, current_tid(), req.detail});
  }
  // A display driver without a GUI queue has no thread to show the box on.
  if (have_display_driver() && !gui_queue()) {
    set_last_error(PMERR_NO_DISPLAY);
    return MBID_ERROR;
  }
  // When a display runs, the caller needs a queue of its own; headless, both checks are skipped.
  if (!current_queue() && have_display_driver() && gui_queue()) {
    set_last_error(PMERR_NO_MSG_QUEUE);
    return MBID_ERROR;
  }
  // The driver's answer travels back as an MRESULT, packed with MRFROMLONG and unpacked with
  // LONGFROMMR.
  MRESULT r = on_display_thread([&req]() -> MRESULT { return MRFROMLONG(driver().message_box(req)); });
  return static_cast<ULONG>(LONGFROMMR(r));
}

BOOL WinAlarm(HWND hwndDesktop, ULONG rgfType) {
  (void)hwndDesktop;
  // Only values up to WA_ERROR are accepted; rejected values are not recorded.
  if (rgfType > WA_ERROR) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  {
    std::lock_guard<std::mutex> g(g_record_lock);
    g_alarms.push_back(rgfType);
  }
  if (!current_queue()) return TRUE;  // recorded; nobody to sound it for
  on_display_thread([rgfType]() -> MRESULT {
    driver().alarm(rgfType);
    return nullptr;
  });
  return TRUE;
}

// fCopy is ignored, and the same handle comes back on every call for the same iptr.
HPOINTER WinQuerySysPointer(HWND hwndDesktop, LONG iptr, BOOL fCopy) {
  (void)hwndDesktop;
  (void)fCopy;
  if (iptr < SPTR_ARROW || iptr > SPTR_WAIT) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return 0;
  }
  return kSystemPointerBase + static_cast<HPOINTER>(iptr);
}

BOOL WinSetPointer(HWND hwndDesktop, HPOINTER hptrNew) {
  (void)hwndDesktop;
  {
    std::lock_guard<std::mutex> g(g_record_lock);
    // Stored even when no driver is told, so WinQueryPointer always reports the last value set.
    g_pointer = hptrNew;
  }
  // The driver is told only when called on the GUI queue's thread; other threads just record.
  if (have_display_driver() && gui_queue() == current_queue()) driver().pointer_changed(hptrNew);
  return TRUE;
}

HPOINTER WinQueryPointer(HWND hwndDesktop) {
  (void)hwndDesktop;
  std::lock_guard<std::mutex> g(g_record_lock);
  return g_pointer;
}

}  // extern "C"
