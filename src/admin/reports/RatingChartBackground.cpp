/*
 * Paints the fixed picture behind the rating bars. The header's twips become pixels at 15 to one,
 * so the grid and the row names follow the same measurements as the bars that the page places on
 * top.
 */
#include "admin/reports/RatingChartBackground.h"

#include "platform/Fonts.h"
#include "platform/Twips.h"

#include <QPainter>

namespace {

qreal px(int twips)
{
    return twips / 15.0;
}

} // namespace

RatingChartBackground::RatingChartBackground(QWidget *parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle first, so Qt need not erase the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void RatingChartBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const qreal left = px(ZeroLeft), unit = px(PointWidth);
    // The grid runs from 1560 / 15 - 12 = 92 down to (2760 + 465) / 15 + 9 = 224 pixels, a little
    // beyond the first and last bar.
    const qreal top = px(RowTops[0]) - 12;
    const qreal bottom = px(RowTops[2] + BarHeight) + 9;

    p.setPen(QColor(0, 0, 128));
    p.setFont(kivo::windowsFont(QStringLiteral("Arial"), 15, true));
    p.drawText(QRectF(0, 16, width(), 44), Qt::AlignCenter, QStringLiteral("Dyslexia test scores"));

    p.setFont(kivo::windowsFont(QStringLiteral("Arial"), 9));
    for (int k = 0; k <= 9; ++k) {
        // With left at 110 and unit at 44 pixels, the line for 3 stands at 110 + 132 = 242.
        const qreal x = left + k * unit;
        p.setPen(QPen(QColor(128, 128, 128), 1, k == 0 ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));
        p.setPen(Qt::black);
        p.drawText(QRectF(x - 20, bottom + 4, 40, 18), Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(left, bottom + 0.5), QPointF(left + 9 * unit, bottom + 0.5));

    static const char *const rows[] = {"Word recognition", "Word construction", "Memory"};
    p.setFont(kivo::windowsFont(QStringLiteral("Arial"), 8.25, true));
    for (int i = 0; i < 3; ++i)
        p.drawText(QRectF(0, px(RowTops[i]), left - 6, px(BarHeight)), Qt::AlignRight | Qt::AlignVCenter,
                   QString::fromLatin1(rows[i]));
}
