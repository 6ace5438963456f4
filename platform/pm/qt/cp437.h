// Report bytes are code page 437: the display shows them as Unicode. The stored bytes
// never change; this mapping is for display only.
#ifndef PELORIN_PM_QT_CP437_H
#define PELORIN_PM_QT_CP437_H

#include <QString>
#include <string_view>

namespace pm::qt {

QString from_cp437(std::string_view bytes);

}  // namespace pm::qt

#endif
