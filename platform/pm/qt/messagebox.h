// A message box of the core shown as a modal QMessageBox: icon and buttons from the
// style bits, the reply as an MBID_ value.
#ifndef PELORIN_PM_QT_MESSAGEBOX_H
#define PELORIN_PM_QT_MESSAGEBOX_H

#include "pm/internal/driver.h"

class QWidget;

namespace pm::qt {

// Shows the box over owner's window (none: on its own) and returns the reply once it
// is closed. Runs a nested Qt loop on the display thread. During a system shutdown no
// box is shown: the reply is at once that of a box closed without a button.
ULONG show_message_box(const MessageBoxRequest &request, QWidget *owner);
// Closes every open box as if without a button, ending their nested loops (a system
// shutdown). Display thread only.
void close_message_boxes();
// F1 in one of these boxes asks for the box's help. True when the key was taken.
bool ask_message_box_help(QWidget *target);

}  // namespace pm::qt

#endif
