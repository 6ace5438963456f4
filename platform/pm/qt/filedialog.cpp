// File dialogs of the Qt display driver; see filedialog.h.
#include "filedialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

namespace pm::qt {
namespace {

// The first extension that a type "Name (*.ext ...)" offers, or none.
QString first_extension(const QString &type) {
  QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(type);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

bool show_file_dialog(FileDialogRequest &r, QWidget *owner) {
  QWidget *top = owner ? owner->window() : nullptr;
  QFileDialog dialog(top, QString::fromUtf8(r.title));
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!r.ok_button.empty()) dialog.setLabelText(QFileDialog::Accept, QString::fromUtf8(r.ok_button));
  if (!r.type.empty()) {
    QString type = QString::fromUtf8(r.type);
    dialog.setNameFilters({type, QFileDialog::tr("All files (*)")});
    if (r.save) dialog.setDefaultSuffix(first_extension(type));
  }
  if (!r.file.empty()) {
    QFileInfo proposed(QFile::decodeName(r.file.c_str()));
    dialog.setDirectory(proposed.absolutePath());
    dialog.selectFile(proposed.fileName());
  }
  // Without a window manager a new window is never active: make it so, or keys go
  // nowhere.
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
  const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (top) top->activateWindow();
  if (!chosen) return false;
  r.file = QFile::encodeName(QFileInfo(dialog.selectedFiles().first()).absoluteFilePath()).toStdString();
  return true;
}

}  // namespace pm::qt
