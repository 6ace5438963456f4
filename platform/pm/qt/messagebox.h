// A message box of the core shown as a modal QMessageBox: icon and buttons from the
// style bits, the reply as an MBID_ value.
#ifndef PELORIN_PM_QT_MESSAGEBOX_H
#define PELORIN_PM_QT_MESSAGEBOX_H

#include "pm/internal/driver.h"

class QWidget;

namespace pm::qt {

// Shows the box over owner's window (none: on its own) and returns the reply once it
// is closed. Runs a nested Qt loop on the display thread.
ULONG show_message_box(const MessageBoxRequest &request, QWidget *owner);
// F1 in one of these boxes asks for the box's help. True when the key was taken.
bool ask_message_box_help(QWidget *target);

}  // namespace pm::qt

#endif
