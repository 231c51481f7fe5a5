/*
 * Paints named pictures into transparent images at the size asked for. drawPicture looks the name
 * up in the drawers() table, prepares an image and a painter, and hands both to the entry through
 * a Canvas with the size and the option words. An entry paints and returns true, or sets the error
 * text and returns false, which turns into a null image. Shapes are mostly fractions of the
 * canvas, so a drawer works at several sizes; the bar chart is in fixed pixels instead.
 * pointerHotSpot repeats the geometry of the large pointer, so the two have to change together.
 */
#include "ArtPainter.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace kivo::content {

namespace {

// One palette for every picture, shared with the button tiles in content/buttons.tsv.
const QColor kNavy(0x00, 0x00, 0x80);   // the screens' dark blue titles (&H00800000&)
const QColor kRed(0xC6, 0x28, 0x28);
const QColor kGreen(0x2E, 0x7D, 0x32);
const QColor kYellow(0xFF, 0xD5, 0x00);
const QColor kBlue(0x1E, 0x4F, 0xA0);

// The size is cut to whole pixels: a 24 pixel canvas at 0.34 gives 8.16, so 8. The floor of 1
// matters on tiny canvases, as Qt refuses a pixel size of 0 or less.
QFont font(qreal pixelSize, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(bold);
    f.setPixelSize(qMax(1, int(pixelSize)));
    return f;
}

// Matches the whole name, case included, so "Red" is not found. The caller has to turn the empty
// result into its own error text.
std::optional<QColor> namedColour(const QString &name)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("red"), kRed},       {QStringLiteral("green"), kGreen},
        {QStringLiteral("yellow"), kYellow}, {QStringLiteral("blue"), kBlue},
        {QStringLiteral("navy"), kNavy},     {QStringLiteral("purple"), QColor(0x5E, 0x35, 0xB1)},
        {QStringLiteral("teal"), QColor(0x00, 0x79, 0x6B)},
    };
    const auto it = colours.constFind(name);
    if (it == colours.constEnd())
        return std::nullopt;
    return *it;
}

// Carries what a drawer needs for one call. It refers to the painter of drawPicture and so must
// not outlive that call. Width and height are given as qreal so that halves and fractions are not
// cut to whole numbers.
struct Canvas {
    QPainter &p;
    QSize size;
    QStringList options;
    qreal w() const { return size.width(); }
    qreal h() const { return size.height(); }
    // Compares whole option words, so "press" does not count as "pressed". Drawers that only ask
    // has() ignore words they do not know.
    bool has(const char *word) const { return options.contains(QLatin1String(word)); }
};

// Corner radius and bar width follow the width, bar height follows the height, so the proportions
// hold for a square rectangle. The painter is left without a pen and with the last bar's brush.
void emblem(QPainter &p, QRectF r)
{
    // Three rising bars in the product's colours on a navy tile: the product's mark.
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRoundedRect(r, r.width() * 0.18, r.width() * 0.18);
    const QColor bars[] = {kGreen, kYellow, kRed};
    const qreal bw = r.width() * 0.18;
    for (int i = 0; i < 3; ++i) {
        // The bars take 30, 50 and 70 percent of the height, shortest first.
        const qreal bh = r.height() * (0.3 + 0.2 * i);
        p.setBrush(bars[i]);
        // On a 100 pixel tile the bars are 18 wide and start at 16, 39.04 and 62.08. They stand on
        // 86, so the tallest reaches up to 16 and keeps the same margin as the left side.
        p.drawRect(QRectF(r.left() + r.width() * 0.16 + i * bw * 1.28, r.bottom() - r.height() * 0.14 - bh, bw, bh));
    }
}

// Sets two words on one line, the first bold in navy and the second regular in red.
void wordmark(QPainter &p, QRectF r, const QString &big, const QString &small, qreal bigSize)
{
    p.setFont(font(bigSize));
    p.setPen(kNavy);
    const QFontMetricsF fm(p.font());
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, big);
    // The advance is measured with the bold font, before the regular one is set, because it is the
    // bold word that has to be cleared. The added blank makes the gap between the words.
    const qreal x = r.left() + fm.horizontalAdvance(big + QLatin1Char(' '));
    p.setFont(font(bigSize, false));
    p.setPen(kRed);
    p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignLeft | Qt::AlignVCenter, small);
}

