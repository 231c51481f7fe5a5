#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kivo::content {

// The screens' other pictures (banner and logos, tick and cross, discs, arrows, clock and warning
// signs, the time-up card, pointers), each drawn by a named drawer at the size asked for. Options
// are drawer words such as a colour name ("green") or "pressed".
QStringList pictureDrawers();
// A null image and an error text when the drawer is unknown or an option is not understood.
QImage drawPicture(const QString &drawer, QSize size, const QStringList &options, QString *error);

// Where a pointer drawn by drawPicture points: the pixel under the tip of the arrow; (0, 0) for the
// blank pointer.
QPoint pointerHotSpot(const QString &drawer, QSize size);

} // namespace kivo::content
