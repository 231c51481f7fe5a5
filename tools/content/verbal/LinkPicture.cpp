/*
 * Paints one link-word picture on a canvas of fixed size. Text that starts with "@" selects a
 * drawing made from painter paths; other text is split into graphemes, which are set as colour
 * emoji in equal columns. The number of emoji and the font's characters are checked before the
 * first one is drawn, and a failure gives a null image with the reason in the error text.
 */
#include "LinkPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextBoundaryFinder>

namespace kivo::content {

namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

// A Y-shaped fork in a country road, seen from above: one road from the foot splitting in two.
void drawRoadFork(QPainter &p, QSize size)
{
    p.fillRect(QRect(QPoint(0, 0), size), QColor(0x8B, 0xC3, 0x4A));
    // The foot and both upper ends lie 10 pixels outside the canvas, so the flat ends of the
    // strokes are cut off and the road runs off the edge.
    const QPointF foot(size.width() / 2.0, size.height() + 10);
    const QPointF split(size.width() / 2.0, size.height() * 0.52);
    const QPointF leftEnd(size.width() * 0.12, -10), rightEnd(size.width() * 0.88, -10);
    QPainterPath road;
    road.moveTo(foot);
    road.lineTo(split);
    road.cubicTo(QPointF(split.x() - 30, split.y() - 50), QPointF(leftEnd.x() + 40, 60), leftEnd);
    // Starting again at the split gives the right branch its own curve without drawing the foot
    // twice.
    road.moveTo(split);
    road.cubicTo(QPointF(split.x() + 30, split.y() - 50), QPointF(rightEnd.x() - 40, 60), rightEnd);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The same path is stroked three times, each narrower than the last, so the order matters.
    // Grey 54 wide over brown 62 wide leaves a 4-pixel verge on each side, and the grey of one
    // branch also covers the brown of the other where they meet.
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 62, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(road);
    p.setPen(QPen(QColor(0x75, 0x75, 0x75), 54, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(road);
    QPen dashes(Qt::white, 4, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: 4 and 3 with a 4-pixel pen give dashes of 16 pixels and
    // gaps of 12.
    dashes.setDashPattern({4, 3});
    p.setPen(dashes);
    p.drawPath(road);
    // A signpost in the fork.
    p.setPen(QPen(QColor(0x4E, 0x34, 0x2E), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(split.x(), split.y() - 38), QPointF(split.x(), split.y() - 88));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(split.x() - 44, split.y() - 98), QPointF(split.x() - 4, split.y() - 98),
                             QPointF(split.x() - 4, split.y() - 80), QPointF(split.x() - 44, split.y() - 80),
                             QPointF(split.x() - 54, split.y() - 89)}));
    p.drawPolygon(QPolygonF({QPointF(split.x() + 4, split.y() - 78), QPointF(split.x() + 44, split.y() - 78),
                             QPointF(split.x() + 54, split.y() - 69), QPointF(split.x() + 44, split.y() - 60),
                             QPointF(split.x() + 4, split.y() - 60)}));
}

// The emoji of a text, each a whole grapheme (a character with its joiners and variation selectors).
QStringList graphemes(const QString &text)
{
    QStringList out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The finder starts at position 0 and gives -1 past the end. Trimming drops blanks between
    // emoji, so two emoji with a space between them give two parts, not three.
    while (finder.toNextBoundary() != -1) {
        const QString g = text.mid(start, finder.position() - start).trimmed();
        if (!g.isEmpty())
            out << g;
        start = finder.position();
    }
    return out;
}

} // namespace

QImage drawLinkPicture(const QString &glyphs, const QColor &ground, QString *error)
{
    QImage image(kLinkPictureSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground must be filled before anything is drawn.
    image.fill(ground.isValid() ? ground : QColor(Qt::white));
    QPainter p(&image);
    if (glyphs.startsWith(QLatin1Char('@'))) {
        if (glyphs == QLatin1String("@road-fork")) {
            drawRoadFork(p, image.size());
            return image;
        }
        *error = QStringLiteral("no drawing named %1").arg(glyphs);
        return {};
    }
    const QStringList parts = graphemes(glyphs);
    if (parts.isEmpty() || parts.size() > 3) {
        *error = QStringLiteral("a picture holds one to three emoji, not \"%1\"").arg(glyphs);
        return {};
    }
    QFont font(kEmojiFamily);
    // One emoji fills most of the height; two or three share the width.
    font.setPixelSize(parts.size() == 1 ? 170 : parts.size() == 2 ? 130 : 96);
    const QFontMetricsF metrics(font);
    for (const QString &part : parts) {
        // Whole code points are tested, as many emoji need two QChars. The zero-width joiner, the
        // emoji variation selector and the five skin tones only modify their neighbours and are
        // let through. Without this test a missing character could come out in another font or as
        // an empty box.
        for (const char32_t c : part.toUcs4()) {
            const bool joiner = c == 0x200D || c == 0xFE0F || (c >= 0x1F3FB && c <= 0x1F3FF);
            if (!joiner && !metrics.inFontUcs4(c)) {
                *error = QStringLiteral("the font %1 has no U+%2").arg(kEmojiFamily).arg(uint(c), 4, 16, QLatin1Char('0'));
                return {};
            }
        }
    }
    p.setFont(font);
    // Columns are 380, 190 or about 126.7 pixels wide; the division is done in qreal so that the
    // fraction is kept.
    const qreal cell = qreal(image.width()) / parts.size();
    for (int i = 0; i < parts.size(); ++i)
        p.drawText(QRectF(i * cell, 0, cell, image.height()), Qt::AlignCenter, parts.at(i));
    return image;
}

} // namespace kivo::content
