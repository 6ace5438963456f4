// Qt's application object for tests that draw text without the display driver (the
// driver makes it in the programs): fonts and PDF painting need one.
#ifndef PELORIN_TESTS_GUI_APPLICATION_H
#define PELORIN_TESTS_GUI_APPLICATION_H

#include <QGuiApplication>

// Makes the application once per process; later calls do nothing.
inline void ensure_gui_application() {
  static int argc = 1;
  static char name[] = "pelorin-test";
  static char *argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

#endif
