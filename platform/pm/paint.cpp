// Painting: invalidation, and the presentation space of a WM_PAINT, which the
// display driver provides (headless, painting is only bookkeeping).
#include "pm/internal/core.h"
#include "pm/internal/driver.h"

using namespace pm;

extern "C" {

// prcl is ignored, so the whole window is invalidated. Windows shown by the driver are invalidated
// in the driver; the others get needs_paint, which makes their queue produce WM_PAINT on demand.
BOOL WinInvalidateRect(HWND hwnd, PRECTL prcl, BOOL fIncludeChildren) {
  (void)prcl;
  std::vector<Queue *> to_wake;
  std::vector<HWND> displayed;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w) {
      set_last_error(PMERR_INVALID_HWND);
      return FALSE;
    }
    std::vector<Window *> todo{w};
    while (!todo.empty()) {
      Window *cur = todo.back();
      todo.pop_back();
      if (is_display_window(*cur)) {
        displayed.push_back(cur->hwnd);
      } else if (cur->queue) {
        cur->needs_paint = true;
        to_wake.push_back(cur->queue);
      }
      // Descendants are added only when fIncludeChildren is set.
      if (fIncludeChildren || cur == w)
        for (HWND c : cur->children)
          if (fIncludeChildren)
            if (Window *cw = window_from_handle(c)) todo.push_back(cw);
    }
  }
  // Wake-ups and driver calls happen after the window lock is released; a woken queue rechecks and
  // finds the pending paint.
  for (Queue *q : to_wake) wake_queue(q);
  for (HWND h : displayed) driver().invalidate(h);
  return TRUE;
}

HPS WinBeginPaint(HWND hwnd, HPS hps, PRECTL prclPaint) {
  (void)hps;
  bool gui;
  {
    std::lock_guard<std::recursive_mutex> g(window_lock());
    Window *w = window_from_handle(hwnd);
    if (!w) {
      set_last_error(PMERR_INVALID_HWND);
      return 0;
    }
    // Clearing the flag here stops the same WM_PAINT from being generated again; the paint
    // rectangle is always the whole window, (0,0) to (cx,cy).
    w->needs_paint = false;
    if (prclPaint) *prclPaint = RECTL{0, 0, w->cx, w->cy};
    gui = is_display_window(*w);
  }
  // A window not shown by the driver gets presentation space 1, nonzero because 0 means failure.
  if (!gui) return 1;
  return driver().begin_paint(hwnd, prclPaint);
}

BOOL WinEndPaint(HPS hps) {
  if (have_display_driver()) driver().end_paint(hps);
  return TRUE;
}

BOOL WinFillRect(HPS hps, PRECTL prcl, LONG lColor) {
  // A null rectangle is the only input rejected; without a driver the fill does nothing.
  if (!prcl) {
    set_last_error(PMERR_INVALID_PARAMETER);
    return FALSE;
  }
  if (have_display_driver()) driver().fill_rect(hps, *prcl, lColor);
  return TRUE;
}

}  // extern "C"
