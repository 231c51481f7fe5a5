#include "controls/hotlabel/HotLabel.h"
#include "controls/common/AmbientFont.h"

#include "controls/common/EventArgs.h"
#include "controls/common/PropertyBag.h"
#include "controls/hotlabel/ClickSequence.h"
#include "controls/hotlabel/HotLabelAccessible.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <utility>

namespace {
// The picture at its own size, drawn as it is even while the control is disabled (only the
// caption takes the disabled look).
class PictureView : public QWidget
{
public:
    using QWidget::QWidget;
    void setPixmap(const QPixmap &pixmap)
    {
        m_pixmap = pixmap;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).drawPixmap(0, 0, m_pixmap);
    }

private:
    QPixmap m_pixmap;
};

const QString defaultCaptionSaving = QStringLiteral("Label1");
const QString defaultCaptionLoading = QStringLiteral("HotLabel"); // the class's own name
constexpr quint32 defaultBackColor = 0x8000000Fu;                // button face
} // namespace

HotLabel::HotLabel(QWidget *parent)
    : QWidget(parent)
    , m_lblCaption(new QLabel(this))
    , m_imgPicture(new PictureView(this))
{
    kivo::installHotLabelAccessibility();
    kivo::ClickSequence::watch();
    setAutoFillBackground(true);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setTextFormat(Qt::PlainText);
    m_lblCaption->setWordWrap(false);
    m_lblCaption->setAutoFillBackground(true);
    m_lblCaption->setMouseTracking(true);
    m_lblCaption->installEventFilter(this);
    m_imgPicture->setObjectName(QStringLiteral("imgPicture"));
    m_imgPicture->setMouseTracking(true);
    m_imgPicture->installEventFilter(this);
    m_imgPicture->hide();
    m_lblCaption->raise(); // a negative indent lays the caption over the picture

    setBackColor(m_backColor);
    setCaptionColour(m_foreColor);
    // A new instance shows its own name until the host gives it a caption.
    m_lblCaption->setText(defaultCaptionLoading);
    ArrangeControls();
}

HotLabel::~HotLabel() = default;

// ---- properties ----

QString HotLabel::Caption() const
{
    return m_lblCaption->text();
}

void HotLabel::setCaption(const QString &caption)
{
    const bool changed = caption != m_lblCaption->text();
    m_lblCaption->setText(caption);
    announce(QStringLiteral("Caption"));
    ArrangeControls();
    if (changed) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

QPixmap HotLabel::Picture() const
{
    return m_picture;
}

void HotLabel::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    static_cast<PictureView *>(m_imgPicture)->setPixmap(picture);
    m_imgPicture->setVisible(!picture.isNull());
    announce(QStringLiteral("Picture"));
    ArrangeControls();
}

int HotLabel::CaptionIndent() const
{
    return m_captionIndent;
}

bool HotLabel::setCaptionIndent(int twips)
{
    if (twips < -32768 || twips > 32767)
        return false; // a 16-bit value cannot hold it
    m_captionIndent = twips;
    announce(QStringLiteral("CaptionIndent"));
    ArrangeControls();
    return true;
}

bool HotLabel::Enabled() const
{
    return !testAttribute(Qt::WA_ForceDisabled);
}

quint32 HotLabel::BackColor() const
{
    return m_backColor;
}

void HotLabel::setBackColor(quint32 ole)
{
    m_backColor = ole;
    // The caption inherits the control's background.
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(ole));
    setPalette(p);
    announce(QStringLiteral("BackColor"));
}

bool HotLabel::HotUnderlined() const
{
    return m_hotUnderlined;
}

void HotLabel::setHotUnderlined(bool underlined)
{
    m_hotUnderlined = underlined; // shows from the next time the control turns hot
    announce(QStringLiteral("HotUnderlined"));
}

quint32 HotLabel::HotForeColor() const
{
    return m_hotForeColor;
}

void HotLabel::setHotForeColor(quint32 ole)
{
    m_hotForeColor = ole; // likewise
    announce(QStringLiteral("HotForeColor"));
}

quint32 HotLabel::ForeColor() const
{
    return m_foreColor;
}

void HotLabel::setForeColor(quint32 ole)
{
    m_foreColor = ole;
    announce(QStringLiteral("ForeColor"));
    setCaptionColour(ole); // at once, hot or not
}

int HotLabel::HotCursorType() const
{
    return m_hotCursorType;
}

bool HotLabel::setHotCursorType(int type)
{
    if (type != ctStandardCursor && type != ctColourCursor)
        return false; // no hand belongs to any other value
    m_hotCursorType = type;
    announce(QStringLiteral("HotCursorType"));
    applyHotCursor();
    return true;
}

