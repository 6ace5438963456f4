// The Qt display driver; see qtdriver.h. Everything here runs on the display thread
// except wake() and listbox_items_added(), which post an event to it.
#include "qtdriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QRadioButton>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "displaytext.h"
#include "display_check.h"
#include "filedialog.h"
#include "helpwindow.h"
#include "listmodel.h"
#include "look.h"
#include "menubar.h"
#include "messagebox.h"
#include "pm/internal/controls.h"
#include "pm/internal/core.h"
#include "pm/internal/help.h"
#include "pm/internal/listbox.h"
#include "pm/pmqt.h"
#include "widgets.h"

namespace pm::qt {
namespace {

// Private event types that the driver posts to itself: the first wakes the display thread for the
// core's work, the second asks the list views to catch up with rows added from any thread.
constexpr QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::User + 101);
constexpr QEvent::Type kListEvent = static_cast<QEvent::Type>(QEvent::User + 102);
// List views are synced at most once per interval, so a list filling fast is redrawn about thirty
// times a second rather than once per insert.
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
// fill_rect draws only for this handle. begin_paint returns it inside a matching paint; outside
// one it returns 1, which draws nothing.
constexpr HPS kPaintHps = 2;  // the presentation space of a paint in progress
// pointer_changed shows Qt's wait cursor for this pointer handle only; any other handle restores
// the normal cursor.
constexpr HPOINTER kWaitPointer = 0x100 + SPTR_WAIT;

// Set by the constructor and cleared by the destructor; instance() dereferences it without a
// check, so it is usable only while a driver exists.
QtDriver *g_instance = nullptr;

// Qt's harmless complaints on the offscreen platform and without a runtime directory
// would look like errors to a user; everything else still reaches standard error.
void message_filter(QtMsgType type, const QMessageLogContext &, const QString &msg) {
  // Dropped messages never reach standard error; the rest are written in the local 8-bit encoding.
  if (msg.contains("This plugin does not support") || msg.contains("XDG_RUNTIME_DIR")) return;
  std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
  // A fatal message still ends the program.
  if (type == QtFatalMsg) std::abort();
}

// The widget a window gets, by the built-in procedure its class was made with.
enum class Kind { Frame, Menu, List, Button, Check, Radio, Entry, Static, Other };
// The specific control checks run first. Both plain and automatic check boxes give Check, and both
// radio styles give Radio. A window matching none of them is Static only when its class uses the
// static window procedure.
Kind kind_of(HWND hwnd) {
  if (is_frame(hwnd)) return Kind::Frame;
  if (is_menu(hwnd)) return Kind::Menu;
  if (is_listbox(hwnd)) return Kind::List;
  if (is_entryfield(hwnd)) return Kind::Entry;
  if (is_button(hwnd)) {
    switch (button_kind(hwnd)) {
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX: return Kind::Check;
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON: return Kind::Radio;
      default: return Kind::Button;
    }
  }
  // Held while the window's record and class are read.
  std::lock_guard<std::recursive_mutex> g(window_lock());
  Window *w = window_from_handle(hwnd);
  return w && w->cls && w->cls->proc == static_window_proc() ? Kind::Static : Kind::Other;
}

// Gives the model the width of a '0' and the line height. It runs on creation and after a font
// change, so rows keep following the list's font.
void set_list_metrics(ListModel *model, const QFont &font) {
  QFontMetrics fm(font);
  model->set_metrics(fm.horizontalAdvance(QChar('0')), fm.height());
}

// The buffer has room for the terminating null, and it is cut back to the count actually copied.
// For "Exit" the length is 4, the buffer 5, the query returns 4, and the result is "Exit".
std::string text_of(HWND hwnd) {
  std::string s(static_cast<size_t>(WinQueryWindowTextLength(hwnd)) + 1, '\0');
  s.resize(static_cast<size_t>(WinQueryWindowText(hwnd, static_cast<LONG>(s.size()), s.data())));
  return s;
}

}  // namespace

