// The Qt display driver: shows the core's windows of the display thread as Qt 6
// widgets and drives Qt from inside the core's own message loop (there is one event
// loop: WinGetMsg on the display thread pumps Qt's events).
#ifndef PELORIN_PM_QT_QTDRIVER_H
#define PELORIN_PM_QT_QTDRIVER_H

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <memory>
#include <unordered_map>

#include "pm/internal/driver.h"

class QApplication;
class QMenuBar;
class QPainter;

namespace pm::qt {

class HelpWindow;
class ListModel;
class ListWidget;

class QtDriver final : public Driver, public QObject {
 public:
  QtDriver();
  ~QtDriver() override;
  static QtDriver &instance();

  // ---- Driver -------------------------------------------------------------------
  bool has_display() const override { return true; }
  bool attach() override;
  void detach() override;
  void wait(int timeout_ms) override;
  void wake() override;
  void poll() override;
  void window_created(HWND) override;
  void window_destroyed(HWND) override;
  void window_changed(HWND, unsigned changes) override;
  void menu_changed(HWND menu) override;
  void listbox_reset(HWND) override;
  void listbox_items_added(HWND) override;
  void listbox_item_changed(HWND, LONG index) override;
  void listbox_selection_changed(HWND) override;
  void listbox_show_cursor(HWND) override;
  void listbox_top_changed(HWND) override;
  void listbox_look_changed(HWND) override;
  void clipboard_set_text(const std::string &text) override;
  bool clipboard_text(std::string &text) override;
  void switch_entry_changed(HSWITCH, const SWCNTRL &) override;
  ULONG message_box(const MessageBoxRequest &request) override;
  void alarm(ULONG) override;
  void pointer_changed(HPOINTER) override;
  void help_show(const HelpPanel &panel) override;
  void help_hide(HWND instance) override;
  bool file_dialog(FileDialogRequest &request) override;
  void invalidate(HWND) override;
  HPS begin_paint(HWND, RECTL *) override;
  void end_paint(HPS) override;
  void fill_rect(HPS, const RECTL &, LONG colour) override;
  LONG screen_width() const override;
  LONG screen_height() const override;
  RECTL work_area() const override;
  LONG default_char_width() const override;
  LONG default_char_height() const override;
  LONG menu_bar_height() const override;

  // ---- called by the widgets ----------------------------------------------------
  void frame_geometry_changed(HWND frame, QWidget *w);
  void frame_state_changed(HWND frame, QWidget *w);
  void paint_window(HWND hwnd, QPainter &painter);
  void list_enter(HWND list);
  // Looks the key (WM_CHAR parameters) up in the accelerator table of target's frame;
  // true when it was a command.
  bool accelerator(QWidget *target, MPARAM mp1, MPARAM mp2);
  QWidget *widget_of(HWND hwnd) const;

 protected:
  bool event(QEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

 private:
  struct Peer {
    QPointer<QWidget> widget;
    ListModel *model = nullptr;  // list boxes
    QMenuBar *bar = nullptr;     // menu bars (FID_MENU of a frame)
  };

  HWND hwnd_of(const QWidget *w) const;
  ListWidget *list_of(HWND hwnd) const;
  HWND frame_of(const QWidget *w) const;
  QRect qt_rect(HWND hwnd) const;
  void apply_geometry(HWND hwnd);
  void apply_presparams(HWND hwnd);
  void sync_lists();
  bool handle_key(QWidget *target, QKeyEvent *e);
  bool help_for(QWidget *target);

  std::unique_ptr<QApplication> app_;
  std::unordered_map<HWND, Peer> peers_;
  std::unordered_map<const QWidget *, HWND> by_widget_;
  std::unordered_map<HWND, QPointer<HelpWindow>> help_windows_;
  std::atomic<bool> wake_pending_{false};
  std::atomic<bool> lists_pending_{false};
  bool list_timer_armed_ = false;
  std::chrono::steady_clock::time_point last_list_sync_{};
  bool wait_cursor_ = false;
  QPainter *painter_ = nullptr;  // while a WM_PAINT is sent from a paint event
  HWND painting_ = 0;
  LONG screen_height_ = 768, screen_width_ = 1024;
  RECTL work_area_{0, 0, 1024, 768};
  LONG char_width_ = 7, char_height_ = 16, menu_height_ = 20;
};

}  // namespace pm::qt

#endif
