/*
 * Lays out a frameless full-screen window with one frame kept centred on a grey background and a
 * hint line that follows the mouse. The frame has to be made or adopted before the hint line if
 * the line is to sit inside it. setHint() pairs a control with a sentence, and the mouse entering
 * that control puts the sentence on the line, while a move over bare background clears it.
 * showScreen() sizes the window and centres the frame, and finish() hands over to the next screen
 * through the Navigator.
 */
#include "platform/ScreenBase.h"

#include "platform/CenterObject.h"
#include "platform/Fonts.h"
#include "platform/Navigator.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace kivo {

namespace {
constexpr quint32 screenGrey = 0x00E0E0E0;
// OLE order, red in the low byte: 0x00C0FFFF is blue C0, green FF, red FF, a pale yellow.
constexpr quint32 hintYellow = 0x00C0FFFF;

void setBackground(QWidget *w, quint32 ole)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, oleColor(ole));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}
} // namespace

ScreenBase::ScreenBase(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setBackground(this, screenGrey);
    setMouseTracking(true); // moves over the grey background clear the hint line
}

ScreenBase::~ScreenBase() = default;

QFrame *ScreenBase::makeFrame(quint32 oleColour, int widthTwips, int heightTwips, const QString &objectName)
{
    auto *f = new QFrame(this);
    f->setObjectName(objectName);
    f->setFrameShape(QFrame::NoFrame);
    setBackground(f, oleColour);
    f->resize(twipsSize(widthTwips, heightTwips));
    adoptFrame(f);
    return f;
}

void ScreenBase::adoptFrame(QWidget *frame)
{
    if (frame->parentWidget() != this)
        frame->setParent(this);
    m_frame = frame;
    // Moves over the frame are the frame's own: the hint stays while the mouse is over it.
    frame->setMouseTracking(true);
    frame->installEventFilter(this);
    centerFrame();
    // Reparenting hides a widget, and a child added to a visible window starts hidden, so it is
    // shown here.
    frame->show();
}

void ScreenBase::centerFrame()
{
    if (!m_frame)
        return;
    // The window's size() is its own only once it is shown or was given a size; before that
    // centerObject() does the placing.
    if (isVisible() || testAttribute(Qt::WA_Resized))
        m_frame->move(centeredTopLeft(size(), m_frame->size()));
    else
        centerObject(m_frame);
}

QLabel *ScreenBase::makeHintLine(int leftTwips, int topTwips, int widthTwips, int heightTwips,
                                 const QString &objectName)
{
    // Without a frame at this moment the line goes on the window itself, and the position counts
    // from that container's corner.
    QWidget *container = m_frame ? m_frame.data() : this;
    auto *label = new QLabel(container);
    label->setObjectName(objectName);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(windowsFont(QStringLiteral("Microsoft Sans Serif"), 9.75));
    QPalette p = label->palette();
    p.setColor(QPalette::Window, oleColor(hintYellow));
    p.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(p);
    label->setAutoFillBackground(true);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    placeTwips(label, leftTwips, topTwips, widthTwips, heightTwips);
    label->show();
    m_hintLine = label;
    return label;
}

void ScreenBase::setHint(QWidget *control, const QString &sentence)
{
    if (!control)
        return;
    // A control already listed only gets its new sentence, so its signal is not connected a second
    // time.
    for (auto &entry : m_hints) {
        if (entry.first == control) {
            entry.second = sentence;
            return;
        }
    }
    // A control that has a MouseIn() signal reports the mouse itself; the others are watched
    // through eventFilter().
    if (control->metaObject()->indexOfSignal("MouseIn()") >= 0)
        connect(control, SIGNAL(MouseIn()), this, SLOT(showHintOfSender()));
    else
        control->installEventFilter(this);
    m_hints.append({control, sentence});
}

void ScreenBase::showHintOfSender()
{
    auto *control = qobject_cast<QWidget *>(sender());
    for (const auto &entry : std::as_const(m_hints)) {
        if (entry.first == control && control->isEnabled() && m_hintLine)
            m_hintLine->setText(entry.second);
    }
}

void ScreenBase::setHintLineText(std::function<QString()> provider)
{
    m_hintLineText = std::move(provider);
}

void ScreenBase::clearHint()
{
    if (m_hintLine)
        m_hintLine->clear();
}

QString ScreenBase::hint() const
{
    return m_hintLine ? m_hintLine->text() : QString();
}

void ScreenBase::placeTwips(QWidget *child, int leftTwips, int topTwips, int widthTwips, int heightTwips)
{
    child->setGeometry(twipsRect(leftTwips, topTwips, widthTwips, heightTwips));
}

void ScreenBase::showScreen()
{
    // The screen's whole size at once: where no window manager carries out the full-screen
    // request, a window whose frame is still hidden would otherwise keep a default size.
    if (QScreen *s = screen())
        setGeometry(s->geometry());
    showFullScreen();
    centerFrame();
}

void ScreenBase::finish(Factory next)
{
    // Marked before the Navigator is called; a screen that is not the current one stays unmarked.
    if (Navigator::instance().current() == this)
        m_ended = true;
    Navigator::instance().replace(this, std::move(next));
}

bool ScreenBase::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type t = event->type();
    // Controls act on entry alone, but each move over the hint line asks its provider again. A
    // disabled control leaves the line as it was.
    if (t == QEvent::Enter || (t == QEvent::MouseMove && watched == m_hintLine)) {
        if (m_hintLine && watched == m_hintLine) {
            if (m_hintLineText)
                m_hintLine->setText(m_hintLineText());
        } else if (auto *w = qobject_cast<QWidget *>(watched)) {
            for (const auto &entry : std::as_const(m_hints)) {
                if (entry.first == w && w->isEnabled() && m_hintLine)
                    m_hintLine->setText(entry.second);
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ScreenBase::mouseMoveEvent(QMouseEvent *event)
{
    // Moves that children pass up reach us too; only the bare background clears the line.
    if (!childAt(event->position().toPoint()))
        clearHint();
    QWidget::mouseMoveEvent(event);
}

void ScreenBase::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The new size is already in force here, so the frame is centred in it whether or not the
    // window is visible yet.
    if (m_frame)
        m_frame->move(centeredTopLeft(size(), m_frame->size()));
}

} // namespace kivo
