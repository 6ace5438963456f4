// How the old desktop's look maps onto Qt: colour indexes, font names ("8.Courier"),
// menu and button texts with '~' mnemonics, and keys as WM_CHAR parameters.
#ifndef PELORIN_PM_QT_LOOK_H
#define PELORIN_PM_QT_LOOK_H

#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QString>
#include <optional>

#include "pm/pmwin.h"

namespace pm::qt {

QColor colour_from_index(LONG index);
// "8.Courier" → an 8-point fixed-pitch font: a well-hinted monospace face with the
// box-drawing characters (DejaVu Sans Mono, Liberation Mono) where one is installed;
// a face that is not installed is matched by fontconfig.
QFont font_from_name(const QString &name_size);
// "E~xit" → "E&xit" (a literal '&' doubled).
QString mnemonic_text(const char *text);
// WM_CHAR parameters for a key press; nullopt for keys that have no meaning here.
struct CharParams {
  MPARAM mp1;
  MPARAM mp2;
  USHORT vkey;
};
std::optional<CharParams> char_params(const QKeyEvent &e);

}  // namespace pm::qt

#endif