QSize HotLabel::sizeHint() const
{
    return size();
}

// ---- layout ----

void HotLabel::ArrangeControls()
{
    if (m_arranging)
        return;
    m_arranging = true;
    setCaptionUnderline(false); // the hot colour, if shown, stays

    const QSize cap = m_lblCaption->sizeHint();
    m_lblCaption->resize(cap);
    QSize control;
    if (m_picture.isNull()) {
        // The caption goes back to the corner, so a picture taken away leaves no caption out of sight.
        m_lblCaption->move(0, 0);
        control = cap;
    } else {
        const QSize pic = m_picture.deviceIndependentSize().toSize();
        m_imgPicture->resize(pic);
        const int left = kivo::twipsToPixels(m_captionIndent) + pic.width();
        if (pic.height() > cap.height()) {
            m_imgPicture->move(0, 0);
            m_lblCaption->move(left, (pic.height() - cap.height()) / 2);
            control.setHeight(pic.height());
        } else {
            m_lblCaption->move(left, 0);
            m_imgPicture->move(0, (cap.height() - pic.height()) / 2);
            control.setHeight(cap.height());
        }
        control.setWidth(qMax(0, left + cap.width()));
    }
    // Fixed: whatever size a host gives the control, it keeps its content's size.
    setFixedSize(control);
    m_arranging = false;
}

void HotLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ArrangeControls();
}

void HotLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
        m_lblCaption->setFont(font());
        announce(QStringLiteral("Font"));
        ArrangeControls();
        break;
    case QEvent::EnabledChange:
        if (!isEnabled() && m_dragging != Part::None) {
            endDrag();
            showNormalLook();
        }
        announce(QStringLiteral("Enabled"));
        break;
    default:
        break;
    }
}

// ---- looks ----

void HotLabel::setCaptionUnderline(bool underlined)
{
    QFont f = font();
    f.setUnderline(underlined);
    m_lblCaption->setFont(f);
}

void HotLabel::setCaptionColour(quint32 ole)
{
    // Active and inactive only: a disabled caption keeps the toolkit's disabled look.
    QPalette p = m_lblCaption->palette();
    const QColor c = kivo::oleColor(ole);
    p.setColor(QPalette::Active, QPalette::WindowText, c);
    p.setColor(QPalette::Inactive, QPalette::WindowText, c);
    m_lblCaption->setPalette(p);
}

void HotLabel::showHotLook()
{
    setCaptionColour(m_hotForeColor);
    setCaptionUnderline(m_hotUnderlined);
}

void HotLabel::showNormalLook()
{
    setCaptionUnderline(false);
    setCaptionColour(m_foreColor);
}

// ---- pointer ----

QWidget *HotLabel::partWidget(Part part) const
{
    switch (part) {
    case Part::Caption: return m_lblCaption;
    case Part::Picture: return m_imgPicture;
    case Part::None: break;
    }
    return nullptr;
}

void HotLabel::applyHotCursor()
{
    if (QWidget *w = partWidget(m_dragging))
        w->setCursor(kivo::handCursor(m_hotCursorType));
}

// The constituent follows the pointer and shows the hand until the pointer leaves it or clicks.
void HotLabel::beginDrag(Part part)
{
    m_dragging = part;
    applyHotCursor();
}

void HotLabel::endDrag()
{
    if (QWidget *w = partWidget(m_dragging))
        w->unsetCursor();
    m_dragging = Part::None;
}

void HotLabel::turnHot(Part part)
{
    showHotLook();
    beginDrag(part);
    emit MouseIn();
}

void HotLabel::drop(Part target)
{
    const Part source = m_dragging;
    endDrag();
    if (target != source)
        return;
    QPointer<HotLabel> alive(this);
    showHotLook();
    emit Click();
    // A caption click returns to the normal look; a picture click keeps the hot look.
    if (alive && target == Part::Caption)
        showNormalLook();
}