QtDriver::QtDriver() { g_instance = this; }
QtDriver::~QtDriver() { g_instance = nullptr; }
QtDriver &QtDriver::instance() { return *g_instance; }

// Exits the process with a message when no display can be reached. argc and argv are static
// because QApplication requires both to stay valid for its whole lifetime.
bool QtDriver::attach() {
  std::string why;
  if (!display_available(why)) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::exit(1);
  }
  qInstallMessageHandler(message_filter);
  static int argc = 1;
  static char *argv[] = {program_invocation_short_name, nullptr};
  app_ = std::make_unique<QApplication>(argc, argv);
  // Closing the last window must not end Qt's loop: the program ends through the core's own quit.
  QApplication::setQuitOnLastWindowClosed(false);
  // An application-wide filter sees every key press before the widget does, which is how
  // eventFilter routes keys.
  app_->installEventFilter(this);
  if (QScreen *s = QGuiApplication::primaryScreen()) {
    screen_width_ = s->geometry().width();
    screen_height_ = s->geometry().height();
    QRect a = s->availableGeometry();
    // Qt's top-down available area is turned into bottom-up coordinates. On a screen 1080 high
    // with a 40-pixel panel at the bottom (y 0, height 1040), the work area is {x, 40, x+width,
    // 1080}.
    work_area_ = {a.x(), screen_height_ - (a.y() + a.height()), a.x() + a.width(), screen_height_ - a.y()};
  }
  QFontMetrics fm(QApplication::font());
  char_width_ = fm.averageCharWidth();
  char_height_ = fm.height();
  QMenuBar probe;  // an empty bar has no height: measure one with an item
  probe.addAction(QStringLiteral("E&xit"));
  menu_height_ = probe.sizeHint().height();
  // Qt's focus moves are reported to the core, but only for widgets that map to one of its
  // windows.
  QObject::connect(app_.get(), &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
    HWND h = hwnd_of(now);
    if (h) set_focus_window(h, true);
  });
  return true;
}

// The help windows and the peers' widgets are deleted before the QApplication they need is
// destroyed.
void QtDriver::detach() {
  for (auto &[instance, w] : help_windows_) delete w;
  help_windows_.clear();
  for (auto &[hwnd, peer] : peers_) delete peer.widget;
  peers_.clear();
  by_widget_.clear();
  if (app_) app_->removeEventFilter(this);
  app_.reset();
}

// ---- the event loop ---------------------------------------------------------------

void QtDriver::wait(int timeout_ms) {
  // A zero timeout only handles what is pending. Any other timeout blocks until the next event of
  // any kind arrives.
  if (timeout_ms == 0) {
    poll();
    return;
  }
  // A wake posts an event, so this returns as soon as the core has work.
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Only the first wake since the last one was handled posts an event, so a burst of wakes from
// other threads costs one event. High priority puts it ahead of queued input and paint events.
void QtDriver::wake() {
  if (!wake_pending_.exchange(true, std::memory_order_acq_rel))
    QCoreApplication::postEvent(this, new QEvent(kWakeEvent), Qt::HighEventPriority);
}

void QtDriver::poll() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool QtDriver::event(QEvent *e) {
  if (e->type() == kWakeEvent) {
    // The flag is cleared before any work is served, so a wake arriving during that work posts a
    // fresh event and is not lost.
    wake_pending_.store(false, std::memory_order_release);
    // A system shutdown wakes us too: a box open in a nested loop would keep the
    // program's loop from ever seeing its WM_QUIT.
    if (shutdown_requested()) close_message_boxes();
    // Messages sent from other threads are served here too, so they keep flowing in
    // Qt's own nested loops (a message box, a menu, a window being resized).
    if (Queue *q = current_queue()) process_sent_messages(q);
    return true;
  }
  if (e->type() == kListEvent) {
    // If a frame has passed since the last sync, sync now. Otherwise one timer covers the rest of
    // the frame: with the last sync 10 ms ago, the timer fires in 23 ms. No further list events
    // arrive meanwhile, since lists_pending_ stays set until sync_lists.
    auto since = std::chrono::steady_clock::now() - last_list_sync_;
    if (since >= kFrameInterval) {
      sync_lists();
    } else if (!list_timer_armed_) {
      list_timer_armed_ = true;
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kFrameInterval - since);
      QTimer::singleShot(left, this, [this] {
        list_timer_armed_ = false;
        sync_lists();
      });
    }
    return true;
  }
  // Every other event gets QObject's default handling.
  return QObject::event(e);
}

