// Proportional sizing: a window's controls keep their share of it when it is resized.
#include <cmath>

#include "gpf/gpf.h"

namespace {

// A size this small (or a minimised frame) would lose the proportions for good, so
// it stands in as 1000 x 1000 and the way back restores them.
constexpr LONG kSmallestSize = 64;
constexpr LONG kStandInSize = 1000;

struct Size {
  LONG cx, cy;
};

Size effective_size(MPARAM mp, bool minimised) {
  Size s{static_cast<SHORT>(SHORT1FROMMP(mp)), static_cast<SHORT>(SHORT2FROMMP(mp))};
  if (minimised || s.cx < kSmallestSize || s.cy < kSmallestSize) return {kStandInSize, kStandInSize};
  return s;
}

LONG scale(LONG value, LONG to, LONG from) {
  return static_cast<LONG>(std::lround(static_cast<double>(value) * to / from));
}

}  // namespace

extern "C" VOID GpfAdjustControlSize(HWND hwnd, MPARAM mpOldSize, MPARAM mpNewSize) {
  bool minimised = (WinQueryWindowULong(GpfGetHwndFrame(hwnd), QWL_STYLE) & WS_MINIMIZED) != 0;
  Size from = effective_size(mpOldSize, false);
  Size to = effective_size(mpNewSize, minimised);
  for (HWND child = WinQueryWindow(hwnd, QW_TOP); child; child = WinQueryWindow(child, QW_NEXT)) {
    SWP swp;
    if (!WinQueryWindowPos(child, &swp)) continue;
    WinSetWindowPos(child, 0, scale(swp.x, to.cx, from.cx), scale(swp.y, to.cy, from.cy), scale(swp.cx, to.cx, from.cx),
                    scale(swp.cy, to.cy, from.cy), SWP_MOVE | SWP_SIZE);
  }
  WinInvalidateRect(hwnd, nullptr, FALSE);
}
