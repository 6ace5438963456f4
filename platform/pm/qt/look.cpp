// Colours, fonts, mnemonics and keys: the old desktop's values in Qt terms.
#include "look.h"

#include <QFontDatabase>

#include "displaytext.h"

namespace pm::qt {

QColor colour_from_index(LONG index) {
  switch (index) {
    case CLR_WHITE: return QColor(255, 255, 255);
    case CLR_BLACK: return QColor(0, 0, 0);
    case CLR_BACKGROUND: return QColor(255, 255, 255);
    case CLR_BLUE: return QColor(0, 0, 255);
    case CLR_RED: return QColor(255, 0, 0);
    case CLR_PINK: return QColor(255, 0, 255);
    case CLR_GREEN: return QColor(0, 255, 0);
    case CLR_CYAN: return QColor(0, 255, 255);
    case CLR_YELLOW: return QColor(255, 255, 0);
    case CLR_NEUTRAL: return QColor(0, 0, 0);
    case CLR_DARKGRAY: return QColor(128, 128, 128);
    case CLR_DARKBLUE: return QColor(0, 0, 128);
    case CLR_DARKRED: return QColor(128, 0, 0);
    case CLR_DARKPINK: return QColor(128, 0, 128);
    case CLR_DARKGREEN: return QColor(0, 128, 0);
    case CLR_DARKCYAN: return QColor(0, 128, 128);
    case CLR_BROWN: return QColor(128, 128, 0);
    case CLR_PALEGRAY: return QColor(204, 204, 204);
    case SYSCLR_APPWORKSPACE: return QColor(204, 204, 204);
    case SYSCLR_WINDOWTEXT: return QColor(0, 0, 0);
    case SYSCLR_WINDOW: return QColor(255, 255, 255);
    default: return QColor(0, 0, 0);
  }
}

// Courier is what the reports' box-drawing characters were made for. Where it comes
// from ghostscript's fonts (Nimbus Mono, a thin outline face) its double rules break
// apart on screen, so a well-hinted monospace face that has code page 437's box
// characters stands in for it, if one is installed.
QString courier_face() {
  static const QString face = [] {
    const QStringList installed = QFontDatabase::families();
    for (const char *candidate : {"DejaVu Sans Mono", "Liberation Mono"}) {
      QString name = QString::fromLatin1(candidate);
      // A family that more than one foundry makes is listed as "Name [foundry]".
      for (const QString &family : installed)
        if (family == name || family.startsWith(name + " [")) return name;
    }
    return QStringLiteral("Courier");
  }();
  return face;
}

QFont font_from_name(const QString &name_size) {
  qsizetype dot = name_size.indexOf('.');
  bool ok = false;
  int points = dot > 0 ? name_size.left(dot).toInt(&ok) : 0;
  QString face = dot >= 0 ? name_size.mid(dot + 1) : name_size;
  const bool courier = face.compare("Courier", Qt::CaseInsensitive) == 0;
  QFont f(courier ? courier_face() : face);
  if (ok && points > 0) f.setPointSize(points);
  if (courier || face.contains("Mono", Qt::CaseInsensitive)) {
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    // Whole-pixel glyphs keep the double rules of separator lines solid.
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
  }
  return f;
}

QString mnemonic_text(const char *text) {
  QString out;
  for (QChar c : window_text(text ? text : "")) {
    if (c == '~') out += '&';
    else if (c == '&') out += "&&";
    else out += c;
  }
  return out;
}

std::optional<CharParams> char_params(const QKeyEvent &e) {
  USHORT vk = 0;
  switch (e.key()) {
    case Qt::Key_Escape: vk = VK_ESC; break;
    case Qt::Key_Tab: vk = VK_TAB; break;
    case Qt::Key_Backtab: vk = VK_BACKTAB; break;
    case Qt::Key_Return: vk = VK_NEWLINE; break;
    case Qt::Key_Enter: vk = VK_ENTER; break;
    case Qt::Key_Backspace: vk = VK_BACKSPACE; break;
    case Qt::Key_Space: vk = VK_SPACE; break;
    case Qt::Key_PageUp: vk = VK_PAGEUP; break;
    case Qt::Key_PageDown: vk = VK_PAGEDOWN; break;
    case Qt::Key_Home: vk = VK_HOME; break;
    case Qt::Key_End: vk = VK_END; break;
    case Qt::Key_Left: vk = VK_LEFT; break;
    case Qt::Key_Right: vk = VK_RIGHT; break;
    case Qt::Key_Up: vk = VK_UP; break;
    case Qt::Key_Down: vk = VK_DOWN; break;
    case Qt::Key_Delete: vk = VK_DELETE; break;
    default:
      if (e.key() >= Qt::Key_F1 && e.key() <= Qt::Key_F12) vk = static_cast<USHORT>(VK_F1 + (e.key() - Qt::Key_F1));
      break;
  }
  USHORT chr = 0;
  QString t = e.text();
  if (t.size() == 1 && t[0].unicode() >= 0x20 && t[0].unicode() < 0x7F) chr = t[0].unicode();
  // With Ctrl the text is a control character (or none): the key still names the
  // character, as accelerators such as Ctrl+F and Ctrl+plus need.
  if (!chr && (e.modifiers() & Qt::ControlModifier) && e.key() >= 0x21 && e.key() < 0x7F) {
    chr = static_cast<USHORT>(e.key());
    if (chr >= 'A' && chr <= 'Z' && !(e.modifiers() & Qt::ShiftModifier)) chr = static_cast<USHORT>(chr - 'A' + 'a');
  }
  if (!vk && !chr) return std::nullopt;
  USHORT fs = (vk ? KC_VIRTUALKEY : 0) | (chr ? KC_CHAR : 0) | KC_SCANCODE;
  Qt::KeyboardModifiers m = e.modifiers();
  if (m & Qt::ShiftModifier) fs |= KC_SHIFT;
  if (m & Qt::ControlModifier) fs |= KC_CTRL;
  if (m & Qt::AltModifier) fs |= KC_ALT;
  if (e.type() == QEvent::KeyRelease) fs |= KC_KEYUP;
  UCHAR scan = static_cast<UCHAR>(e.nativeScanCode() & 0xFF);
  return CharParams{MPFROMSH2CH(fs, 1, scan), MPFROM2SHORT(chr, vk), vk};
}

}  // namespace pm::qt
