#include "controls/hotlabel/HandCursor.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kivo {

namespace {

// Outline of the hand with the index finger between x 7 and 12, its tip on row 2.
QPainterPath handOutline()
{
    QPainterPath p;
    p.moveTo(7, 15);
    p.lineTo(7, 4);
    p.arcTo(QRectF(7, 2, 5, 4), 180, -180); // index finger, pointing up
    p.lineTo(12, 11);
    p.arcTo(QRectF(12, 9, 4, 4), 180, -180); // folded middle finger
    p.lineTo(16, 12);
    p.arcTo(QRectF(16, 10, 4, 4), 180, -180); // ring finger
    p.lineTo(20, 13);
    p.arcTo(QRectF(20, 11, 4, 4), 180, -180); // little finger
    p.lineTo(24, 22);
    p.lineTo(23, 25);
    p.lineTo(22, 29);
    p.lineTo(9, 29);
    p.lineTo(8, 25);
    p.lineTo(3, 19);
    p.arcTo(QRectF(2, 15, 4, 4), 225, -135); // thumb
    p.lineTo(7, 17);
    p.closeSubpath();
    return p;
}

void drawKnuckles(QPainter &painter)
{
    painter.drawLine(QPointF(12, 11), QPointF(12, 16));
    painter.drawLine(QPointF(16, 12), QPointF(16, 17));
    painter.drawLine(QPointF(20, 13), QPointF(20, 18));
}

} // namespace

QImage handCursorImage(int cursorType)
{
    if (cursorType != ctStandardCursor && cursorType != ctColourCursor)
        return {};
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (cursorType == ctStandardCursor) {
        // Two colours only, as a 16-colour cursor has them.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawPath(handOutline());
        drawKnuckles(painter);
    } else {
        painter.translate(3, 0); // fingertip at x 12
        QLinearGradient fill(QPointF(6, 2), QPointF(22, 29));
        fill.setColorAt(0.0, Qt::white);
        fill.setColorAt(1.0, QColor(176, 200, 240));
        // Softened blue-grey edge pixels under a crisp navy outline.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor(102, 112, 150, 140), 2));
        painter.setBrush(fill);
        painter.drawPath(handOutline());
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(51, 51, 102), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(handOutline());
        drawKnuckles(painter);
    }
    return image;
}

QPoint handCursorHotSpot(int cursorType)
{
    return cursorType == ctColourCursor ? QPoint(12, 3) : QPoint(9, 3);
}

QCursor handCursor(int cursorType)
{
    const QImage image = handCursorImage(cursorType);
    if (image.isNull())
        return QCursor(Qt::ArrowCursor);
    const QPoint hot = handCursorHotSpot(cursorType);
    return QCursor(QPixmap::fromImage(image), hot.x(), hot.y());
}

} // namespace kivo
