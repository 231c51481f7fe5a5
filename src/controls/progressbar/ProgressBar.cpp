/*
 * Draws a bar with centred text from a cached pixel width, and keeps that width, the two strip
 * colours and the stored properties in step. Setters store a value and announce it by name; those
 * that affect the look also request a repaint. computeBarWidth() turns Value, Min, Max and the
 * control's width into m_barWidth, which the bar and both strips share, so it has to run again
 * after a resize or a load. Painting only reads this cached state. load() and save() exchange the
 * properties with a PropertyBag, using one common set of defaults.
 */
#include "controls/progressbar/ProgressBar.h"
#include "controls/common/AmbientFont.h"

#include "controls/common/PropertyBag.h"
#include "controls/progressbar/ProgressBarAccessible.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
// Fallbacks for load() and the defaults handed to save(), not the look of a new instance: the
// member initialisers give BackColor 0x00FFFFFF and BarColour 0x000000FF, so a fresh control
// differs from these.
constexpr quint32 defaultBackColor = 0x8000000Fu;
constexpr quint32 defaultFontColour = 0x80000012u;
constexpr quint32 defaultBarColour = 0x80000005u;
constexpr quint32 defaultBorderColour = 0x80000008u;
constexpr int defaultBorderStyle = 1;
const QString defaultText = QStringLiteral("Label1");

// Strips and bar, in twips as designed: light strip 30 from the top and 45 high, dark strip from
// 45 above the bottom and 60 high, the bar 15 taller than the control.
constexpr int lightTopTwips = 30;
constexpr int lightHeightTwips = 45;
constexpr int darkFromBottomTwips = 45;
constexpr int darkHeightTwips = 60;
constexpr int barExtraTwips = 15;

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
qint16 to16(int v)
{
    return qint16(std::clamp(v, -32768, 32767));
}

// Halves go to the even neighbour (127.5 -> 128, 2.5 -> 2).
int roundEven(double v)
{
    return int(std::nearbyint(v));
}

// A colour that cannot be resolved is painted black, so the painter never gets an invalid QColor.
QColor drawn(quint32 ole)
{
    const QColor c = kivo::oleColor(ole);
    return c.isValid() ? c : QColor(Qt::black);
}

Qt::PenStyle penStyle(int borderStyle)
{
    switch (borderStyle) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine; // 1, and 6 (inside solid) at one pixel wide
    }
}

} // namespace

ProgressBar::ProgressBar(QWidget *parent)
    : QWidget(parent)
    , m_text(QStringLiteral("ProgressBar")) // a new instance shows its own name
{
    kivo::installProgressBarAccessibility();
    // Qt no longer erases the background before painting, so paintEvent() has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetShadeColours(m_barColour);
    resize(kivo::twipsSize(2415, 480));
}

ProgressBar::~ProgressBar() = default;

QSize ProgressBar::sizeHint() const
{
    return kivo::twipsSize(2415, 480);
}

void ProgressBar::announce(const QString &name)
{
    emit propertyChanged(name);
}

quint32 ProgressBar::BackColor() const
{
    return m_backColor;
}

// There is no equality test, so assigning the present value still repaints and announces; a
// directly connected slot must not assign the property back unconditionally.
void ProgressBar::setBackColor(quint32 ole)
{
    m_backColor = ole;
    update();
    announce(QStringLiteral("BackColor"));
}

quint32 ProgressBar::FontColour() const
{
    return m_fontColour;
}

void ProgressBar::setFontColour(quint32 ole)
{
    m_fontColour = ole;
    update();
    announce(QStringLiteral("FontColour"));
}

int ProgressBar::Max() const
{
    return m_max;
}

// Set Min and Max before Value, because the cached width is left alone here. At 200 pixels with
// Min 0 and Value 50, raising Max from 100 to 200 leaves the bar at 100 pixels until setValue(50)
// makes it 50.
void ProgressBar::setMax(int max)
{
    m_max = to16(max);
    announce(QStringLiteral("Max"));
}

int ProgressBar::Min() const
{
    return m_min;
}

void ProgressBar::setMin(int min)
{
    m_min = to16(min);
    announce(QStringLiteral("Min"));
}

int ProgressBar::Value() const
{
    return m_value;
}