// ---- windows ----------------------------------------------------------------------

HWND QtDriver::hwnd_of(const QWidget *w) const {
  // The nearest widget of ours, without leaving the widget's own top-level window.
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
    // Returns 0 when no widget up to the top-level window belongs to one of the core's windows.
    auto it = by_widget_.find(w);
    if (it != by_widget_.end()) return it->second;
  }
  return 0;
}

// Climbs to the top-level widget and returns its window only when that window is a frame. A
// top-level widget made for a program's own class gives 0.
HWND QtDriver::frame_of(const QWidget *w) const {
  for (; w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (w->isWindow()) break;
  HWND h = hwnd_of(w);
  return h && is_frame(h) ? h : 0;
}

// Gives null for windows that got no widget, such as object windows and the children of those.
QWidget *QtDriver::widget_of(HWND hwnd) const {
  auto it = peers_.find(hwnd);
  return it == peers_.end() ? nullptr : it->second.widget.data();
}

// A child whose parent has no widget gets none either, so a whole subtree under an object window
// stays unshown. The parent's widget must already exist.
void QtDriver::window_created(HWND hwnd) {
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  if (parent == HWND_OBJECT) return;  // object windows are never shown
  QWidget *parent_widget = parent == HWND_DESKTOP ? nullptr : widget_of(parent);
  if (parent != HWND_DESKTOP && !parent_widget) return;
  Peer peer;
  switch (kind_of(hwnd)) {
    case Kind::Menu: {
      auto *bar = new QMenuBar(parent_widget);
      bar->setNativeMenuBar(false);
      peer.widget = bar;
      peer.bar = bar;
      break;
    }
    case Kind::List: {
      auto *list = new ListWidget(hwnd, parent_widget);
      // The model's Qt parent is the list, so it is deleted with it. The metrics are set before
      // the view sees the model.
      peer.model = new ListModel(hwnd, listbox_storage(hwnd), list);
      set_list_metrics(peer.model, list->font());
      list->setModel(peer.model);
      peer.widget = list;
      break;
    }
    case Kind::Button: {
      auto *button = new ButtonWidget(hwnd, parent_widget);
      // Only the BS_DEFAULT style bit makes the button the default.
      button->setDefault(WinQueryWindowULong(hwnd, QWL_STYLE) & BS_DEFAULT);
      peer.widget = button;
      break;
    }
    case Kind::Check:
      peer.widget = new CheckWidget<QCheckBox>(hwnd, parent_widget);
      break;
    case Kind::Radio:
      peer.widget = new CheckWidget<QRadioButton>(hwnd, parent_widget);
      break;
    case Kind::Entry:
      peer.widget = new EntryWidget(hwnd, parent_widget);
      break;
    case Kind::Static: {
      auto *label = new QLabel(parent_widget);
      ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
      // DT_CENTER is tested before DT_RIGHT, so a style with both bits set is centred.
      label->setAlignment(((style & DT_CENTER) ? Qt::AlignHCenter : (style & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft) |
                          Qt::AlignVCenter);
      peer.widget = label;
      break;
    }
    case Kind::Frame:
      // A frame inside another window (a dialog standing in a frame) is a panel there.
      if (parent_widget) {
        peer.widget = new QWidget(parent_widget);
        peer.widget->setAutoFillBackground(true);
      } else {
        peer.widget = new FrameWidget(hwnd);
      }
      break;
    case Kind::Other:  // a window of a program's own class
      peer.widget = parent_widget ? static_cast<QWidget *>(new ClientWidget(hwnd, parent_widget))
                                  : static_cast<QWidget *>(new FrameWidget(hwnd));
      break;
  }
  // Both maps are filled before the next two calls, which find the widget through widget_of.
  by_widget_[peer.widget] = hwnd;
  peers_[hwnd] = peer;
  apply_presparams(hwnd);
  // The window's whole initial state is pushed through the same path as later changes.
  window_changed(hwnd, kChangeText | kChangeGeometry | kChangeEnabled | kChangeCheck);
  // Children follow their parent's visibility; a top-level window waits to be shown.
  peer.widget->setVisible(parent_widget && (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_VISIBLE));
}

// The window leaves both maps first, so no later lookup reaches it. The widget is hidden at once,
// and deleteLater keeps it alive if the destroy runs inside one of its own handlers.
void QtDriver::window_destroyed(HWND hwnd) {
  auto it = peers_.find(hwnd);
  if (it == peers_.end()) return;
  QWidget *w = it->second.widget;
  by_widget_.erase(w);
  peers_.erase(it);
  if (w) {
    w->hide();
    w->deleteLater();
  }
}

// Turns the core's bottom-up position into Qt's top-down one within the parent. With a parent 400
// high, a child at y 10 and height 30 gets top 400 - 40 = 360. A top-level window is measured
// against the screen height.
QRect QtDriver::qt_rect(HWND hwnd) const {
  SWP swp, parent_swp;
  WinQueryWindowPos(hwnd, &swp);
  HWND parent = WinQueryWindow(hwnd, QW_PARENT);
  LONG parent_cy = parent == HWND_DESKTOP ? screen_height_ : (WinQueryWindowPos(parent, &parent_swp), parent_swp.cy);
  return QRect(swp.x, parent_cy - (swp.y + swp.cy), swp.cx, swp.cy);
}

// Geometry is set only when it differs, which spares needless resize events.
void QtDriver::apply_geometry(HWND hwnd) {
  QWidget *w = widget_of(hwnd);
  if (!w) return;
  QRect r = qt_rect(hwnd);
  if (w->geometry() != r) w->setGeometry(r);
  // Positions count from the parent's bottom edge: a new height moves the children.
  for (HWND c = WinQueryWindow(hwnd, QW_TOP); c; c = WinQueryWindow(c, QW_NEXT))
    if (QWidget *cw = widget_of(c)) {
      QRect cr = qt_rect(c);
      if (cw->geometry() != cr) cw->setGeometry(cr);
    }
}

// A hidden or minimized frame reports nothing. Qt's top is converted back: on a screen 1080 high,
// a window at top 100 and height 300 gets y 680. A rectangle the core already holds is not sent
// again.
void QtDriver::frame_geometry_changed(HWND frame, QWidget *w) {
  if (!w->isVisible() || w->isMinimized()) return;
  QRect g = w->geometry();
  SWP swp;
  WinQueryWindowPos(frame, &swp);
  LONG y = screen_height_ - (g.y() + g.height());
  if (swp.x == g.x() && swp.y == y && swp.cx == g.width() && swp.cy == g.height()) return;
  set_window_rect(frame, g.x(), y, g.width(), g.height(), true);
  apply_geometry(frame);
}

// Reports minimize, maximize or restore to the core, taking Qt's window state as the cause of the
// change.
void QtDriver::frame_state_changed(HWND frame, QWidget *w) {
  ULONG fl = w->isMinimized() ? SWP_MINIMIZE : w->isMaximized() ? SWP_MAXIMIZE : SWP_RESTORE;
  apply_window_pos(frame, 0, 0, 0, 0, 0, fl, true);
}

// Each bit of changes is handled on its own. Text goes to the title for a top-level window, to the
// button text with its mnemonic, or to the label.
void QtDriver::window_changed(HWND hwnd, unsigned changes) {
  QWidget *w = widget_of(hwnd);
  if (!w) return;
  ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
  if (changes & kChangeText) {
    std::string text = text_of(hwnd);
    if (w->isWindow()) w->setWindowTitle(window_text(text));
    else if (auto *b = qobject_cast<QAbstractButton *>(w)) b->setText(mnemonic_text(text.c_str()));
    else if (auto *l = qobject_cast<QLabel *>(w)) l->setText(window_text(text));
  }
  // An entry field redraws its whole state whenever its text, selection or enabled state changes.
  if (changes & (kChangeText | kChangeSelection | kChangeEnabled))
    if (auto *e = dynamic_cast<EntryWidget *>(w)) e->show_state();
  if (changes & kChangeCheck)
    if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
      static_cast<QAbstractButton *>(w)->setChecked(button_check(hwnd));
  if (changes & kChangeGeometry) apply_geometry(hwnd);
  if (changes & kChangeEnabled) w->setEnabled(!(style & WS_DISABLED));
  if (changes & kChangePresParams) apply_presparams(hwnd);
  if (changes & kChangeZOrder) w->raise();
  if (changes & kChangeIcon) {
    const BYTE *data;
    ULONG size;
    QPixmap icon;
    // The icon changes only when the core has image data for it and Qt can decode that data.
    if (pointer_image(frame_icon(hwnd), &data, &size) && icon.loadFromData(data, size)) w->setWindowIcon(icon);
  }
  if (changes & kChangeState) {
    SWP swp;
    WinQueryWindowPos(hwnd, &swp);
    // Minimized takes precedence over maximized. A window that is neither is restored only when Qt
    // holds it in one of those states.
    if (swp.fl & SWP_MINIMIZE) w->showMinimized();
    else if (swp.fl & SWP_MAXIMIZE) w->showMaximized();
    else if (w->isMinimized() || w->isMaximized()) w->showNormal();
  }
  // A top-level window that becomes visible is also raised and activated.
  if (changes & kChangeVisibility) {
    bool visible = style & WS_VISIBLE;
    w->setVisible(visible);
    if (visible && w->isWindow()) {
      w->raise();
      w->activateWindow();
    }
  }
  if (changes & kChangeActive) {
    w->raise();
    w->activateWindow();
  }
  // Focus is set only when the widget lacks it, so no redundant focus change comes back through
  // focusChanged.
  if ((changes & kChangeFocus) && !w->hasFocus()) w->setFocus(Qt::OtherFocusReason);
}

// QPF_NOINHERIT reads only the window's own parameters. The font buffer is queried one byte short,
// which keeps it null-terminated.
void QtDriver::apply_presparams(HWND hwnd) {
  QWidget *w = widget_of(hwnd);
  if (!w) return;
  char font[64] = {};
  if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof font - 1, font, QPF_NOINHERIT)) {
    w->setFont(font_from_name(QString::fromLatin1(font)));
    // A list's row metrics must follow its new font.
    if (auto it = peers_.find(hwnd); it != peers_.end() && it->second.model) set_list_metrics(it->second.model, w->font());
  }
  QPalette pal = w->palette();
  auto colour = [&](ULONG id, QPalette::ColorRole role1, QPalette::ColorRole role2) {
    LONG index;
    // A colour is applied only when the query returns a whole index, and each index sets two
    // palette roles.
    if (WinQueryPresParam(hwnd, id, 0, nullptr, sizeof index, &index, QPF_NOINHERIT) == sizeof index) {
      pal.setColor(role1, colour_from_index(index));
      pal.setColor(role2, colour_from_index(index));
    }
  };
  colour(PP_BACKGROUNDCOLORINDEX, QPalette::Base, QPalette::Window);
  colour(PP_FOREGROUNDCOLORINDEX, QPalette::Text, QPalette::WindowText);
  colour(PP_HILITEBACKGROUNDCOLORINDEX, QPalette::Highlight, QPalette::AlternateBase);
  colour(PP_HILITEFOREGROUNDCOLORINDEX, QPalette::HighlightedText, QPalette::HighlightedText);
  w->setPalette(pal);
}

