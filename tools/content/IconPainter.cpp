/*
 * Paints each button picture as vector shapes on the 48-unit grid, so that one design serves all
 * sizes. A table maps a glyph name to a small function; drawButtonPicture looks the name up,
 * scales the painter, draws the tile and then hands a Pen to that function. The helpers below
 * share the one painter behind the Pen, and its pen and brush stay as the last call left them. A
 * drawing function therefore picks line() or fill() again after a helper or a change of style. A
 * new glyph needs only a new entry in the table, since buttonGlyphs reads its names from there.
 */
#include "IconPainter.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace kivo::content {

namespace {

// Everything is drawn on a 48 x 48 design grid; the tile leaves 2 units free on each side.
constexpr qreal kStroke = 4.5;

// Holds the painter by reference, so a Pen must not outlive it, and the const methods still change
// the painter's state. The tile colour is kept beside the ink for parts that should look cut out
// of the symbol.
struct Pen {
    QPainter &p;
    QColor ink;
    QColor tile;
    // Clears the brush as well, so closed shapes drawn next are outlines. The stroke lies half on
    // each side of the path: a width of 4.5 adds 2.25 units around the given points.
    void line(qreal w = kStroke) const
    {
        p.setPen(QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    // Drops the pen, so a filled shape keeps exactly its given size. Lines and polylines drawn
    // after this stay invisible until line() is called.
    void fill(const QColor &c) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
    void fill() const { fill(ink); }
};

// The head is a circle and the body a closed curve 22 units wide, both times scale. The feet are
// at top + 27 * scale: 38 for a top of 11 at full size.
void person(const Pen &g, qreal cx, qreal top, qreal scale = 1.0, bool outlined = false)
{
    // An outline in the tile's colour keeps a person apart from one standing behind.
    if (outlined)
        g.p.setPen(QPen(g.tile, 2.5));
    else
        g.p.setPen(Qt::NoPen);
    g.p.setBrush(g.ink);
    g.p.drawEllipse(QPointF(cx, top + 6 * scale), 5.5 * scale, 5.5 * scale);
    QPainterPath body;
    body.moveTo(cx - 11 * scale, top + 27 * scale);
    // The control points lie at top + 15, but a cubic curve rises only three quarters of the way
    // to them. The shoulders thus peak at top + 18 at full size, clear of the head, which ends at
    // top + 11.5.
    body.cubicTo(cx - 11 * scale, top + 15 * scale, cx + 11 * scale, top + 15 * scale, cx + 11 * scale, top + 27 * scale);
    body.closeSubpath();
    g.p.drawPath(body);
}

// The outline has its top right corner cut off by 7 units. Pass false for lines when another shape
// is to lie over the page.
void page(const Pen &g, QRectF r, bool lines = true)
{
    g.line(3.5);
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 7, r.top());
    path.lineTo(r.right(), r.top() + 7);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    g.p.drawPath(path);
    if (lines) {
        g.line(3);
        // Starts below the cut corner and stops 4 units before the lower edge. A page from 9 to 39
        // gets lines at 19, 25.5 and 32; the next, at 38.5, is past the limit of 35.
        for (qreal y = r.top() + 10; y < r.bottom() - 4; y += 6.5)
            g.p.drawLine(QPointF(r.left() + 5, y), QPointF(r.right() - 5, y));
    }
}

// Always strokes with kStroke, whatever width was set before, and leaves that width behind. The
// head is the length of the two barbs.
void arrow(const Pen &g, QPointF from, QPointF to, qreal head = 7)
{
    g.line();
    g.p.drawLine(from, to);
    // The shaft is taken backwards, from the tip to the tail, because setLength and setAngle keep
    // a line's first point. Both barbs thus start at the tip and spread 40 degrees to either side
    // of the shaft.
    const QLineF shaft(to, from);
    QLineF a = shaft;
    a.setLength(head);
    a.setAngle(shaft.angle() + 40);
    QLineF b = shaft;
    b.setLength(head);
    b.setAngle(shaft.angle() - 40);
    g.p.drawLine(a);
    g.p.drawLine(b);
}

void tick(const Pen &g, QPointF a, QPointF b, QPointF c, qreal w = kStroke + 1)
{
    g.line(w);
    g.p.drawPolyline(QPolygonF{a, b, c});
}

// The strokes follow the diagonals of the rectangle, and their round caps reach half the width
// beyond its corners.
void cross(const Pen &g, QRectF r, qreal w = kStroke + 1)
{
    g.line(w);
    g.p.drawLine(r.topLeft(), r.bottomRight());
    g.p.drawLine(r.topRight(), r.bottomLeft());
}

void text(const Pen &g, QRectF r, const QString &s, qreal pixelSize)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The pixel size counts in design units, because the painter's scale applies to fonts too. A
    // fraction is dropped by the cast.
    f.setPixelSize(int(pixelSize));
    g.p.setFont(f);
    // Text is drawn with the pen, so this is needed after a fill(), which leaves none.
    g.p.setPen(g.ink);
    g.p.drawText(r, Qt::AlignCenter, s);
}

void cylinder(const Pen &g, QRectF r)
{
    g.line(3.5);
    const qreal eh = 7;
    g.p.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
    // The sides run between the middles of the two ellipses, where these are widest. For a
    // rectangle from 8 to 38 that is from 11.5 to 34.5.
    g.p.drawLine(QPointF(r.left(), r.top() + eh / 2), QPointF(r.left(), r.bottom() - eh / 2));
    g.p.drawLine(QPointF(r.right(), r.top() + eh / 2), QPointF(r.right(), r.bottom() - eh / 2));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Half a
    // turn from 180 degrees gives the lower, front edge only.
    g.p.drawArc(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180 * 16, 180 * 16);
}

// The box begins at y = 24, which leaves the space above it for the arrows of box-down and box-up.
void box(const Pen &g)
{
    g.line(3.5);
    g.p.drawRect(QRectF(10, 24, 28, 15));
    g.p.drawLine(QPointF(18, 30), QPointF(30, 30));
}

using Drawer = std::function<void(const Pen &)>;

// The table is built on the first call and then shared. Returning the same object each time
// matters to drawButtonPicture, which compares iterators from two calls.
const QHash<QString, Drawer> &drawers()
{
    static const QHash<QString, Drawer> table = {
        {QStringLiteral("house"), [](const Pen &g) {
             g.line();
             g.p.drawPolyline(QPolygonF{{9, 24}, {24, 10}, {39, 24}});
             g.p.drawPolyline(QPolygonF{{14, 21}, {14, 38}, {34, 38}, {34, 21}});
             g.fill();
             g.p.drawRect(QRectF(21, 27, 6, 11));
         }},
        {QStringLiteral("door"), [](const Pen &g) {
             g.line(3.5);
             // The right side of the frame is open between y = 15 and y = 33, so the arrow can
             // pass out at y = 24.
             g.p.drawPolyline(QPolygonF{{26, 15}, {26, 9}, {10, 9}, {10, 39}, {26, 39}, {26, 33}});
             g.fill();
             g.p.drawEllipse(QPointF(21, 24), 2, 2);
             arrow(g, {22, 24}, {40, 24});
         }},
        {QStringLiteral("arrow-right"), [](const Pen &g) { arrow(g, {10, 24}, {38, 24}, 11); }},
        {QStringLiteral("arrow-left"), [](const Pen &g) { arrow(g, {38, 24}, {10, 24}, 11); }},
        {QStringLiteral("play"), [](const Pen &g) {
             g.fill();
             // The corners average to about x = 23.7, so the triangle looks centred although its
             // bounds, 17 to 37, lie to the right.
             g.p.drawPolygon(QPolygonF{{17, 11}, {37, 24}, {17, 37}});
         }},
        {QStringLiteral("tick"), [](const Pen &g) { tick(g, {11, 25}, {20, 34}, {37, 14}, 6); }},
        {QStringLiteral("cross"), [](const Pen &g) { cross(g, QRectF(14, 14, 20, 20), 6); }},
        {QStringLiteral("floppy"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawPolygon(QPolygonF{{10, 10}, {34, 10}, {38, 14}, {38, 38}, {10, 38}});
             g.fill();
             g.p.drawRect(QRectF(16, 10, 14, 9));
             g.line(3);
             g.p.drawRect(QRectF(15, 26, 18, 12));
         }},
        {QStringLiteral("person-plus"), [](const Pen &g) {
             person(g, 19, 11);
             // person() leaves no pen set, so without this the plus would not show.
             g.line(4);
             g.p.drawLine(QPointF(36, 12), QPointF(36, 24));
             g.p.drawLine(QPointF(30, 18), QPointF(42, 18));
         }},
        {QStringLiteral("person-tick"), [](const Pen &g) {
             person(g, 19, 11);
             tick(g, {29, 18}, {33, 22}, {41, 12}, 4);
         }},
        {QStringLiteral("group-cross"), [](const Pen &g) {
             person(g, 13, 16, 0.8);
             // The figures overlap between about x = 14 and x = 22. The nearer one must come
             // second, as its outline in the tile's colour cuts into the one behind.
             person(g, 24, 14, 0.9, true);
             cross(g, QRectF(33, 10, 8, 8), 4);
         }},
        {QStringLiteral("box-down"), [](const Pen &g) {
             box(g);
             arrow(g, {24, 6}, {24, 20}, 6);
         }},
        {QStringLiteral("box-up"), [](const Pen &g) {
             box(g);
             arrow(g, {24, 20}, {24, 6}, 6);
         }},
        {QStringLiteral("sliders"), [](const Pen &g) {
             g.line(3.5);
             const qreal knobs[] = {30, 17, 26};
             for (int i = 0; i < 3; ++i) {
                 const qreal y = 14 + i * 10;
                 g.line(3.5);
                 g.p.drawLine(QPointF(10, y), QPointF(38, y));
                 g.fill();
                 g.p.drawEllipse(QPointF(knobs[i], y), 4, 4);
             }
         }},
        {QStringLiteral("file-in"), [](const Pen &g) {
             // The page has no lines here, because the arrow's tip ends inside it, at x = 28.
             page(g, QRectF(20, 9, 19, 30), false);
             arrow(g, {7, 24}, {28, 24}, 7);
         }},
        {QStringLiteral("document"), [](const Pen &g) { page(g, QRectF(13, 9, 22, 30)); }},
        {QStringLiteral("gear"), [](const Pen &g) {
             g.fill();
             for (int i = 0; i < 8; ++i) {
                 // Each tooth is drawn upright above the centre and turned into place. Saving and
                 // restoring keeps the turns from adding up.
                 g.p.save();
                 g.p.translate(24, 24);
                 g.p.rotate(i * 45);
                 g.p.drawRect(QRectF(-3.5, -16, 7, 8));
                 g.p.restore();
             }
             // A ring of radius 9 with a stroke of 7 covers 5.5 to 12.5 units from the centre. It
             // overlaps the inner ends of the teeth, which start at 8, and leaves the hole open.
             g.line(7);
             g.p.drawEllipse(QPointF(24, 24), 9, 9);
         }},
        {QStringLiteral("bin"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawLine(QPointF(10, 14), QPointF(38, 14));
             g.p.drawLine(QPointF(20, 14), QPointF(21, 9));
             g.p.drawLine(QPointF(21, 9), QPointF(27, 9));
             g.p.drawLine(QPointF(27, 9), QPointF(28, 14));
             g.p.drawPolyline(QPolygonF{{14, 18}, {16, 39}, {32, 39}, {34, 18}});
             g.line(3);
             g.p.drawLine(QPointF(21, 21), QPointF(21, 34));
             g.p.drawLine(QPointF(27, 21), QPointF(27, 34));
         }},
        {QStringLiteral("table"), [](const Pen &g) {
             g.line(3);
             g.p.drawRect(QRectF(9, 11, 30, 26));
             g.p.drawLine(QPointF(9, 19), QPointF(39, 19));
             g.p.drawLine(QPointF(9, 28), QPointF(39, 28));
             g.p.drawLine(QPointF(19, 11), QPointF(19, 37));
             g.p.drawLine(QPointF(29, 11), QPointF(29, 37));
         }},
        {QStringLiteral("padlock"), [](const Pen &g) {
             g.line(4);
             g.p.drawArc(QRectF(16, 8, 16, 18), 0, 180 * 16);
             // The shackle's arc ends at y = 17, the middle of its rectangle. The legs carry on to
             // 22, one unit into the body, so that no gap shows.
             g.p.drawLine(QPointF(16, 17), QPointF(16, 22));
             g.p.drawLine(QPointF(32, 17), QPointF(32, 22));
             g.fill();
             g.p.drawRoundedRect(QRectF(11, 21, 26, 18), 3, 3);
         }},
        {QStringLiteral("book"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawPolygon(QPolygonF{{24, 14}, {10, 10}, {10, 36}, {24, 40}});
             g.p.drawPolygon(QPolygonF{{24, 14}, {38, 10}, {38, 36}, {24, 40}});
         }},
        {QStringLiteral("key"), [](const Pen &g) {
             g.line(4.5);
             g.p.drawEllipse(QPointF(16, 24), 7, 7);
             g.p.drawLine(QPointF(23, 24), QPointF(40, 24));
             g.p.drawLine(QPointF(34, 24), QPointF(34, 31));
             g.p.drawLine(QPointF(39, 24), QPointF(39, 30));
         }},
        {QStringLiteral("printer"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawRect(QRectF(16, 9, 16, 9));
             g.fill();
             g.p.drawRoundedRect(QRectF(9, 18, 30, 13), 2, 2);
             g.line(3.5);
             g.p.drawRect(QRectF(16, 27, 16, 12));
         }},
        {QStringLiteral("magnifier"), [](const Pen &g) {
             g.line(4.5);
             g.p.drawEllipse(QPointF(21, 21), 10, 10);
             g.line(6.5);
             // The handle starts inside the ring's stroke. Its round cap reaches back to about 8.1
             // units from the lens centre, just short of the inner edge at 7.75, so the lens stays
             // clear.
             g.p.drawLine(QPointF(29, 29), QPointF(38, 38));
         }},
        {QStringLiteral("page-magnifier"), [](const Pen &g) {
             page(g, QRectF(9, 8, 22, 30), false);
             g.line(4);
             g.p.drawEllipse(QPointF(28, 27), 7, 7);
             g.line(5);
             g.p.drawLine(QPointF(33, 32), QPointF(40, 39));
         }},
        {QStringLiteral("question"), [](const Pen &g) { text(g, QRectF(0, 0, 48, 48), QStringLiteral("?"), 34); }},
        {QStringLiteral("copy"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawRect(QRectF(10, 9, 18, 23));
             g.fill();
             g.p.drawRect(QRectF(20, 17, 18, 23));
         }},
        {QStringLiteral("comment"), [](const Pen &g) {
             g.line(3.5);
             QPainterPath path;
             path.addRoundedRect(QRectF(8, 9, 32, 22), 5, 5);
             g.p.drawPath(path);
             g.p.drawPolyline(QPolygonF{{16, 31}, {14, 39}, {24, 31}});
             g.line(3);
             g.p.drawLine(QPointF(14, 17), QPointF(34, 17));
             g.p.drawLine(QPointF(14, 23), QPointF(28, 23));
         }},
        {QStringLiteral("pencil"), [](const Pen &g) {
             g.p.save();
             g.p.translate(24, 24);
             // The pencil is drawn upright with its point down; a positive angle turns clockwise
             // on screen, which brings the point to the lower left, near (11, 37).
             g.p.rotate(45);
             g.fill();
             g.p.drawRect(QRectF(-5, -17, 10, 24));
             g.p.drawPolygon(QPolygonF{{-5, 9}, {5, 9}, {0, 18}});
             g.p.restore();
         }},
        {QStringLiteral("undo"), [](const Pen &g) {
             g.line();
             // Runs anticlockwise from the bottom, round the right side and over the top, to 130
             // degrees. It ends near (17, 17), where the arrow takes over.
             g.p.drawArc(QRectF(12, 14, 26, 24), -90 * 16, 220 * 16);
             arrow(g, {20, 16}, {10, 19}, 8);
         }},
        {QStringLiteral("checks-all"), [](const Pen &g) {
             for (int i = 0; i < 3; ++i) {
                 const qreal y = 8 + i * 11.5;
                 g.line(2.5);
                 g.p.drawRect(QRectF(10, y, 8, 8));
                 tick(g, {11, y + 3}, {14, y + 7}, {20, y - 1}, 3);
                 g.line(3);
                 g.p.drawLine(QPointF(24, y + 4), QPointF(38, y + 4));
             }
         }},
        {QStringLiteral("checks-none"), [](const Pen &g) {
             for (int i = 0; i < 3; ++i) {
                 // Same rows and boxes as in checks-all, only without the ticks; change both
                 // together to keep them a pair.
                 const qreal y = 8 + i * 11.5;
                 g.line(2.5);
                 g.p.drawRect(QRectF(10, y, 8, 8));
                 g.line(3);
                 g.p.drawLine(QPointF(24, y + 4), QPointF(38, y + 4));
             }
         }},
        {QStringLiteral("plus"), [](const Pen &g) {
             g.line(7);
             g.p.drawLine(QPointF(24, 11), QPointF(24, 37));
             g.p.drawLine(QPointF(11, 24), QPointF(37, 24));
         }},
        {QStringLiteral("refresh"), [](const Pen &g) {
             g.line();
             // Two arcs of 150 degrees leave gaps of 30 degrees between them. The second arrowhead
             // is the first turned half round the centre (24, 24), so the two have to move
             // together.
             g.p.drawArc(QRectF(11, 11, 26, 26), 30 * 16, 150 * 16);
             g.p.drawArc(QRectF(11, 11, 26, 26), 210 * 16, 150 * 16);
             g.fill();
             g.p.drawPolygon(QPolygonF{{36, 10}, {37, 21}, {27, 18}});
             g.p.drawPolygon(QPolygonF{{12, 38}, {11, 27}, {21, 30}});
         }},
        {QStringLiteral("database-eye"), [](const Pen &g) {
             cylinder(g, QRectF(9, 8, 20, 28));
             g.fill();
             QPainterPath eye;
             eye.moveTo(22, 33);
             eye.quadTo(31, 23, 40, 33);
             eye.quadTo(31, 43, 22, 33);
             g.p.drawPath(eye);
             // The pupil takes the tile's colour and so looks like a hole in the eye.
             g.fill(g.tile);
             g.p.drawEllipse(QPointF(31, 33), 2.5, 2.5);
         }},
        {QStringLiteral("database-new"), [](const Pen &g) {
             cylinder(g, QRectF(9, 8, 22, 30));
             g.line(3.5);
             g.p.drawLine(QPointF(36, 24), QPointF(36, 38));
             g.p.drawLine(QPointF(29, 31), QPointF(43, 31));
         }},
        {QStringLiteral("database-tick"), [](const Pen &g) {
             cylinder(g, QRectF(9, 8, 22, 30));
             tick(g, {27, 31}, {32, 36}, {41, 24}, 4.5);
         }},
        {QStringLiteral("matrix"), [](const Pen &g) {
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 3; ++c) {
                     const QRectF cell(10 + c * 10, 10 + r * 10, 8, 8);
                     if (r == 2 && c == 2) {
                         g.line(2);
                         // Drawn 1 unit inside the cell, so that the stroke of 2 ends flush with
                         // the filled cells' edges.
                         g.p.drawRect(cell.adjusted(1, 1, -1, -1));
                     } else {
                         g.fill();
                         g.p.drawRect(cell);
                     }
                 }
         }},
        {QStringLiteral("link"), [](const Pen &g) {
             // Two pictures joined to one word.
             g.fill();
             g.p.drawRoundedRect(QRectF(7, 8, 14, 14), 2, 2);
             g.p.drawRoundedRect(QRectF(27, 8, 14, 14), 2, 2);
             g.p.drawRoundedRect(QRectF(12, 32, 24, 8), 2, 2);
             g.line(3.5);
             g.p.drawLine(QPointF(14, 22), QPointF(21, 32));
             g.p.drawLine(QPointF(34, 22), QPointF(27, 32));
         }},
        {QStringLiteral("letters"), [](const Pen &g) { text(g, QRectF(0, 2, 48, 44), QStringLiteral("Aa"), 24); }},
        {QStringLiteral("blocks"), [](const Pen &g) {
             // Three parts of a word, each on its own white block.
             const QString parts[] = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
             for (int i = 0; i < 3; ++i) {
                 const QRectF r(5 + i * 13.5, 13, 11.5, 22);
                 g.fill();
                 g.p.drawRoundedRect(r, 2, 2);
                 // A second Pen on the same painter has the tile's colour as ink, so the letters
                 // look cut out of the white blocks. Raising the top edge by 1 moves the centred
                 // letter up by half a unit.
                 text(Pen{g.p, g.tile, g.tile}, r.adjusted(0, -1, 0, 0), parts[i], 16);
             }
         }},
        {QStringLiteral("digits"), [](const Pen &g) {
             QFont f(QStringLiteral("DejaVu Sans"));
             f.setBold(true);
             f.setPixelSize(20);
             // The tighter spacing is why this glyph sets up its own font instead of calling
             // text().
             f.setLetterSpacing(QFont::AbsoluteSpacing, -1.5);
             g.p.setFont(f);
             g.p.setPen(g.ink);
             g.p.drawText(QRectF(0, 2, 48, 44), Qt::AlignCenter, QStringLiteral("321"));
         }},
        {QStringLiteral("clipboard"), [](const Pen &g) {
             g.line(3.5);
             g.p.drawRoundedRect(QRectF(11, 10, 26, 30), 2, 2);
             g.fill();
             g.p.drawRect(QRectF(18, 7, 12, 6));
             g.line(3);
             for (qreal y = 20; y <= 34; y += 7)
                 g.p.drawLine(QPointF(16, y), QPointF(32, y));
         }},
        {QStringLiteral("sheet-pencil"), [](const Pen &g) {
             page(g, QRectF(9, 8, 22, 31));
             g.p.save();
             g.p.translate(33, 28);
             g.p.rotate(35);
             g.fill();
             g.p.drawRect(QRectF(-3.5, -12, 7, 16));
             g.p.drawPolygon(QPolygonF{{-3.5, 5}, {3.5, 5}, {0, 11}});
             g.p.restore();
         }},
    };
    return table;
}

} // namespace

QStringList buttonGlyphs()
{
    QStringList names = drawers().keys();
    // A hash gives its keys in no fixed order; sorting makes the list the same on each run.
    names.sort();
    return names;
}

QImage drawButtonPicture(const QString &glyph, const QColor &tile, int size)
{
    const auto it = drawers().constFind(glyph);
    if (it == drawers().constEnd() || size <= 0)
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the area around the tile must be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // From here on, coordinates are design units. At a size of 24 the factor is 0.5, and a stroke
    // of 4.5 becomes 2.25 pixels.
    p.scale(size / 48.0, size / 48.0);
    p.setPen(QPen(tile.darker(135), 1.5));
    p.setBrush(tile);
    // With half the border's width added, the tile reaches from 1 to 47, so the border is not
    // clipped by the image.
    p.drawRoundedRect(QRectF(1.75, 1.75, 44.5, 44.5), 9, 9);
    it.value()(Pen{p, Qt::white, tile});
    // Painting must end before the image is converted and returned.
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace kivo::content