bool HotLabel::eventFilter(QObject *watched, QEvent *event)
{
    const Part part = watched == m_lblCaption ? Part::Caption
                    : watched == m_imgPicture ? Part::Picture
                                              : Part::None;
    if (part == Part::None || !isEnabled())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Enter:
        // A pointer that is over the constituent when it appears (a window opened under the
        // pointer) is over it as much as one that moved there.
        if (m_dragging == Part::None)
            turnHot(part);
        return false;
    case QEvent::MouseMove:
        if (m_dragging == Part::None)
            turnHot(part);
        return true;
    case QEvent::Leave: {
        if (m_dragging == Part::None)
            return false;
        if (m_dragging == part)
            endDrag();
        showNormalLook();
        emit MouseOut();
        return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A further press of a double or triple click: the caption raises DblClick (or MouseDown),
        // and nothing clicks again.
        m_pressContinues = kivo::ClickSequence::continues(*mouse);
        if (!m_pressContinues && m_dragging != Part::None)
            return true; // the click that ends the drag drops on release
        if (!m_pressContinues && part == Part::Picture) {
            // No movement has made the picture hot: the press does, so that its release clicks.
            turnHot(part);
            return true;
        }
        if (part == Part::Caption) {
            if (event->type() == QEvent::MouseButtonDblClick)
                emit DblClick();
            else
                emit MouseDown(kivo::eventButton(mouse->button()), kivo::eventShift(mouse->modifiers()),
                               kivo::eventTwips(mouse->position().x()), kivo::eventTwips(mouse->position().y()));
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool continued = std::exchange(m_pressContinues, false);
        if (!continued && m_dragging != Part::None) {
            const QPoint here = static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint());
            QWidget *under = childAt(here);
            drop(under == m_lblCaption ? Part::Caption : under == m_imgPicture ? Part::Picture : Part::None);
            return true;
        }
        if (part == Part::Caption) {
            QPointer<HotLabel> alive(this);
            const bool click = !continued && mouse->button() == Qt::LeftButton
                            && m_lblCaption->rect().contains(mouse->position().toPoint());
            emit MouseUp(kivo::eventButton(mouse->button()), kivo::eventShift(mouse->modifiers()),
                         kivo::eventTwips(mouse->position().x()), kivo::eventTwips(mouse->position().y()));
            if (alive && click)
                emit Click();
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void HotLabel::raiseClickFromAccessibility()
{
    if (isEnabled())
        emit Click();
}

// ---- persistence ----

void HotLabel::announce(const QString &name)
{
    emit propertyChanged(name);
}

void HotLabel::load(const kivo::PropertyBag &bag)
{
    m_lblCaption->setText(bag.read(QStringLiteral("Caption"), defaultCaptionLoading).toString());
    setCaptionColour(bag.read(QStringLiteral("ForeColor"), 0u).toUInt());
    setCaptionUnderline(false);
    setPicture(bag.read(QStringLiteral("Picture"), QPixmap()).value<QPixmap>());
    m_captionIndent = qint16(bag.read(QStringLiteral("CaptionIndent"), 0).toInt());
    setEnabled(bag.read(QStringLiteral("Enabled"), true).toBool());
    if (bag.contains(QStringLiteral("Font")))
        setFont(bag.read(QStringLiteral("Font"), QFont()).value<QFont>());
    else
        setFont(QFont()); // back to the ambient font, inherited from the host
    m_backColor = bag.read(QStringLiteral("BackColor"), defaultBackColor).toUInt();
    m_hotUnderlined = bag.read(QStringLiteral("HotUnderlined"), false).toBool();
    m_hotForeColor = bag.read(QStringLiteral("HotForeColor"), 0u).toUInt();
    m_foreColor = bag.read(QStringLiteral("ForeColor"), 0u).toUInt();
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(m_backColor));
    setPalette(p);
    const int type = bag.read(QStringLiteral("HotCursorType"), int(ctStandardCursor)).toInt();
    // A stored value without a hand of its own loads as the standard hand.
    m_hotCursorType = (type == ctColourCursor) ? ctColourCursor : ctStandardCursor;
    applyHotCursor();
    ArrangeControls(); // the host's sizing after loading
}

void HotLabel::save(kivo::PropertyBag &bag) const
{
    bag.write(QStringLiteral("Caption"), Caption(), defaultCaptionSaving);
    bag.write(QStringLiteral("Picture"), m_picture.isNull() ? QVariant() : QVariant(m_picture), QVariant());
    bag.write(QStringLiteral("CaptionIndent"), m_captionIndent, 0);
    bag.write(QStringLiteral("Enabled"), Enabled(), true);
    bag.write(QStringLiteral("Font"), font(), kivo::ambientFont(this));
    bag.write(QStringLiteral("BackColor"), m_backColor, defaultBackColor);
    bag.write(QStringLiteral("HotUnderlined"), m_hotUnderlined, false);
    bag.write(QStringLiteral("HotForeColor"), m_hotForeColor, 0u);
    bag.write(QStringLiteral("ForeColor"), m_foreColor, 0u);
    bag.write(QStringLiteral("HotCursorType"), m_hotCursorType, int(ctStandardCursor));
}