// ---- menus ------------------------------------------------------------------------

void QtDriver::menu_changed(HWND menu) {
  // Only a window whose peer is a menu bar is rebuilt.
  auto it = peers_.find(menu);
  if (it == peers_.end() || !it->second.bar) return;
  rebuild_menu_bar(menu, it->second.bar);
}

// ---- list boxes -------------------------------------------------------------------

void QtDriver::listbox_items_added(HWND) {
  // Callable from any thread. The window handle is ignored: one posted event syncs every list, and
  // no other is posted until sync_lists clears the flag.
  if (!lists_pending_.exchange(true, std::memory_order_acq_rel)) QCoreApplication::postEvent(this, new QEvent(kListEvent));
}

void QtDriver::listbox_reset(HWND hwnd) {
  auto it = peers_.find(hwnd);
  if (it != peers_.end() && it->second.model) it->second.model->reset();
}

// Null when the window has no widget or its widget is not a list.
ListWidget *QtDriver::list_of(HWND hwnd) const { return dynamic_cast<ListWidget *>(widget_of(hwnd)); }

void QtDriver::listbox_selection_changed(HWND hwnd) {
  if (ListWidget *list = list_of(hwnd)) list->show_selection();
}

void QtDriver::listbox_show_cursor(HWND hwnd) {
  if (ListWidget *list = list_of(hwnd)) list->show_cursor();
}