void ProgressBar::setValue(int value)
{
    m_value = to16(value);
    // Directly connected slots run before the width is recomputed, so barRect() read from one
    // still gives the previous bar.
    announce(QStringLiteral("Value"));
    computeBarWidth();
    QAccessibleValueChangeEvent event(this, int(m_value));
    QAccessible::updateAccessibility(&event);
}

quint32 ProgressBar::BarColour() const
{
    return m_barColour;
}

void ProgressBar::setBarColour(quint32 ole)
{
    m_barColour = ole;
    announce(QStringLiteral("BarColour"));
    SetShadeColours(ole);
}

QString ProgressBar::Text() const
{
    return m_text;
}

void ProgressBar::setText(const QString &text)
{
    const bool changed = text != m_text;
    m_text = text;
    update();
    announce(QStringLiteral("Text"));
    // The text serves as the accessible name, so tools are told only when it really differs, while
    // propertyChanged goes out either way.
    if (changed) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

quint32 ProgressBar::BorderColour() const
{
    return m_borderColour;
}

void ProgressBar::setBorderColour(quint32 ole)
{
    m_borderColour = ole;
    update();
    announce(QStringLiteral("BorderColour"));
}

int ProgressBar::BorderStyle() const
{
    return m_borderStyle;
}

bool ProgressBar::setBorderStyle(int style)
{
    if (style < 0 || style > 6)
        return false;
    m_borderStyle = style;
    update();
    announce(QStringLiteral("BorderStyle"));
    return true;
}

bool ProgressBar::Shading() const
{
    return m_shading;
}

void ProgressBar::setShading(bool shading)
{
    m_shading = shading;
    announce(QStringLiteral("Shading"));
    update(); // the drawing order follows (paintEvent)
}

QColor ProgressBar::darkShade(quint32 ole)
{
    // The stored bytes as they are: the top byte is ignored and a system colour is not looked up.
    const int r = ole & 0xFF, g = (ole >> 8) & 0xFF, b = (ole >> 16) & 0xFF;
    // For 0x80000005 the red byte is 5, giving 2.5 and so 2; the result is (2, 0, 0), whatever the
    // system colour looks like on screen.
    return QColor(roundEven(r / 2.0), roundEven(g / 2.0), roundEven(b / 2.0));
}

QColor ProgressBar::lightShade(quint32 ole)
{
    // Two thirds of the way towards white.
    const auto light = [](int c) { return roundEven((255 - c) / 1.5 + c); };
    const int r = ole & 0xFF, g = (ole >> 8) & 0xFF, b = (ole >> 16) & 0xFF;
    // Red 5 gives 250 / 1.5 + 5 = 171.67, so 172, and a zero byte gives 170. 255 stays 255, so the
    // result cannot leave the byte range.
    return QColor(light(r), light(g), light(b));
}

void ProgressBar::SetShadeColours(quint32 ole)
{
    m_darkColour = darkShade(ole);
    m_lightColour = lightShade(ole);
    update();
}

void ProgressBar::computeBarWidth()
{
    // Subtracted as int, since the span can reach 65535. Max below Min also works: Min 100, Max 0
    // and Value 25 give -75 / -100, a bar three quarters full.
    const int range = int(m_max) - int(m_min);
    double fraction = 0.0;
    if (range != 0)
        fraction = std::clamp(double(int(m_value) - int(m_min)) / range, 0.0, 1.0);
    // Halves round away from zero here, unlike in the shades: 161 pixels at one half is 80.5 and
    // becomes 81.
    m_barWidth = int(std::lround(width() * fraction));
    update();
}

QRect ProgressBar::barRect() const
{
    return QRect(0, 0, m_barWidth, height() + kivo::twipsToPixels(barExtraTwips));
}

QRect ProgressBar::lightBarRect() const
{
    return QRect(0, kivo::twipsToPixels(lightTopTwips), m_barWidth, kivo::twipsToPixels(lightHeightTwips));
}

QRect ProgressBar::darkBarRect() const
{
    // The strip starts 45 twips above the bottom but is 60 high, so its last 15 fall outside the
    // control and are clipped.
    return QRect(0, height() - kivo::twipsToPixels(darkFromBottomTwips), m_barWidth,
                 kivo::twipsToPixels(darkHeightTwips));
}

void ProgressBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    computeBarWidth();
    SetShadeColours(m_barColour);
}

void ProgressBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Also reached from load() through setFont(), when the other fields may still hold their old
    // values; load() therefore recomputes at its end.
    if (event->type() == QEvent::FontChange) {
        announce(QStringLiteral("Font"));
        computeBarWidth();
        SetShadeColours(m_barColour);
    }
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), drawn(m_backColor));

    const auto drawStrips = [&] {
        painter.fillRect(darkBarRect(), m_darkColour);
        painter.fillRect(lightBarRect(), m_lightColour);
    };
    // Painted after the text, so the strips cover it where they meet. In a control low enough for
    // the strips to overlap, the dark one ends on top.
    const auto drawStripsInFront = [&] {
        painter.fillRect(lightBarRect(), m_lightColour);
        painter.fillRect(darkBarRect(), m_darkColour);
    };

    // Back to front. Unshaded, the strips lie behind the bar, which covers them.
    if (!m_shading)
        drawStrips();
    painter.fillRect(barRect(), drawn(m_barColour));
    painter.setPen(drawn(m_fontColour));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    if (m_shading)
        drawStripsInFront();

    if (m_borderStyle != 0) {
        QPen pen(drawn(m_borderColour));
        pen.setWidth(1);
        pen.setStyle(penStyle(m_borderStyle));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A one-pixel outline extends one pixel past the rectangle's size, so a 161 by 32 control
        // needs 160 by 31 to keep its right and bottom lines visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ProgressBar::load(const kivo::PropertyBag &bag)
{
    // Most fields are assigned directly and so are not announced; Shading goes through its setter,
    // and a changed font is announced by changeEvent().
    m_backColor = bag.read(QStringLiteral("BackColor"), defaultBackColor).toUInt();
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.read(QStringLiteral("Font"), QFont()).value<QFont>());
    else
        setFont(QFont()); // the host's ambient font
    m_fontColour = bag.read(QStringLiteral("FontColour"), defaultFontColour).toUInt();
    m_max = to16(bag.read(QStringLiteral("Max"), 0).toInt());
    m_min = to16(bag.read(QStringLiteral("Min"), 0).toInt());
    m_value = to16(bag.read(QStringLiteral("Value"), 0).toInt());
    m_barColour = bag.read(QStringLiteral("BarColour"), defaultBarColour).toUInt();
    m_text = bag.read(QStringLiteral("Text"), defaultText).toString();
    m_borderColour = bag.read(QStringLiteral("BorderColour"), defaultBorderColour).toUInt();
    const int style = bag.read(QStringLiteral("BorderStyle"), defaultBorderStyle).toInt();
    // An out-of-range stored style falls back to the default, whereas setBorderStyle() would keep
    // the current one.
    m_borderStyle = (style >= 0 && style <= 6) ? style : defaultBorderStyle;
    setShading(bag.read(QStringLiteral("Shading"), false).toBool());
    SetShadeColours(m_barColour);
    computeBarWidth(); // the loaded value shows at once
}

void ProgressBar::save(kivo::PropertyBag &bag) const
{
    bag.write(QStringLiteral("BackColor"), m_backColor, defaultBackColor);
    // Compared with the ambient font, matching load(), which returns to the inherited font when
    // the bag has no Font entry.
    bag.write(QStringLiteral("Font"), font(), kivo::ambientFont(this));
    bag.write(QStringLiteral("FontColour"), m_fontColour, defaultFontColour);
    bag.write(QStringLiteral("Max"), int(m_max), 0);
    bag.write(QStringLiteral("Min"), int(m_min), 0);
    bag.write(QStringLiteral("Value"), int(m_value), 0);
    bag.write(QStringLiteral("BarColour"), m_barColour, defaultBarColour);
    bag.write(QStringLiteral("Text"), m_text, defaultText);
    bag.write(QStringLiteral("BorderColour"), m_borderColour, defaultBorderColour);
    bag.write(QStringLiteral("BorderStyle"), m_borderStyle, defaultBorderStyle);
    bag.write(QStringLiteral("Shading"), m_shading, false);
}
