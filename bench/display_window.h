// Watching the viewer's windows on an X display from another process, as a user sees
// them: finding a top-level window by its title, reading whether a menu-bar item is
// drawn enabled, and timing how quickly the window answers a resize (the new strip
// stays black until the program paints it, so a stopped program never answers).
#ifndef PELORIN_BENCH_DISPLAY_WINDOW_H
#define PELORIN_BENCH_DISPLAY_WINDOW_H

#include <xcb/xcb.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class XDisplay {
 public:
  XDisplay();  // connects to $DISPLAY
  ~XDisplay();
  XDisplay(const XDisplay &) = delete;
  XDisplay &operator=(const XDisplay &) = delete;

  bool connected() const { return conn_ != nullptr; }
  // A viewable top-level window whose title starts with `title`, or 0.
  xcb_window_t find_window(const std::string &title);
  bool size(xcb_window_t w, int &width, int &height);
  // Gives w the keyboard focus, as a click into it would (the focus leaves and comes
  // back, so the program sees it arrive).
  void focus(xcb_window_t w);
  void resize(xcb_window_t w, int width, int height);
  // The columns of the menu bar's item labels, left to right, as [first, last].
  std::vector<std::pair<int, int>> menu_labels(xcb_window_t w);
  // Whether the menu label in the columns [first, last] is drawn in the enabled (dark)
  // colour rather than greyed.
  bool menu_label_enabled(xcb_window_t w, std::pair<int, int> label);
  // Whether most of the columns [x, x + n) of w are painted (not black).
  bool strip_painted(xcb_window_t w, int x, int n, int height);

 private:
  std::vector<int> menu_columns(xcb_window_t w);
  // The window's pixels in the rectangle, as 0xRRGGBB values; empty when unreadable.
  std::vector<uint32_t> pixels(xcb_window_t w, int x, int y, int width, int height);

  xcb_connection_t *conn_ = nullptr;
  xcb_window_t root_ = 0;
};

// Times the answers of a window to resizes: every `interval` it grows the window by
// two pixels and notes how long the program takes to paint the new strip; a probe
// still unanswered when the next is due delays it, so a freeze shows as one long
// answer. After growing by 100 pixels it shrinks back, unmeasured.
class AnswerProbe {
 public:
  using Clock = std::chrono::steady_clock;
  AnswerProbe(XDisplay &x, xcb_window_t w, std::chrono::milliseconds interval);
  // Call often (every millisecond or so).
  void tick();
  // Answer times in milliseconds since the last take; with `pending`, a probe still
  // unanswered counts too, with its waiting time so far.
  std::vector<double> take(bool pending);

 private:
  XDisplay &x_;
  xcb_window_t w_;
  std::chrono::milliseconds interval_;
  int base_width_ = 0, width_ = 0, height_ = 0;
  bool waiting_ = false;
  Clock::time_point sent_{};
  std::vector<double> answers_;
};

}  // namespace bench

#endif