void QtDriver::listbox_top_changed(HWND hwnd) {
  if (ListWidget *list = list_of(hwnd)) list->show_top();
}

void QtDriver::listbox_look_changed(HWND hwnd) {
  auto it = peers_.find(hwnd);
  if (it != peers_.end() && it->second.model) it->second.model->look_changed();
}

void QtDriver::listbox_item_changed(HWND hwnd, LONG index) {
  auto it = peers_.find(hwnd);
  if (it != peers_.end() && it->second.model) it->second.model->item_changed(index);
}

void QtDriver::sync_lists() {
  // The flag is cleared and the time stamped first, so rows inserted while this sync runs post a
  // new event.
  lists_pending_.store(false, std::memory_order_release);
  last_list_sync_ = std::chrono::steady_clock::now();
  for (auto &[hwnd, peer] : peers_) {
    if (!peer.model) continue;
    // Clear the flag first: an insert that lands after this sync asks again.
    if (auto store = listbox_storage(hwnd)) store->view_pending.store(false, std::memory_order_release);
    // A selection may reach rows that the view is only now shown.
    if (peer.model->sync() && !listbox_view(hwnd).selected.empty())
      if (ListWidget *list = list_of(hwnd)) list->show_selection();
  }
}

// Sends LN_ENTER with the list's id to its owner; a list without an owner notifies no one.
void QtDriver::list_enter(HWND list) {
  HWND owner = WinQueryWindow(list, QW_OWNER);
  if (owner) WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(WinQueryWindowUShort(list, QWS_ID), LN_ENTER), MPFROMHWND(list));
}