// Draws with the pen and brush the caller has set. The outline is centred on the edge, so half the
// pen lies outside the rectangle and the caller has to leave room for it.
void rightArrow(QPainter &p, QRectF r)
{
    // The shaft takes the middle 40 percent of the height and the head the last 45 percent of the
    // width. In a rectangle of 100 by 50 at the origin the shaft runs from 15 to 35 and the head
    // starts at 55.
    const qreal shaftTop = r.top() + r.height() * 0.3;
    const qreal shaftBottom = r.bottom() - r.height() * 0.3;
    const qreal headX = r.left() + r.width() * 0.55;
    p.drawPolygon(QPolygonF{{r.left(), shaftTop}, {headX, shaftTop}, {headX, r.top()}, {r.right(), r.center().y()},
                            {headX, r.bottom()}, {headX, shaftBottom}, {r.left(), shaftBottom}});
}

// Replaces the painter's pen and brush and leaves a thick black pen behind, so a caller that draws
// on top has to set its own. The rim is centred on the radius and reaches 7 percent beyond it.
void clockFace(QPainter &p, QPointF c, qreal radius, const QColor &rim)
{
    p.setPen(QPen(rim, radius * 0.14));
    p.setBrush(Qt::white);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(rim, radius * 0.08, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        // fromPolar counts degrees counter-clockwise from three o'clock, so 90 - i * 30 starts at
        // twelve and goes clockwise: i = 3 gives 0 degrees, which is three o'clock.
        const QLineF mark = QLineF::fromPolar(radius * 0.78, 90 - i * 30).translated(c);
        // The line starts at the outer end of the mark and heads for the centre. setLength keeps
        // that start, so a longer mark grows inwards and the outer ends stay on one circle. Every
        // third mark is twice as long.
        QLineF tickLine(mark.p2(), c);
        tickLine.setLength(radius * (i % 3 == 0 ? 0.2 : 0.1));
        p.drawLine(tickLine);
    }
    p.setPen(QPen(Qt::black, radius * 0.12, Qt::SolidLine, Qt::RoundCap));
    // The long hand points straight up and the short one to the right: three o'clock.
    p.drawLine(QLineF::fromPolar(radius * 0.62, 90).translated(c));
    p.drawLine(QLineF::fromPolar(radius * 0.45, 0).translated(c));
}

using Drawer = std::function<bool(Canvas &, QString *)>;

