// The display driver interface: what the window-system core asks of whatever shows
// its windows. The core runs headless with the default driver (nothing shown, message
// boxes recorded and answered at once); the Qt driver under pm/qt/ shows real windows.
//
// Threads: the display thread is the thread that created the first message queue
// while a driver with a display is installed. Every call below except wake() and
// listbox_items_added() is made on the display thread, and only for windows of the
// display thread.
#ifndef PELORIN_PM_INTERNAL_DRIVER_H
#define PELORIN_PM_INTERNAL_DRIVER_H

#include <string>

#include "pm/pmwin.h"

namespace pm {

// What changed about a window, for Driver::window_changed.
enum WindowChange : unsigned {
  kChangeText = 1u << 0,
  kChangeGeometry = 1u << 1,
  kChangeVisibility = 1u << 2,
  kChangeEnabled = 1u << 3,
  kChangePresParams = 1u << 4,
  kChangeZOrder = 1u << 5,
  kChangeIcon = 1u << 6,
  kChangeActive = 1u << 7,
  kChangeFocus = 1u << 8,
  kChangeAccel = 1u << 9,
  kChangeState = 1u << 10,  // minimised, maximised, restored
  kChangeCheck = 1u << 11,  // a check box's or radio button's check state
  kChangeSelection = 1u << 12,  // an entry field's cursor, selection or text limit
};

struct MessageBoxRequest {
  HWND parent;
  HWND owner;
  std::string text;
  std::string caption;
  ULONG id;
  ULONG style;
  std::string detail;  // UTF-8 (it names files and queues), shown under the text; empty for none
};

// A file dialog (WinFileDlg). Texts and paths are UTF-8; file is the proposed path
// going in and the chosen absolute path coming out.
struct FileDialogRequest {
  HWND owner;
  bool save;              // a save dialog: the file need not exist
  std::string title;      // empty: the system's
  std::string ok_button;  // empty: the system's
  std::string type;       // "Name (*.ext)"; empty: any file
  std::string file;
};

// A help panel as the help window shows it. Texts are UTF-8; text keeps the help
// file's lines ('\n' between them, a blank line between paragraphs).
struct HelpPanel {
  HWND instance;             // the help instance (WinCreateHelpInstance's handle)
  USHORT panel;              // the panel number
  std::string window_title;  // the instance's title ("Report Preview")
  std::string title;         // the panel's title (with its number when the instance shows ids)
  std::string text;
};

class Driver {
 public:
  virtual ~Driver() = default;

  // True when the driver shows windows on a display (and so needs a display thread).
  virtual bool has_display() const { return false; }
  // Called once on the display thread when its queue is created. False: the display
  // cannot be opened; WinCreateMsgQueue then fails with PMERR_NO_DISPLAY.
  virtual bool attach() { return true; }
  virtual void detach() {}

  // Blocks the display thread until wake() is called or timeout_ms passes (-1: no
  // limit), handling the display's own events meanwhile.
  virtual void wait(int timeout_ms) { (void)timeout_ms; }
  // Any thread: makes a wait() on the display thread return soon.
  virtual void wake() {}
  // Handles pending display events without blocking.
  virtual void poll() {}

  virtual void window_created(HWND) {}
  virtual void window_destroyed(HWND) {}
  virtual void window_changed(HWND, unsigned /*WindowChange bits*/) {}
  virtual void menu_changed(HWND /*menu*/) {}
  virtual void listbox_reset(HWND) {}  // items deleted: the view starts over
  // Any thread: a list box got new items since the display last caught up (its
  // storage's view_pending flag was clear). The display shows them on its thread.
  virtual void listbox_items_added(HWND) {}
  // An item's text was replaced (its row stays where it was).
  virtual void listbox_item_changed(HWND, LONG /*index*/) {}
  virtual void listbox_selection_changed(HWND) {}
  virtual void listbox_show_cursor(HWND) {}  // scroll the cursor's item into view
  virtual void listbox_top_changed(HWND) {}  // scroll the top index to the top
  virtual void listbox_look_changed(HWND) {} // code page or markers: show the items anew
  virtual void switch_entry_changed(HSWITCH, const SWCNTRL &) {}

  // Shows a modal box and returns its MBID_ reply. The core records the request
  // before calling; the default driver answers MBID_OK (MBID_ENTER for MB_ENTER).
  virtual ULONG message_box(const MessageBoxRequest &request);
  virtual void alarm(ULONG /*WA_ type*/) {}
  // The desktop's clipboard, as UTF-8 text. clipboard_text: false when it holds none.
  virtual void clipboard_set_text(const std::string &) {}
  virtual bool clipboard_text(std::string &) { return false; }
  virtual void pointer_changed(HPOINTER) {}

  // Help, for instances of the display thread. help_show: show the instance's help
  // window (one per instance, titled window_title), now with this panel, and bring
  // it to the front; Escape closes it. Its keys help and general help commands send
  // HM_KEYS_HELP and HM_EXT_HELP to the instance, which answers with another
  // help_show. help_hide: the instance ends; close its window if open.
  virtual void help_show(const HelpPanel &) {}
  virtual void help_hide(HWND /*instance*/) {}

  // Shows a modal file dialog over the owner's window; true when the user chose a
  // file (request.file). The default driver accepts the proposed file, made absolute,
  // as a user pressing Enter would.
  virtual bool file_dialog(FileDialogRequest &request);

  // Painting. The display repaints its windows itself (invalidate asks it to); a
  // WM_PAINT that it sends while painting gets its presentation space here.
  virtual void invalidate(HWND) {}
  virtual HPS begin_paint(HWND, RECTL *) { return 1; }
  virtual void end_paint(HPS) {}
  virtual void fill_rect(HPS, const RECTL &, LONG /*colour*/) {}

  // Screen and default-font metrics, in pixels.
  virtual LONG screen_width() const { return 1024; }
  virtual LONG screen_height() const { return 768; }
  // The screen less the desktop's panels, in desktop coordinates (lower-left origin).
  virtual RECTL work_area() const { return {0, 0, screen_width(), screen_height()}; }
  virtual LONG default_char_width() const { return 7; }   // average character width
  virtual LONG default_char_height() const { return 16; } // maximum baseline extent
  // Height of a frame's menu bar (the title bar and border belong to the desktop's
  // window manager and are not part of the frame's rectangle).
  virtual LONG menu_bar_height() const { return 20; }
};

}  // namespace pm

#endif