// ---- keys -------------------------------------------------------------------------

bool QtDriver::eventFilter(QObject *watched, QEvent *e) {
  // Only key presses are filtered; releases and other events pass on. A true result swallows the
  // key.
  if (e->type() == QEvent::KeyPress && watched->isWidgetType())
    return handle_key(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(e));
  return false;
}

// Runs the key as a WM_CHAR through the frame's accelerator table. It is true when an accelerator
// was found.
bool QtDriver::accelerator(QWidget *target, MPARAM mp1, MPARAM mp2) {
  HWND hwnd = hwnd_of(target), frame = frame_of(target);
  if (!hwnd || !frame) return false;
  QMSG q{hwnd, WM_CHAR, mp1, mp2, 0, {}, 0};
  return WinTranslateAccel(0, frame, WinQueryAccelTable(0, frame), &q);
}

// The order of steps matters. F1 help for menus and message boxes comes first, since those widgets
// map to no window. Accelerators come next, then a bare F1 becomes WM_HELP, then the dialog keys.
// Any other key is left to the Qt widget.
bool QtDriver::handle_key(QWidget *target, QKeyEvent *e) {
  if (e->key() == Qt::Key_F1 && help_for(target)) return true;
  HWND hwnd = hwnd_of(target);
  if (!hwnd) return false;  // not one of ours (a message box, the help window)
  HWND frame = frame_of(target);
  auto params = char_params(*e);
  if (!params) return false;
  if (frame) {
    if (accelerator(target, params->mp1, params->mp2)) return true;
    if (params->vkey == VK_F1) {
      WinPostMsg(frame, WM_HELP, MPFROMSHORT(0), MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE));
      return true;
    }
  }
  // Dialog keys go to the window as WM_CHAR (the kit's keyboard handling); the list
  // keeps its own scrolling keys.
  switch (params->vkey) {
    // Escape, Tab and Backtab go to the core as WM_CHAR, as do Return and Enter below.
    case VK_ESC:
    case VK_TAB:
    case VK_BACKTAB:
      WinSendMsg(hwnd, WM_CHAR, params->mp1, params->mp2);
      return true;
    case VK_NEWLINE:
    case VK_ENTER:
      WinSendMsg(hwnd, WM_CHAR, params->mp1, params->mp2);
      return true;
    default:
      return false;
  }
}

