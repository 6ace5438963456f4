// Watching windows on an X display; see display_window.h.
#include "display_window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace bench {
namespace {

// X replies are malloc'd, so each is freed with std::free when its Reply leaves scope, early
// returns included.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A null reply, which is what a failed request gives, becomes an empty Reply that callers test
// with `!`.
template <typename T>
Reply<T> reply(T *r) {
  return Reply<T>(r, &std::free);
}

// Weights red, green and blue 3:6:1 over 10, giving 0 to 255; for example 0xFFFFFF gives (765 +
// 1530 + 255) / 10 = 255.
int luminance(uint32_t rgb) { return ((rgb >> 16 & 0xFF) * 3 + (rgb >> 8 & 0xFF) * 6 + (rgb & 0xFF)) / 10; }

// Menu-bar text: enabled labels are drawn black, greyed ones in a mid grey (darkest
// pixel about 110); the bar itself and its edge lines are lighter than 180.
constexpr int kInk = 180;
// Black labels have a darkest column far below 60 and greyed ones about 110, so this threshold
// lies between them.
constexpr int kEnabledInk = 60;
constexpr int kMenuRows = 18;  // the bar's text lies within its first rows
constexpr int kLabelGap = 6;   // columns without ink that part two labels

}  // namespace

// On a failed connection conn_ stays null and connected() reports false; the other methods assume
// a live connection.
XDisplay::XDisplay() {
  int screen = 0;
  conn_ = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(conn_)) {
    xcb_disconnect(conn_);
    conn_ = nullptr;
    return;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
  // Steps the roots iterator to the screen number that xcb_connect returned.
  for (int i = 0; i < screen; ++i) xcb_screen_next(&it);
  root_ = it.data->root;
}

XDisplay::~XDisplay() {
  if (conn_) xcb_disconnect(conn_);
}

// Each child costs two round trips. Only viewable windows count, WM_NAME is read up to 256 units,
// and the title is a prefix match.
xcb_window_t XDisplay::find_window(const std::string &title) {
  auto tree = reply(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, root_), nullptr));
  if (!tree) return 0;
  const xcb_window_t *children = xcb_query_tree_children(tree.get());
  const int n = xcb_query_tree_children_length(tree.get());
  // The query lists children bottom to top in stacking order, so walking backwards meets the
  // topmost match first.
  for (int i = n - 1; i >= 0; --i) {  // topmost first
    auto attrs =
        reply(xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, children[i]), nullptr));
    if (!attrs || attrs->map_state != XCB_MAP_STATE_VIEWABLE) continue;
    auto name = reply(xcb_get_property_reply(
        conn_, xcb_get_property(conn_, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256), nullptr));
    if (!name) continue;
    const std::string text(static_cast<const char *>(xcb_get_property_value(name.get())),
                           static_cast<size_t>(xcb_get_property_value_length(name.get())));
    if (text.compare(0, title.size(), title) == 0) return children[i];
  }
  return 0;
}

bool XDisplay::size(xcb_window_t w, int &width, int &height) {
  auto g = reply(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr));
  if (!g) return false;
  width = g->width;
  height = g->height;
  return true;
}

// Moving focus to the root first makes the program see focus arrive even when w already had it.
void XDisplay::focus(xcb_window_t w) {
  xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, root_, XCB_CURRENT_TIME);
  xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
  // The input-focus round trip returns only after the server has handled both set requests.
  free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));  // both done
}

