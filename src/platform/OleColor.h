#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace kivo {

// An OLE colour as the stored screens write it: &H00BBGGRR& for red, green and blue, or
// &H800000nn& for system colour nn, which takes the matching colour of the application palette.
// An unknown system colour gives an invalid QColor.
QColor oleColor(quint32 ole);

// "&H00C0FFFF&", "&HC0FFFF", "0x00C0FFFF" or a decimal "8421504"; std::nullopt when it is none of these.
std::optional<quint32> parseOleColor(const QString &text);

} // namespace kivo
