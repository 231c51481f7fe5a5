/*
 * Draws matrix cells as pictures with QPainter: one cell for an answer, or the grid of eight cells
 * with a blank in the ninth. drawMatrixGrid pastes what drawMatrixCell paints, so a cell looks the
 * same in the matrix and among the answers. Within a cell, strokes, shapes, dot and pointer are
 * painted in that order, and later layers cover earlier ones.
 */
#include "MatrixPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace kivo::content {

namespace {

const QColor kInk(0, 0, 0);
const QColor kGrey(160, 160, 160);
const QColor kPointer(192, 0, 0);
const QColor kStroke(0, 64, 192);
const QColor kGridLines(64, 64, 64);
const QColor kMissing(228, 228, 228);

QPainterPath shapePath(int shape, QPointF centre, double radius)
{
    QPainterPath path;
    // Corners are counted clockwise from straight up; the cosine is negated because y grows
    // downwards. With a turn of 0 the first corner is at the top, while the hexagon's 30 puts
    // corners at 330 and 30 degrees and so a flat edge there.
    auto polygon = [&](int corners, double turnDegrees) {
        QPolygonF points;
        for (int i = 0; i < corners; ++i) {
            const double angle = (turnDegrees + 360.0 * i / corners) * M_PI / 180.0;
            points << centre + QPointF(radius * std::sin(angle), -radius * std::cos(angle));
        }
        path.addPolygon(points);
        path.closeSubpath();
    };
    switch (shape) {
    case 0:
        path.addEllipse(centre, radius, radius);
        break;
    case 1:
        path.addRect(QRectF(centre.x() - radius * 0.85, centre.y() - radius * 0.85, radius * 1.7, radius * 1.7));
        break;
    case 2:
        polygon(3, 0);
        break;
    case 3:
        polygon(4, 0);
        break;
    case 4:
        polygon(6, 30);
        break;
    default: {
        // A plus sign: two bars a third of the width thick.
        const double t = radius / 3.0;
        path.addRect(QRectF(centre.x() - radius, centre.y() - t, 2 * radius, 2 * t));
        path.addRect(QRectF(centre.x() - t, centre.y() - radius, 2 * t, 2 * radius));
        // Merges the two bars into one outline. Left apart, their edges would be drawn through the
        // middle, and the default odd-even fill would leave the overlap empty.
        path = path.simplified();
        break;
    }
    }
    return path;
}

// Centres in pixels for a cell 117 wide, whose middle is 58.5. Shapes side by side stand 49 apart,
// which leaves room for two of the largest shared radius, 11 + 4 * 2 = 19.
QList<QPointF> places(int count)
{
    switch (count) {
    case 1:
        return {{58.5, 58.5}};
    case 2:
        return {{34, 58.5}, {83, 58.5}};
    case 3:
        return {{34, 38}, {83, 38}, {58.5, 82}};
    default:
        return {{34, 34}, {83, 34}, {34, 83}, {83, 83}};
    }
}

} // namespace

QImage drawMatrixCell(const MatrixCell &cell)
{
    QImage image(kAnswerSide, kAnswerSide, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Strokes lie under the shapes so that shapes stay whole.
    if (cell.lines) {
        p.setPen(QPen(kStroke, 3, Qt::SolidLine, Qt::FlatCap));
        const double e = kAnswerSide;
        if (cell.lines & 1)
            p.drawLine(QPointF(0, e / 2), QPointF(e, e / 2));
        if (cell.lines & 2)
            p.drawLine(QPointF(e / 2, 0), QPointF(e / 2, e));
        if (cell.lines & 4)
            p.drawLine(QPointF(0, 0), QPointF(e, e));
        if (cell.lines & 8)
            p.drawLine(QPointF(e, 0), QPointF(0, e));
    }

    const double radius = cell.count == 1 ? 18.0 + 8.0 * cell.size : 11.0 + 4.0 * cell.size;
    QBrush brush;
    switch (cell.fill) {
    case 1:
        brush = QBrush(kGrey);
        break;
    case 2:
        brush = QBrush(kInk);
        break;
    case 3:
        brush = QBrush(kInk, Qt::BDiagPattern);
        break;
    default:
        brush = QBrush(Qt::white);
        break;
    }
    p.setPen(QPen(kInk, 2.5, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const QPointF &centre : places(cell.count)) {
        const QPainterPath path = shapePath(cell.shape, centre, radius);
        // The pattern brush leaves gaps between its lines, and without white beneath them the
        // strokes would show through.
        if (cell.fill == 3)
            p.fillPath(path, Qt::white);
        p.setBrush(brush);
        p.drawPath(path);
    }

    if (cell.dot >= 0) {
        static const QPointF corners[4] = {{10, 10}, {107, 10}, {107, 107}, {10, 107}};
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(corners[cell.dot % 4], 6, 6);
    }
    if (cell.hand >= 0) {
        const double angle = cell.hand * 45.0 * M_PI / 180.0;
        const QPointF centre(58.5, 58.5);
        // Hand 2 is 90 degrees, so the tip lies 44 to the right of the centre, at 102.5, 58.5.
        const QPointF tip = centre + QPointF(44 * std::sin(angle), -44 * std::cos(angle));
        p.setPen(QPen(kPointer, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(centre, tip);
        p.setPen(Qt::NoPen);
        p.setBrush(kPointer);
        p.drawEllipse(tip, 5, 5);
    }
    return image;
}

QImage drawMatrixGrid(const MatrixGrid &grid)
{
    QImage image(kMatrixSide, kMatrixSide, QImage::Format_RGB32);
    // Whatever the cells below do not cover keeps this colour.
    image.fill(kGridLines);
    QPainter p(&image);
    for (int i = 0; i < 9; ++i) {
        const QPoint at((i % 3) * kMatrixCellPitch + kMatrixCellInset, (i / 3) * kMatrixCellPitch + kMatrixCellInset);
        // grid[8] holds the right answer, which the matrix must not show.
        if (i == 8)
            p.fillRect(QRect(at, QSize(kAnswerSide, kAnswerSide)), kMissing);
        else
            p.drawImage(at, drawMatrixCell(grid[i]));
    }
    return image;
}

} // namespace kivo::content
