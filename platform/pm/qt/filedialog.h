// The core's file dialog shown as a modal QFileDialog.
#ifndef PELORIN_PM_QT_FILEDIALOG_H
#define PELORIN_PM_QT_FILEDIALOG_H

#include "pm/internal/driver.h"

class QWidget;

namespace pm::qt {

// Shows the dialog over owner's window (none: on its own) and returns once it is
// closed; true with request.file set to the chosen absolute path when a file was
// chosen. Runs a nested Qt loop on the display thread.
bool show_file_dialog(FileDialogRequest &request, QWidget *owner);

}  // namespace pm::qt

#endif