// The table is built on the first call and shared from then on. An entry added here can be used by
// drawPicture and is listed by pictureDrawers without further registration. An entry that returns
// false must set the error text first, since the null image alone does not say why.
const QHash<QString, Drawer> &drawers()
{
    static const QHash<QString, Drawer> table = {
        // The product banner and logo: emblem and "KIVO Vavu" on white over a red rule.
        {QStringLiteral("banner"), [](Canvas &c, QString *) {
             c.p.fillRect(QRectF(0, 0, c.w(), c.h()), Qt::white);
             // The emblem is 78 percent of the height with 11 percent above and below, which fills
             // the height exactly.
             const qreal e = c.h() * 0.78;
             emblem(c.p, QRectF(c.h() * 0.11, c.h() * 0.11, e, e));
             wordmark(c.p, QRectF(e + c.h() * 0.35, 0, c.w(), c.h() * 0.86), QStringLiteral("KIVO"),
                      QStringLiteral("Vavu"), c.h() * 0.52);
             // The rule starts under the words and ends 15 percent of the height before the right
             // edge. At 400 by 100 it starts at 113 and is 272 long, so it ends at 385. It never
             // gets thinner than 2 pixels.
             c.p.fillRect(QRectF(e + c.h() * 0.35, c.h() * 0.84, c.w() - e - c.h() * 0.5, qMax(2.0, c.h() * 0.05)), kRed);
             return true;
         }},
        // The maker's logo of the shell's website button.
        {QStringLiteral("maker-logo"), [](Canvas &c, QString *) {
             c.p.fillRect(QRectF(0, 0, c.w(), c.h()), Qt::white);
             c.p.setPen(kNavy);
             c.p.setFont(font(c.h() * 0.34));
             // The two text boxes overlap slightly, from 55 to 58 percent of the height. Each text
             // is centred in its box and smaller than it, which keeps the lines apart.
             c.p.drawText(QRectF(0, c.h() * 0.08, c.w(), c.h() * 0.5), Qt::AlignCenter, QStringLiteral("Vamor"));
             c.p.setPen(kRed);
             c.p.setFont(font(c.h() * 0.2, false));
             c.p.drawText(QRectF(0, c.h() * 0.55, c.w(), c.h() * 0.35), Qt::AlignCenter, QStringLiteral("Research"));
             return true;
         }},
        {QStringLiteral("tick"), [](Canvas &c, QString *) {
             QPainterPath path;
             path.moveTo(c.w() * 0.14, c.h() * 0.55);
             path.lineTo(c.w() * 0.40, c.h() * 0.80);
             path.lineTo(c.w() * 0.87, c.h() * 0.20);
             // drawPath would also fill an open path if a brush were set, closing the tick into a
             // triangle.
             c.p.setBrush(Qt::NoBrush);
             // The path is stroked twice, wide and dark, then narrower and light. On a 50 pixel
             // canvas the strokes are 10 and 6 wide, which leaves a dark rim of 2 pixels on either
             // side.
             c.p.setPen(QPen(kGreen.darker(140), c.w() * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             c.p.drawPath(path);
             c.p.setPen(QPen(kGreen.lighter(115), c.w() * 0.12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             c.p.drawPath(path);
             return true;
         }},
        {QStringLiteral("cross"), [](Canvas &c, QString *) {
             const QRectF r(c.w() * 0.2, c.h() * 0.2, c.w() * 0.6, c.h() * 0.6);
             // Both dark strokes come before both light ones. Finishing one diagonal at a time
             // would run the dark rim of the second across the light middle of the first.
             for (const auto &[colour, width] : {std::pair{kRed.darker(140), 0.2}, std::pair{kRed.lighter(115), 0.12}}) {
                 c.p.setPen(QPen(colour, c.w() * width, Qt::SolidLine, Qt::RoundCap));
                 c.p.drawLine(r.topLeft(), r.bottomRight());
                 c.p.drawLine(r.topRight(), r.bottomLeft());
             }
             return true;
         }},
        // The error report's sign: a red disc with a white cross.
        {QStringLiteral("error"), [](Canvas &c, QString *) {
             // The pen is 5 percent of the width and the margin 4, so the outer half of the rim
             // still fits on the canvas.
             c.p.setPen(QPen(kRed.darker(140), c.w() * 0.05));
             c.p.setBrush(kRed);
             c.p.drawEllipse(QRectF(c.w() * 0.04, c.h() * 0.04, c.w() * 0.92, c.h() * 0.92));
             c.p.setPen(QPen(Qt::white, c.w() * 0.13, Qt::SolidLine, Qt::RoundCap));
             c.p.drawLine(QPointF(c.w() * 0.32, c.h() * 0.32), QPointF(c.w() * 0.68, c.h() * 0.68));
             c.p.drawLine(QPointF(c.w() * 0.68, c.h() * 0.32), QPointF(c.w() * 0.32, c.h() * 0.68));
             return true;
         }},
        {QStringLiteral("disc"), [](Canvas &c, QString *error) {
             // Only the first option is read. Without options value(0) gives an empty name, which
             // ends in the same error as an unknown colour.
             const auto colour = namedColour(c.options.value(0));
             if (!colour) {
                 *error = QStringLiteral("a disc needs a colour");
                 return false;
             }
             c.p.setPen(QPen(colour->darker(135), c.w() * 0.06));
             c.p.setBrush(*colour);
             c.p.drawEllipse(QRectF(c.w() * 0.06, c.h() * 0.06, c.w() * 0.88, c.h() * 0.88));
             return true;
         }},
        // The submit arrow: red, pointing right; pressed, it is darker and sits 2 pixels lower right.
        {QStringLiteral("arrow"), [](Canvas &c, QString *) {
             const bool pressed = c.has("pressed");
             const QColor fill = pressed ? kRed.darker(130) : kRed;
             c.p.setPen(QPen(fill.darker(150), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
             c.p.setBrush(fill);
             // The shift moves the whole arrow, outline included, while its size stays the same.
             const qreal shift = pressed ? 2 : 0;
             // The box leaves 4 pixels on the left and 6 on the right, so the pressed arrow still
             // has 4 on the right. On a 60 pixel wide canvas it spans 4 to 54, pressed 6 to 56.
             rightArrow(c.p, QRectF(4 + shift, c.h() * 0.14 + shift, c.w() - 10, c.h() * 0.72));
             return true;
         }},
        // The digit span's arrow: red with a 3-pixel yellow outline.
        {QStringLiteral("arrow-outlined"), [](Canvas &c, QString *) {
             c.p.setPen(QPen(kYellow, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
             c.p.setBrush(QColor(0xFF, 0x00, 0x00));
             // The 3 pixel inset takes up the half of the pen, 1.5 pixels, that lies outside the
             // straight edges.
             rightArrow(c.p, QRectF(3, 3, c.w() - 6, c.h() - 6));
             return true;
         }},
        {QStringLiteral("ok-button"), [](Canvas &c, QString *) {
             const bool pressed = c.has("pressed");
             const QColor fill = pressed ? kGreen.darker(130) : kGreen;
             const qreal shift = pressed ? 2 : 0;
             c.p.setPen(QPen(fill.darker(150), 2));
             c.p.setBrush(fill);
             // The button ends 4 pixels before the right and lower edges, which leaves room for
             // the pressed shift of 2 and half the 2 pixel outline.
             c.p.drawRoundedRect(QRectF(2 + shift, 2 + shift, c.w() - 6, c.h() - 6), 10, 10);
             c.p.setPen(Qt::white);
             c.p.setFont(font(c.h() * 0.5));
             // This box has the same centre as the button, one pixel up and left of the canvas
             // centre, and takes the same shift, so the label moves with the button.
             c.p.drawText(QRectF(shift, shift, c.w() - 2, c.h() - 2), Qt::AlignCenter, QStringLiteral("OK"));
             return true;
         }},
        // The clock sign that shows or hides the timing bar; "off" greys it and strikes it through.
        {QStringLiteral("clock"), [](Canvas &c, QString *) {
             const bool off = c.has("off");
             const QPointF centre(c.w() / 2, c.h() / 2);
             // The radius comes from the width alone. With its rim the face is about 90 percent of
             // the width across, so a canvas much lower than wide would cut it off.
             clockFace(c.p, centre, c.w() * 0.42, off ? QColor(0x80, 0x80, 0x80) : kBlue);
             // The stroke comes after the face so that it lies over the hands.
             if (off) {
                 c.p.setPen(QPen(kRed, c.w() * 0.08, Qt::SolidLine, Qt::RoundCap));
                 c.p.drawLine(QPointF(c.w() * 0.15, c.h() * 0.85), QPointF(c.w() * 0.85, c.h() * 0.15));
             }
             return true;
         }},
        {QStringLiteral("warning"), [](Canvas &c, QString *) {
             QPainterPath tri;
             tri.moveTo(c.w() / 2, c.h() * 0.06);
             tri.lineTo(c.w() * 0.96, c.h() * 0.9);
             tri.lineTo(c.w() * 0.04, c.h() * 0.9);
             tri.closeSubpath();
             c.p.setPen(QPen(Qt::black, c.w() * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             c.p.setBrush(kYellow);
             c.p.drawPath(tri);
             c.p.setPen(Qt::black);
             c.p.setFont(font(c.h() * 0.55));
             // The box starts at 22 percent and ends at the base of the triangle, which puts the
             // mark below the canvas centre, where the triangle is wide enough for it.
             c.p.drawText(QRectF(0, c.h() * 0.22, c.w(), c.h() * 0.68), Qt::AlignCenter, QStringLiteral("!"));
             return true;
         }},
        // What the matrix test shows in place of the matrix when an item's time is up.
        {QStringLiteral("time-up"), [](Canvas &c, QString *) {
             c.p.fillRect(QRectF(0, 0, c.w(), c.h()), Qt::white);
             // The radius follows the width but the caption follows the height. At 300 by 300 the
             // rim ends near 210 and the caption box starts at 222; a canvas clearly wider than
             // high would bring them together.
             clockFace(c.p, QPointF(c.w() / 2, c.h() * 0.4), c.w() * 0.28, kBlue);
             c.p.setPen(kNavy);
             c.p.setFont(font(c.h() * 0.1));
             c.p.drawText(QRectF(0, c.h() * 0.74, c.w(), c.h() * 0.18), Qt::AlignCenter, QStringLiteral("Time is up"));
             return true;
         }},
        // A screen's title picture: its title in navy over a red rule, on white.
        {QStringLiteral("title"), [](Canvas &c, QString *error) {
             // The title arrives as separate option words and is joined again with single blanks,
             // so runs of blanks in the source do not survive.
             const QString title = c.options.join(QLatin1Char(' '));
             if (title.isEmpty()) {
                 *error = QStringLiteral("a title picture needs its text");
                 return false;
             }
             c.p.fillRect(QRectF(0, 0, c.w(), c.h()), Qt::white);
             c.p.setPen(kNavy);
             c.p.setFont(font(c.h() * 0.42));
             c.p.drawText(QRectF(0, 0, c.w(), c.h() * 0.84), Qt::AlignCenter, title);
             c.p.fillRect(QRectF(c.w() * 0.1, c.h() * 0.84, c.w() * 0.8, qMax(2.0, c.h() * 0.05)), kRed);
             return true;
         }},
        // The results page's chart behind the three rating bars. The bars start 110 pixels from the
        // left with their tops at 104, 144 and 184 pixels, 31 high; one rating point is 44 pixels.
        {QStringLiteral("bar-chart"), [](Canvas &c, QString *) {
             // These are pixels and do not scale with the canvas. The axis ends at 110 + 9 * 44 =
             // 506, the last number's box at 526 and the number row at 246, so a smaller canvas
             // loses part of the chart.
             const qreal left = 110, unit = 44, top = 92, bottom = 224;
             const qreal rowTops[] = {104, 144, 184};
             const char *const rows[] = {"Word recognition", "Word construction", "Memory"};
             c.p.fillRect(QRectF(0, 0, c.w(), c.h()), Qt::white);
             c.p.setPen(kNavy);
             c.p.setFont(font(15));
             c.p.drawText(QRectF(0, 20, c.w(), 40), Qt::AlignCenter, QStringLiteral("Dyslexia test scores"));
             c.p.setFont(font(11, false));
             // Nine units need ten lines, so the loop includes 9. The line for 3 is at 110 + 132 =
             // 242.
             for (int k = 0; k <= 9; ++k) {
                 const qreal x = left + k * unit;
                 c.p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, k == 0 ? Qt::SolidLine : Qt::DashLine));
                 // The half pixel centres the 1 pixel pen on one column. On a whole coordinate
                 // antialiasing would spread it over two columns at half strength.
                 c.p.drawLine(QPointF(x + 0.5, top), QPointF(x + 0.5, bottom));
                 c.p.setPen(Qt::black);
                 c.p.drawText(QRectF(x - 20, bottom + 4, 40, 18), Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
             }
             c.p.setPen(QPen(Qt::black, 1));
             c.p.drawLine(QPointF(left, bottom + 0.5), QPointF(left + 9 * unit, bottom + 0.5));
             c.p.setFont(font(10, false));
             // Each label box has the top and height of its bar, so the text is centred on the
             // bar, and it ends 6 pixels before the axis.
             for (int i = 0; i < 3; ++i)
                 c.p.drawText(QRectF(0, rowTops[i], left - 6, 31), Qt::AlignRight | Qt::AlignVCenter,
                              QString::fromLatin1(rows[i]));
             return true;
         }},
        // The retest balls of the fine-tuning screen: "none" an empty grey ring (not attempted), "red" a
        // red ball (completed), "green" a green disc (retest allowed).
        {QStringLiteral("ball"), [](Canvas &c, QString *error) {
             const QString kind = c.options.value(0);
             const QRectF r(c.w() * 0.08, c.h() * 0.08, c.w() * 0.84, c.h() * 0.84);
             if (kind == QLatin1String("none")) {
                 c.p.setPen(QPen(QColor(0x80, 0x80, 0x80), c.w() * 0.1));
                 c.p.setBrush(Qt::white);
                 // The ring is drawn one pixel further in on each side than the two filled balls.
                 c.p.drawEllipse(r.adjusted(1, 1, -1, -1));
             } else if (kind == QLatin1String("red")) {
                 // The light spot sits up and left of the middle. On a 100 pixel canvas the ball
                 // runs from 8 to 92, the spot is centred at 37.4 and the darkest red is reached
                 // 58.8 pixels from it.
                 QRadialGradient shine(r.left() + r.width() * 0.35, r.top() + r.height() * 0.35, r.width() * 0.7);
                 shine.setColorAt(0, kRed.lighter(160));
                 shine.setColorAt(0.5, kRed);
                 shine.setColorAt(1, kRed.darker(150));
                 c.p.setPen(Qt::NoPen);
                 c.p.setBrush(shine);
                 c.p.drawEllipse(r);
             } else if (kind == QLatin1String("green")) {
                 c.p.setPen(QPen(kGreen.darker(140), c.w() * 0.06));
                 c.p.setBrush(kGreen);
                 c.p.drawEllipse(r);
             } else {
                 *error = QStringLiteral("a ball is \"none\", \"red\" or \"green\"");
                 return false;
             }
             return true;
         }},
        // The report preview's marker beside the zoom in force: a red triangle pointing left.
        {QStringLiteral("marker"), [](Canvas &c, QString *) {
             c.p.setPen(Qt::NoPen);
             c.p.setBrush(kRed);
             c.p.drawPolygon(QPolygonF{{c.w() * 0.1, c.h() / 2}, {c.w() * 0.9, c.h() * 0.1}, {c.w() * 0.9, c.h() * 0.9}});
             return true;
         }},
        // The listening sign of the word construction and digit span screens: a loudspeaker sending
        // out sound, in black.
        {QStringLiteral("loudspeaker"), [](Canvas &c, QString *) {
             // The sign is laid out on a grid of 24 units over the shorter side, so 48 pixels give
             // 2 pixels a unit. It is centred vertically but starts at the left edge.
             const qreal u = qMin(c.w(), c.h()) / 24.0;
             const qreal cy = c.h() / 2;
             c.p.setPen(Qt::NoPen);
             c.p.setBrush(Qt::black);
             c.p.drawRect(QRectF(1.5 * u, cy - 3 * u, 4 * u, 6 * u));
             // The cone begins half a unit inside the box, so antialiasing leaves no seam between
             // the two.
             c.p.drawPolygon(QPolygonF{{5 * u, cy - 3 * u}, {11 * u, cy - 8 * u}, {11 * u, cy + 8 * u}, {5 * u, cy + 3 * u}});
             c.p.setBrush(Qt::NoBrush);
             c.p.setPen(QPen(Qt::black, 1.6 * u, Qt::SolidLine, Qt::RoundCap));
             for (int i = 1; i <= 3; ++i) {
                 // The radii are 3.5, 7 and 10.5 units around a point 9 units from the left, so
                 // the outermost wave reaches 19.5 units plus half the pen.
                 const qreal r = 3.5 * u * i;
                 // drawArc counts in sixteenths of a degree: from 45 degrees below three o'clock,
                 // a quarter circle opening to the right.
                 c.p.drawArc(QRectF(9 * u - r, cy - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
             }
             return true;
         }},
        // The tests' large pointer: a black arrow with a white edge, its tip at the top left.
        {QStringLiteral("pointer-large"), [](Canvas &c, QString *) {
             const qreal s = c.w() / 32.0;
             // The outline is on a grid of 32 and scaled by the width alone. The first point is
             // the tip; pointerHotSpot relies on it being at (1, 1).
             QPolygonF arrowShape{{1, 1}, {1, 25}, {7, 19}, {11, 29}, {15, 27}, {11, 18}, {19, 18}};
             for (QPointF &pt : arrowShape)
                 pt *= s;
             c.p.setPen(QPen(Qt::white, 1.6 * s, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
             c.p.setBrush(Qt::black);
             c.p.drawPolygon(arrowShape);
             return true;
         }},
        {QStringLiteral("pointer-blank"), [](Canvas &, QString *) { return true; }},
    };
    return table;
}

} // namespace

// The names are sorted because a QHash gives its keys in no fixed order.
QStringList pictureDrawers()
{
    QStringList names = drawers().keys();
    names.sort();
    return names;
}

// The error pointer must not be null, as it is written to without a check. The name is looked up
// before the size is checked, so an unknown drawer is reported first.
QImage drawPicture(const QString &drawer, QSize size, const QStringList &options, QString *error)
{
    const auto it = drawers().constFind(drawer);
    if (it == drawers().constEnd()) {
        *error = QStringLiteral("no drawer \"%1\"").arg(drawer);
        return {};
    }
    // A size is empty as soon as one side is 0 or less, for example 0x32.
    if (size.isEmpty()) {
        *error = QStringLiteral("a picture needs a size");
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. Drawers without a white ground rely on this fill, and
    // the blank pointer consists of nothing else.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    Canvas canvas{p, size, options};
    const bool ok = it.value()(canvas, error);
    // Painting is finished before the pixels are read for the conversion.
    p.end();
    if (!ok)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Accepts every drawer name, so the generator can ask for each picture without first checking for
// a pointer.
QPoint pointerHotSpot(const QString &drawer, QSize size)
{
    if (drawer == QLatin1String("pointer-large")) {
        // The tip at (1, 1) of the grid of 32, cut to a whole pixel: width 32 or 48 gives 1, 64
        // gives 2, and less than 32 gives 0.
        const int tip = int(size.width() / 32.0);
        return {tip, tip};
    }
    return {0, 0};
}

} // namespace kivo::content
