// The help window of a help instance: the current panel's title and text, and the
// commands for the keys help and the general help. Escape closes it.
#ifndef PELORIN_PM_QT_HELPWINDOW_H
#define PELORIN_PM_QT_HELPWINDOW_H

#include <QWidget>

#include "pm/internal/driver.h"

class QLabel;
class QTextBrowser;

namespace pm::qt {

class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(HWND instance);
  void show_panel(const HelpPanel &panel);

 protected:
  void keyPressEvent(QKeyEvent *e) override;

 private:
  HWND instance_;
  QLabel *heading_;
  QTextBrowser *text_;
};

}  // namespace pm::qt

#endif
