#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/common/AmbientFont.h"

#include "controls/common/EventArgs.h"
#include "controls/common/PropertyBag.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QBitmap>
#include <QPainter>
#include <QPointer>

namespace {
constexpr quint32 defaultBackColor = 0x00C0C0C0u;
constexpr quint32 defaultForeColor = 0x80000012u;
constexpr int cornerSize = 16; // pixels (240 twips)
constexpr QRgb maskColour = 0xFF000000u; // black: transparent
constexpr QRgb maskBackground = 0xFFE0E0E0u;

// Black pixels of each row of the top-left corner, from the top; the figure is symmetric about
// the diagonal, so the columns count the same.
constexpr int cornerRows[] = {7, 4, 3, 2, 1, 1, 1};

} // namespace

BubbleFrame::BubbleFrame(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // MouseMove without a button held
    setFocusPolicy(Qt::NoFocus); // a click on the panel takes the focus from no text box
    resize(kivo::twipsSize(1215, 1215));
}

BubbleFrame::~BubbleFrame() = default;

QSize BubbleFrame::sizeHint() const
{
    return kivo::twipsSize(1215, 1215);
}

void BubbleFrame::announce(const QString &name)
{
    emit propertyChanged(name);
}

quint32 BubbleFrame::BackColor() const
{
    return m_backColor;
}

void BubbleFrame::setBackColor(quint32 ole)
{
    m_backColor = ole; // the shape stays as it is
    update();
    announce(QStringLiteral("BackColor"));
}

quint32 BubbleFrame::ForeColor() const
{
    return m_foreColor;
}

void BubbleFrame::setForeColor(quint32 ole)
{
    m_foreColor = ole;
    announce(QStringLiteral("ForeColor"));
}

bool BubbleFrame::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}

void BubbleFrame::Refresh()
{
    repaint();
}

QImage BubbleFrame::cornerImage(int index)
{
    if (index < 1 || index > 4)
        return {};
    QImage image(cornerSize, cornerSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int row = 0; row < int(std::size(cornerRows)); ++row)
        for (int x = 0; x < cornerRows[row]; ++x)
            image.setPixel(x, row, maskColour);
    switch (index) {
    case 2: return image.mirrored(true, false);
    case 3: return image.mirrored(false, true);
    case 4: return image.mirrored(true, true);
    default: return image;
    }
}

QImage BubbleFrame::maskPicture() const
{
    return m_maskPicture;
}

// The shape is composed afresh from a blank picture at every resize, so no corner of an earlier
// size remains. Corners drawn later replace what lies under them where a small panel makes them
// overlap; what falls outside the panel is cut off.
void BubbleFrame::roundCorners()
{
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) {
        m_maskPicture = QImage();
        clearMask();
        return;
    }
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(maskBackground);
    {
        QPainter painter(&picture);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, cornerImage(1));
        painter.drawImage(w - cornerSize, 0, cornerImage(2));
        painter.drawImage(0, h - cornerSize, cornerImage(3));
        painter.drawImage(w - cornerSize, h - cornerSize, cornerImage(4));
    }
    m_maskPicture = picture;
    setMask(QBitmap::fromImage(picture.createMaskFromColor(maskColour, Qt::MaskInColor)));
}

void BubbleFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    roundCorners();
}

void BubbleFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor c = kivo::oleColor(m_backColor);
    painter.fillRect(rect(), c.isValid() ? c : QColor(Qt::black));
}

void BubbleFrame::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        announce(QStringLiteral("Font"));
    else if (event->type() == QEvent::EnabledChange)
        announce(QStringLiteral("Enabled"));
}

// Events of the controls inside the panel that they leave unhandled come up to the panel; they
// are theirs, not the panel's.
bool BubbleFrame::onOwnSurface(const QPointF &pos) const
{
    return childAt(pos.toPoint()) == nullptr;
}

void BubbleFrame::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!onOwnSurface(event->position()))
        return;
    m_pressed = true;
    m_afterDoubleClick = false;
    emit MouseDown(kivo::eventButton(event->button()), kivo::eventShift(event->modifiers()),
                   kivo::eventTwips(event->position().x()), kivo::eventTwips(event->position().y()));
}

void BubbleFrame::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed && !onOwnSurface(event->position()))
        return;
    // Button: the buttons held, in the same codes as a single button.
    int buttons = 0;
    if (event->buttons() & Qt::LeftButton)
        buttons |= 1;
    if (event->buttons() & Qt::RightButton)
        buttons |= 2;
    if (event->buttons() & Qt::MiddleButton)
        buttons |= 4;
    emit MouseMove(buttons, kivo::eventShift(event->modifiers()), kivo::eventTwips(event->position().x()),
                   kivo::eventTwips(event->position().y()));
}

void BubbleFrame::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_pressed)
        return;
    m_pressed = false;
    const bool click = !m_afterDoubleClick && rect().contains(event->position().toPoint());
    m_afterDoubleClick = false;
    QPointer<BubbleFrame> alive(this);
    emit MouseUp(kivo::eventButton(event->button()), kivo::eventShift(event->modifiers()),
                 kivo::eventTwips(event->position().x()), kivo::eventTwips(event->position().y()));
    if (alive && click)
        emit Click();
}

void BubbleFrame::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
    if (!onOwnSurface(event->position()))
        return;
    // The second press of a double click: DblClick in place of a second Click.
    m_pressed = true;
    m_afterDoubleClick = true;
    emit DblClick();
}

void BubbleFrame::keyPressEvent(QKeyEvent *event)
{
    if (!hasFocus()) {
        event->ignore(); // a key that a control inside left unhandled
        return;
    }
    QPointer<BubbleFrame> alive(this);
    emit KeyDown(kivo::eventKeyCode(event->key()), kivo::eventShift(event->modifiers()));
    const QString text = event->text();
    if (alive && !text.isEmpty() && text.at(0).unicode() < 256)
        emit KeyPress(text.at(0).unicode());
}

void BubbleFrame::keyReleaseEvent(QKeyEvent *event)
{
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    emit KeyUp(kivo::eventKeyCode(event->key()), kivo::eventShift(event->modifiers()));
}

void BubbleFrame::load(const kivo::PropertyBag &bag)
{
    setBackColor(bag.read(QStringLiteral("BackColor"), defaultBackColor).toUInt());
    setForeColor(bag.read(QStringLiteral("ForeColor"), defaultForeColor).toUInt());
    setEnabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.read(QStringLiteral("Font"), QFont()).value<QFont>());
    else
        setFont(QFont()); // the host's ambient font
}

void BubbleFrame::save(kivo::PropertyBag &bag) const
{
    bag.write(QStringLiteral("BackColor"), m_backColor, defaultBackColor);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, defaultForeColor);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("Font"), font(), kivo::ambientFont(this));
}
