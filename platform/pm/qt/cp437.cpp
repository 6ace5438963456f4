// Code page 437 to Unicode, through the core's table: control bytes 0x01-0x1F show as
// the page's graphic characters, as the old desktop's list showed them; 0x7F as the
// house; 0xFF, the escape marker, as a no-break space.
#include "cp437.h"

#include "pm/internal/codepage.h"

namespace pm::qt {

QString from_cp437(std::string_view bytes) {
  QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  QChar *dst = out.data();
  for (unsigned char b : bytes) *dst++ = QChar(cp437_char(b));
  return out;
}

}  // namespace pm::qt
