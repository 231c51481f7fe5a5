#pragma once

#include <QString>
#include <QStringList>

class QFont;
class QPaintDevice;

namespace kivo {

// One line of text broken into lines no wider than width: between words, and inside a word that is
// wider than the whole width. Each line trimmed; widths measured for the device (the screen when
// none).
QStringList wrapText(const QString &text, const QFont &font, qreal width, const QPaintDevice *device = nullptr);

} // namespace kivo
