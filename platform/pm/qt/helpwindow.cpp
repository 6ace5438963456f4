// The help window; see helpwindow.h.
#include "helpwindow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "pm/pmwin.h"

namespace pm::qt {

// Child widgets are parented to this window, so Qt deletes them with it; instance_ is the help
// instance that the Keys help and General help buttons send their messages to through WinSendMsg.
HelpWindow::HelpWindow(HWND instance) : instance_(instance) {
  setObjectName(QStringLiteral("pm-help-window"));
  heading_ = new QLabel(this);
  QFont f = heading_->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  heading_->setFont(f);
  text_ = new QTextBrowser(this);
  auto *keys = new QPushButton(tr("&Keys help"), this);
  auto *general = new QPushButton(tr("&General help"), this);
  auto *close = new QPushButton(tr("&Close"), this);
  connect(keys, &QPushButton::clicked, this, [this] { WinSendMsg(instance_, HM_KEYS_HELP, nullptr, nullptr); });
  connect(general, &QPushButton::clicked, this, [this] { WinSendMsg(instance_, HM_EXT_HELP, nullptr, nullptr); });
  // Close only hides the window, so the same object shows the next panel.
  connect(close, &QPushButton::clicked, this, &QWidget::hide);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(keys);
  buttons->addWidget(general);
  buttons->addStretch();
  buttons->addWidget(close);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(heading_);
  layout->addWidget(text_, 1);
  layout->addLayout(buttons);
  resize(520, 380);
}

// Panel strings are taken as UTF-8; raise and activateWindow bring a window that is already shown
// to the front and give it the keys.
void HelpWindow::show_panel(const HelpPanel &panel) {
  setWindowTitle(QString::fromUtf8(panel.window_title));
  heading_->setText(QString::fromUtf8(panel.title));
  text_->setPlainText(QString::fromUtf8(panel.text));
  show();
  raise();
  activateWindow();
}

// Escape hides the window like Close; every other key goes on to QWidget.
void HelpWindow::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace pm::qt
