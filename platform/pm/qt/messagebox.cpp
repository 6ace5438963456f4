// Message boxes of the Qt display driver; see messagebox.h.
#include "messagebox.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <vector>

#include "displaytext.h"
#include "pm/internal/core.h"
#include "pm/internal/help.h"

namespace pm::qt {
namespace {

// Kept on the box for help: the box's window id and its owner.
const char *const kIdProperty = "pm-box-id";
const char *const kOwnerProperty = "pm-box-owner";

QMessageBox::Icon icon_of(ULONG style) {
  switch (style & 0x00F0) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_WARNING: return QMessageBox::Warning;
    case MB_INFORMATION: return QMessageBox::Information;
    case MB_ERROR: return QMessageBox::Critical;
    default: return QMessageBox::NoIcon;
  }
}

QMessageBox::StandardButtons buttons_of(ULONG style) {
  QMessageBox::StandardButtons buttons;
  switch (style & 0x000F) {
    case MB_OKCANCEL: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MB_RETRYCANCEL: buttons = QMessageBox::Retry | QMessageBox::Cancel; break;
    case MB_ABORTRETRYIGNORE: buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    case MB_YESNO: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MB_YESNOCANCEL: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MB_CANCEL: buttons = QMessageBox::Cancel; break;
    default: buttons = QMessageBox::Ok; break;  // MB_OK, MB_ENTER
  }
  if (style & MB_HELP) buttons |= QMessageBox::Help;
  return buttons;
}

ULONG reply_of(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return MBID_OK;
    case QMessageBox::Cancel: return MBID_CANCEL;
    case QMessageBox::Abort: return MBID_ABORT;
    case QMessageBox::Retry: return MBID_RETRY;
    case QMessageBox::Ignore: return MBID_IGNORE;
    case QMessageBox::Yes: return MBID_YES;
    case QMessageBox::No: return MBID_NO;
    case QMessageBox::Help: return MBID_HELP;
    default: return MBID_CANCEL;
  }
}

// The reply of a box closed without a button (Escape, the close box, a shutdown):
// Cancel where there is one, else the box's only answer.
ULONG dismissed_reply(ULONG style) {
  if (buttons_of(style) & QMessageBox::Cancel) return MBID_CANCEL;
  return (style & 0x000F) == MB_ENTER ? MBID_ENTER : MBID_OK;
}

std::vector<QMessageBox *> g_open_boxes;  // innermost last; display thread only

}  // namespace

ULONG show_message_box(const MessageBoxRequest &r, QWidget *owner) {
  // Checked on the display thread right before the box runs: a shutdown asked for
  // after this finds the box open and closes it.
  if (shutdown_requested()) return dismissed_reply(r.style);
  QMessageBox::StandardButtons buttons = buttons_of(r.style);
  QWidget *top = owner ? owner->window() : nullptr;
  QMessageBox box(icon_of(r.style), window_text(r.caption), window_text(r.text), buttons, top);
  if (!r.detail.empty()) box.setInformativeText(QString::fromUtf8(r.detail));
  box.setProperty(kIdProperty, static_cast<uint>(r.id));
  box.setProperty(kOwnerProperty, static_cast<uint>(r.owner));
  // Without a window manager a new window is never active: make it so, or keys go
  // nowhere.
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  g_open_boxes.push_back(&box);
  box.exec();
  g_open_boxes.erase(std::find(g_open_boxes.begin(), g_open_boxes.end(), &box));
  if (top) top->activateWindow();
  QAbstractButton *clicked = box.clickedButton();
  if (!clicked) return dismissed_reply(r.style);
  ULONG id = reply_of(box.standardButton(clicked));
  if ((r.style & 0x000F) == MB_ENTER || (r.style & 0x000F) == MB_ENTERCANCEL)
    if (id == MBID_OK) id = MBID_ENTER;
  return id;
}

void close_message_boxes() {
  // Each box's nested loop ends once control is back in it: innermost first.
  for (auto it = g_open_boxes.rbegin(); it != g_open_boxes.rend(); ++it) (*it)->done(0);
}

bool ask_message_box_help(QWidget *target) {
  auto *box = qobject_cast<QMessageBox *>(target->window());
  QVariant id = box ? box->property(kIdProperty) : QVariant();
  if (!id.isValid()) return false;
  help_for_message_box(static_cast<HWND>(box->property(kOwnerProperty).toUInt()), id.toUInt());
  return true;
}

}  // namespace pm::qt