// F1 on a menu item or in a message box asks for that item's or box's help. True when
// the key was taken.
bool QtDriver::help_for(QWidget *target) { return ask_menu_item_help(target) || ask_message_box_help(target); }

// ---- task list, boxes, alarms, pointers -------------------------------------------

void QtDriver::switch_entry_changed(HSWITCH, const SWCNTRL &entry) {
  // A frame may have several entries (start-up's "Report Preview" and one with the
  // title from the command line); the window's one icon name shows the oldest entry
  // with a title, so a report's own title wins over the program's name.
  QWidget *w = widget_of(entry.hwnd);
  if (!w || !w->isWindow()) return;
  // The switch list is queried twice: first for the entry count, then into a block sized for the
  // header plus that many entries.
  ULONG n = WinQuerySwitchList(0, nullptr, 0);
  std::vector<char> block(sizeof(SWBLOCK) + n * sizeof(SWENTRY));
  auto *list = reinterpret_cast<SWBLOCK *>(block.data());
  WinQuerySwitchList(0, list, static_cast<ULONG>(block.size()));
  for (ULONG i = 0; i < list->cswentry; ++i) {
    const SWCNTRL &c = list->aswentry[i].swctl;
    // Entries of other windows and entries without a title are passed over.
    if (c.hwnd != entry.hwnd || !c.szSwtitle[0]) continue;
    // strnlen bounds the title, because a full array need not end with a null.
    w->setWindowIconText(window_text(std::string_view(c.szSwtitle, strnlen(c.szSwtitle, sizeof c.szSwtitle))));
    return;
  }
}

// An owner without a widget gives null, so the box stands on its own.
ULONG QtDriver::message_box(const MessageBoxRequest &r) { return show_message_box(r, widget_of(r.owner)); }

void QtDriver::alarm(ULONG) { QApplication::beep(); }

