#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>

#include <optional>

namespace kivo {

// Windows cursor files (.cur): an icon directory of type 2 whose entry holds the hot spot, and one
// 32-bit image with its AND mask. Qt reads such files with its ICO plug-in but cannot write them.
QByteArray encodeCursor(const QImage &image, QPoint hotSpot);
bool writeCursorFile(const QString &path, const QImage &image, QPoint hotSpot, QString *error);

struct CursorFileInfo {
    QImage image;   // ARGB32; pixels whose mask bit is set are fully transparent
    QPoint hotSpot;
};
// Reads what encodeCursor writes (one 32-bit image); anything else is an error.
std::optional<CursorFileInfo> readCursorFile(const QString &path, QString *error);

} // namespace kivo
