// Registration of the built-in window classes, done when the first message queue of
// the process is created.
#include <mutex>

#include "pm/internal/controls.h"
#include "pm/internal/core.h"

namespace pm {

void register_builtin_classes() {
  static std::once_flag once;
  std::call_once(once, [] {
    add_builtin_class(WC_FRAME, frame_window_proc(), CS_FRAME, make_frame_state);
    add_builtin_class(WC_MENU, menu_window_proc(), 0, make_menu_state);
    add_builtin_class(WC_BUTTON, button_window_proc(), 0, make_button_state);
    add_builtin_class(WC_STATIC, static_window_proc(), 0, nullptr);
    add_builtin_class(WC_ENTRYFIELD, entryfield_window_proc(), 0, make_entryfield_state);
    add_builtin_class(WC_LISTBOX, listbox_window_proc(), 0, make_listbox_state);
  });
}

bool is_listbox(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == listbox_window_proc();
}

}  // namespace pm