void QtDriver::clipboard_set_text(const std::string &text) {
  QApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

// A null string reports no text. An empty but non-null one gives an empty string and true.
bool QtDriver::clipboard_text(std::string &text) {
  QString t = QApplication::clipboard()->text();
  if (t.isNull()) return false;
  text = t.toUtf8().toStdString();
  return true;
}

bool QtDriver::file_dialog(FileDialogRequest &r) { return show_file_dialog(r, widget_of(r.owner)); }

// Each help instance gets one window, made on first use. Qt applies a new modality only to a
// hidden window, so the window is hidden before the change.
void QtDriver::help_show(const HelpPanel &panel) {
  auto &w = help_windows_[panel.instance];
  if (!w) w = new HelpWindow(panel.instance);
  // Over a message box (which blocks every other window) help is modal too, or it
  // could not be read or closed.
  Qt::WindowModality modality = QApplication::activeModalWidget() ? Qt::ApplicationModal : Qt::NonModal;
  if (w->windowModality() != modality) {
    w->hide();
    w->setWindowModality(modality);
  }
  w->show_panel(panel);
}

void QtDriver::help_hide(HWND instance) {
  // May run inside the help window's own button handler: delete it later.
  auto it = help_windows_.find(instance);
  if (it == help_windows_.end()) return;
  if (it->second) {
    it->second->hide();
    it->second->deleteLater();
  }
  help_windows_.erase(it);
}

// Only a switch between the wait pointer and any other pointer touches Qt's override-cursor stack,
// so every set is matched by one restore.
void QtDriver::pointer_changed(HPOINTER hptr) {
  bool wait = hptr == kWaitPointer;
  if (wait == wait_cursor_) return;
  wait_cursor_ = wait;
  if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

// ---- painting ---------------------------------------------------------------------

void QtDriver::invalidate(HWND hwnd) {
  if (QWidget *w = widget_of(hwnd)) w->update();
}

// The outer painter and window are saved and restored, so a paint nested inside another's WM_PAINT
// leaves the outer one intact. Only windows with a local procedure get WM_PAINT.
void QtDriver::paint_window(HWND hwnd, QPainter &painter) {
  QPainter *outer = painter_;
  HWND outer_hwnd = painting_;
  painter_ = &painter;
  painting_ = hwnd;
  if (local_window_proc(hwnd)) call_window_proc(hwnd, WM_PAINT, nullptr, nullptr);
  painter_ = outer;
  painting_ = outer_hwnd;
}

HPS QtDriver::begin_paint(HWND hwnd, RECTL *) {
  if (painter_ && painting_ == hwnd) return kPaintHps;
  // Outside a matching paint the window is only scheduled for repainting, and the returned handle
  // draws nothing.
  invalidate(hwnd);  // asked outside a paint event: Qt paints it soon
  return 1;
}

void QtDriver::end_paint(HPS) {}

// Flips the bottom-up rectangle onto the device. On a device 200 high, a rectangle from yBottom 10
// to yTop 50 becomes Qt top 150 and height 40.
void QtDriver::fill_rect(HPS hps, const RECTL &r, LONG colour) {
  if (hps != kPaintHps || !painter_) return;
  int h = painter_->device()->height();
  painter_->fillRect(QRect(r.xLeft, h - r.yTop, r.xRight - r.xLeft, r.yTop - r.yBottom), colour_from_index(colour));
}

// These are the values measured in attach.
LONG QtDriver::screen_width() const { return screen_width_; }
LONG QtDriver::screen_height() const { return screen_height_; }
RECTL QtDriver::work_area() const { return work_area_; }
LONG QtDriver::default_char_width() const { return char_width_; }
LONG QtDriver::default_char_height() const { return char_height_; }
LONG QtDriver::menu_bar_height() const { return menu_height_; }

}  // namespace pm::qt

VOID WinUseQtDisplay(VOID) {
  static std::once_flag once;
  // call_once installs a single driver, even when calls come repeatedly or from several threads.
  std::call_once(once, [] { pm::install_driver(std::make_unique<pm::qt::QtDriver>()); });
}