void XDisplay::resize(xcb_window_t w, int width, int height) {
  const uint32_t values[] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
  // Only flushed, without waiting for an answer, so the probe's clock starts as the request
  // leaves.
  xcb_configure_window(conn_, w, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(conn_);
}

std::vector<uint32_t> XDisplay::pixels(xcb_window_t w, int x, int y, int width, int height) {
  auto img = reply(xcb_get_image_reply(
      conn_,
      xcb_get_image(conn_, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x), static_cast<int16_t>(y),
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
      nullptr));
  if (!img) return {};
  const int len = xcb_get_image_data_length(img.get());
  const size_t count = static_cast<size_t>(width) * height;
  // Assumes 4 bytes a pixel; shorter data gives an empty vector rather than a partial read.
  if (len < 0 || static_cast<size_t>(len) < count * 4) return {};  // 24-bit colour: 4 bytes a pixel
  std::vector<uint32_t> out(count);
  std::memcpy(out.data(), xcb_get_image_data(img.get()), count * 4);
  for (uint32_t &p : out) p &= 0xFFFFFF;
  return out;
}

// The darkest pixel of each column of the menu bar's text rows.
std::vector<int> XDisplay::menu_columns(xcb_window_t w) {
  int width, height;
  // An unreadable or too-short window gives an empty vector, which callers treat as no labels.
  if (!size(w, width, height) || height < kMenuRows) return {};
  const std::vector<uint32_t> px = pixels(w, 0, 0, width, kMenuRows);
  std::vector<int> darkest(px.empty() ? 0 : static_cast<size_t>(width), 255);
  // Rows 0 and 1 are left out; an empty pixel read leaves darkest with size 0.
  for (int y = 2; y < kMenuRows && !px.empty(); ++y)
    for (int x = 0; x < width; ++x)
      darkest[x] = std::min(darkest[x], luminance(px[static_cast<size_t>(y) * width + x]));
  return darkest;
}

std::vector<std::pair<int, int>> XDisplay::menu_labels(xcb_window_t w) {
  std::vector<std::pair<int, int>> labels;
  // Starting at kLabelGap makes the first ink column open a label, so labels.back() is never
  // called on an empty vector. For example, ink at 10–30, 3 light columns, then ink at 34–40 gives
  // one label [10, 40].
  int gap = kLabelGap;
  const std::vector<int> columns = menu_columns(w);
  for (int x = 0; x < static_cast<int>(columns.size()); ++x) {
    if (columns[x] >= kInk) {
      ++gap;
      continue;
    }
    if (gap >= kLabelGap) labels.push_back({x, x});
    labels.back().second = x;
    gap = 0;
  }
  return labels;
}

bool XDisplay::menu_label_enabled(xcb_window_t w, std::pair<int, int> label) {
  const std::vector<int> columns = menu_columns(w);
  // The bar is reread on each call; a label beyond the current width counts as not enabled.
  if (label.second >= static_cast<int>(columns.size())) return false;
  return *std::min_element(columns.begin() + label.first, columns.begin() + label.second + 1) < kEnabledInk;
}

bool XDisplay::strip_painted(xcb_window_t w, int x, int n, int height) {
  const std::vector<uint32_t> px = pixels(w, x, 0, n, height);
  if (px.empty()) return false;
  size_t painted = 0;
  // A pixel counts as painted above luminance 8, and more than half must be; 2 columns by 400 rows
  // need 401.
  for (uint32_t p : px) painted += luminance(p) > 8;
  return painted * 2 > px.size();
}

AnswerProbe::AnswerProbe(XDisplay &x, xcb_window_t w, std::chrono::milliseconds interval)
    : x_(x), w_(w), interval_(interval) {
  // If the size query fails, the widths and height stay 0.
  x_.size(w_, base_width_, height_);
  width_ = base_width_;
}

void AnswerProbe::tick() {
  const Clock::time_point now = Clock::now();
  if (waiting_) {
    // Checks only the two columns added by the last growth.
    if (!x_.strip_painted(w_, width_ - 2, 2, height_)) return;
    answers_.push_back(std::chrono::duration<double, std::milli>(now - sent_).count());
    waiting_ = false;
    return;
  }
  if (now - sent_ < interval_) return;
  // After 50 growths of 2 pixels the window shrinks back; that shrink sets no wait, so it is never
  // timed.
  if (width_ - base_width_ >= 100) {
    width_ = base_width_;
    x_.resize(w_, width_, height_);
    sent_ = now;  // lets the shrink settle for one interval
    return;
  }
  width_ += 2;
  x_.resize(w_, width_, height_);
  sent_ = now;
  waiting_ = true;
}

std::vector<double> AnswerProbe::take(bool pending) {
  std::vector<double> out;
  out.swap(answers_);
  // waiting_ is left as it is, so the probe can still be answered after this take.
  if (pending && waiting_) out.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent_).count());
  return out;
}

}  // namespace bench
