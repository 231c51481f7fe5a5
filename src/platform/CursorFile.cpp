/*
 * Writes and reads cursor files with one 32-bit image, in little-endian order: directory, bitmap
 * header, colour rows, then mask rows. encodeCursor builds the bytes in memory and writeCursorFile
 * puts them on disk; readCursorFile checks the sizes with the same kInfoSize and maskStride before
 * it makes an image. A change to the layout has to be made on both sides, or the reader turns down
 * what the writer produces.
 */
#include "platform/CursorFile.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

namespace kivo {

namespace {
// The 6-byte directory and its single 16-byte entry, so the image starts at byte 22.
constexpr quint32 kDirSize = 6 + 16;
constexpr quint32 kInfoSize = 40;

// One bit per pixel, padded to 4 bytes: width 32 gives 4 bytes, 33 gives 8.
int maskStride(int width) { return ((width + 31) / 32) * 4; }
} // namespace

QByteArray encodeCursor(const QImage &source, QPoint hotSpot)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const quint32 colourBytes = quint32(w) * quint32(h) * 4;
    const quint32 maskBytes = quint32(maskStride(w)) * quint32(h);

    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    // Icon directory: reserved, type 2 (cursor), one entry.
    s << quint16(0) << quint16(2) << quint16(1);
    // A size byte cannot hold 256, so 0 stands for it. For 32x32 the image length is 40 + 4096 +
    // 128 = 4264.
    s << quint8(w >= 256 ? 0 : w) << quint8(h >= 256 ? 0 : h) << quint8(0) << quint8(0)
      << quint16(hotSpot.x()) << quint16(hotSpot.y())
      << quint32(kInfoSize + colourBytes + maskBytes) << quint32(kDirSize);
    // Bitmap header: the height counts the colour rows and the mask rows.
    s << quint32(kInfoSize) << qint32(w) << qint32(2 * h) << quint16(1) << quint16(32) << quint32(0)
      << quint32(colourBytes + maskBytes) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    // Rows run bottom-up, pixels as B, G, R, A.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            s << quint8(qBlue(line[x])) << quint8(qGreen(line[x])) << quint8(qRed(line[x])) << quint8(qAlpha(line[x]));
    }
    // AND mask: a set bit leaves the screen as it is.
    for (int y = h - 1; y >= 0; --y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QByteArray row(maskStride(w), '\0');
        // The leftmost pixel is the top bit: x = 10 sets 0x20 in byte 1. Only alpha 0 sets a bit;
        // a partly transparent pixel does not.
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        s.writeRawData(row.constData(), row.size());
    }
    return out;
}

bool writeCursorFile(const QString &path, const QImage &image, QPoint hotSpot, QString *error)
{
    QSaveFile file(path);
    // QSaveFile collects the bytes in a temporary file and commit() puts it in the target's place,
    // so a failed write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(encodeCursor(image, hotSpot)) < 0 || !file.commit()) {
        if (error)
            *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

std::optional<CursorFileInfo> readCursorFile(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) -> std::optional<CursorFileInfo> {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    const QByteArray data = file.readAll();
    QDataStream s(data);
    s.setByteOrder(QDataStream::LittleEndian);
    quint16 reserved, type, count;
    s >> reserved >> type >> count;
    if (s.status() != QDataStream::Ok || reserved != 0 || type != 2 || count != 1)
        return fail(QStringLiteral("not a cursor file with one image"));
    quint8 w8, h8, colours, res8;
    quint16 hotX, hotY;
    quint32 bytes, offset;
    s >> w8 >> h8 >> colours >> res8 >> hotX >> hotY >> bytes >> offset;
    // Added in 64 bits, since two large 32-bit values could wrap around to a small sum.
    if (s.status() != QDataStream::Ok || quint64(offset) + bytes > quint64(data.size()))
        return fail(QStringLiteral("the image lies outside the file"));
    QDataStream b(data.mid(offset, bytes));
    b.setByteOrder(QDataStream::LittleEndian);
    quint32 infoSize, compression, imageSize, used, important;
    qint32 width, height2, xppm, yppm;
    quint16 planes, bits;
    b >> infoSize >> width >> height2 >> planes >> bits >> compression >> imageSize >> xppm >> yppm >> used >> important;
    const int w = width, h = height2 / 2;
    // The order matters: the width and height tests limit both to 1..256 before the length is
    // worked out from them. A size byte of 0 is matched against 256.
    if (b.status() != QDataStream::Ok || infoSize != kInfoSize || bits != 32 || compression != 0 || w <= 0 || h <= 0
        || w != (w8 ? w8 : 256) || h != (h8 ? h8 : 256)
        || bytes != kInfoSize + quint32(w * h * 4 + maskStride(w) * h))
        return fail(QStringLiteral("not a 32-bit cursor image"));
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = h - 1; y >= 0; --y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            quint8 bl, g, r, a;
            b >> bl >> g >> r >> a;
            line[x] = qRgba(r, g, bl, a);
        }
    }
    // The mask follows the colour rows, so it is applied to finished pixels: a set bit replaces
    // the colour with transparent black.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride(w), '\0');
        b.readRawData(row.data(), row.size());
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (row.at(x / 8) & (0x80 >> (x % 8)))
                line[x] = qRgba(0, 0, 0, 0);
    }
    // QDataStream keeps its first error, so one test here covers the pixel reads above.
    if (b.status() != QDataStream::Ok)
        return fail(QStringLiteral("the file is cut short"));
    return CursorFileInfo{image, QPoint(hotX, hotY)};
}

} // namespace kivo
