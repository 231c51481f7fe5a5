/*
 * Provides the display, the ready signal and the keyboard entry on which the digit span screens
 * are built. Key presses arrive at the hidden accept button, where eventFilter takes them and
 * hands them to Command3_KeyDown. DigitEntry decides what a key means and holds the typed answer,
 * while the display label holds its own text, which a derived screen can also write without an
 * answer being typed. Accepting and leaving are passed to the derived class through Command3_Click
 * and leave, with acceptsAnswer() asked before an accept.
 */
#include "assessment/workingmemory/DigitSpanScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/Presentation.h"
#include "platform/Fonts.h"
#include "platform/InputGate.h"
#include "platform/OleColor.h"
#include "platform/TaskBar.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace kivo::assessment {

namespace {

// OLE order, blue in the highest of the three bytes: blue FF, green BA, red 6A.
constexpr quint32 kLightBlue = 0x00FFBA6A;
constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kYellow = 0x0000FFFF;
constexpr quint32 kBlack = 0x00000000;

// The ready signal: a red disc in a yellow ring three pixels wide.
class ReadyCircle : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kivo::oleColor(kYellow), 3));
        p.setBrush(kivo::oleColor(kRed));
        // The largest circle that fits, less 4 pixels: half of the 3-pixel pen falls outside the
        // outline and would be cut off at the widget's edge.
        const int side = std::min(width(), height()) - 4;
        p.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
    }
};

// The display's rim: a filled yellow rectangle with rounded corners.
class RoundedRim : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(kivo::oleColor(kYellow));
        p.drawRoundedRect(rect(), 12, 12);
    }
};

constexpr double kDisplayPoints = 48;

} // namespace

DigitSpanScreen::DigitSpanScreen(const QString &formName, const QRect &display, const QString &acceptCaption,
                                 const QRect &acceptPlace, QWidget *parent)
    : kivo::ScreenBase(parent)
{
    setObjectName(formName);
    setWindowTitle(formName);
    kivo::keepOffTaskBar(this);
    QFrame *frame = makeFrame(kLightBlue, 15360, 11520);

    m_readyCircle = new ReadyCircle(frame);
    m_readyCircle->setObjectName(QStringLiteral("Shape1"));
    placeTwips(m_readyCircle, 7015, 3240, 1335, 1215);
    m_readyCircle->hide();

    m_displayFrame = new RoundedRim(frame);
    m_displayFrame->setObjectName(QStringLiteral("Shape2"));
    // Created before the display so that it lies beneath it. For a display at 5760, 5400 of 3840
    // by 1095 twips the rim is at 5640, 5280 and measures 4095 by 1335, which leaves 135 twips on
    // the right and 120 on the other sides.
    placeTwips(m_displayFrame, display.left() - 120, display.top() - 120, display.width() + 255,
               display.height() + 240);
    m_displayFrame->hide();

    m_display = AssessmentLook::label(frame, "Label1", QString(), display.left(), display.top(), display.width(),
                                      display.height());
    AssessmentLook::style(m_display, QStringLiteral("Arial"), kDisplayPoints, kYellow, true);
    m_display->setAlignment(Qt::AlignCenter);
    // Without the fill the label would be transparent and the yellow rim would show behind the
    // digits.
    m_display->setAutoFillBackground(true);
    QPalette black = m_display->palette();
    black.setColor(QPalette::Window, kivo::oleColor(kBlack));
    m_display->setPalette(black);
    m_display->hide();

    // Never seen or clicked: it only holds the keyboard focus.
    m_accept = new QPushButton(acceptCaption, frame);
    m_accept->setObjectName(QStringLiteral("Command3"));
    placeTwips(m_accept, acceptPlace.left(), acceptPlace.top(), acceptPlace.width(), acceptPlace.height());
    m_accept->setFocusPolicy(Qt::StrongFocus);
    m_accept->installEventFilter(this);
    // Focus given to the screen itself goes on to the button, where the key filter sits.
    setFocusProxy(m_accept);

    // Keys that mean nothing to DigitEntry are not asked to be kept.
    InputGate::keepKeysDuringHolds(this, [](const QKeyEvent &e) {
        return DigitEntry::actionFor(e.key(), e.modifiers()) != DigitEntry::Action::None;
    });
}

DigitSpanScreen::~DigitSpanScreen()
{
    // The empty function withdraws the filter registered under this screen's address before the
    // screen is gone.
    InputGate::keepKeysDuringHolds(this, {});
}

bool DigitSpanScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_accept) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            Command3_KeyDown(key->key(), key->modifiers());
            // Consumed whatever the key is, so Tab cannot move the focus away from the button
            // either.
            return true;
        }
        // The button itself never acts on a key: Space and Enter accept through Command3_KeyDown.
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::ShortcutOverride)
            return true;
    }
    return kivo::ScreenBase::eventFilter(watched, event);
}

void DigitSpanScreen::Command3_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (hasEnded())
        return;
    int digit = 0;
    const DigitEntry::Action action = DigitEntry::actionFor(key, modifiers, &digit);
    // Handled before acceptsAnswer() is asked, so F4 also works while no answer is awaited.
    if (action == DigitEntry::Action::Leave) {
        leave();
        return;
    }
    if (action == DigitEntry::Action::None || (action == DigitEntry::Action::Accept && !acceptsAnswer()))
        return;
    switch (action) {
    case DigitEntry::Action::Digit:
        Enter_Digit(digit);
        break;
    case DigitEntry::Action::Delete:
        Delete_Last_Digit();
        break;
    case DigitEntry::Action::Accept:
        Command3_Click();
        break;
    default:
        break;
    }
}

QString DigitSpanScreen::displayText() const
{
    return m_display->text();
}

void DigitSpanScreen::Enter_Digit(int digit)
{
    const int before = m_entry.digitCount();
    m_entry.Enter_Digit(digit);
    // The count grows when the entry takes the digit. A digit it refuses is not displayed, though
    // the key click still sounds.
    if (m_entry.digitCount() > before)
        DisplayDigit(digit, m_entry.digitCount());
    Play_Click_Sound();
}

void DigitSpanScreen::Delete_Last_Digit()
{
    // With nothing to delete there is no click and no redrawing.
    if (!m_entry.Delete_Last_Digit())
        return;
    m_display->setText(m_entry.typed());
    fitDisplay();
    m_display->repaint();
    Play_Click_Sound();
}

void DigitSpanScreen::DisplayDigit(int digit, int totaldigits)
{
    const QString d = QString::number(digit);
    // The first digit replaces what was displayed and later ones are appended. m_entry is not
    // touched, so a demonstration can use this too.
    m_display->setText(totaldigits == 1 ? d : m_display->text() + d);
    fitDisplay();
    m_display->repaint();
}

// Empties the display alone; the typed answer stays until clearTypedAnswer().
void DigitSpanScreen::ClearPhoneDisplay()
{
    m_display->clear();
    fitDisplay();
}

// Nine digits at 48 points are wider than the display: the font shrinks until they fit.
void DigitSpanScreen::fitDisplay()
{
    // Starts from the full size each time, so the digits grow again after a deletion. The size
    // falls by 2 points at a time and stops at 12, whether or not the text fits by then.
    QFont font = kivo::windowsFont(QStringLiteral("Arial"), kDisplayPoints, true);
    const int room = m_display->width() - 8;
    while (font.pointSizeF() > 12 && QFontMetrics(font).horizontalAdvance(m_display->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 2);
    m_display->setFont(font);
}

void DigitSpanScreen::ShowReady()
{
    m_readyCircle->show();
    Play_Sound_Async(soundFile(QStringLiteral("beep.wav")));
    // Painted at once, since the caller may go straight into a wait.
    m_readyCircle->repaint();
}

void DigitSpanScreen::UnShowReady()
{
    m_readyCircle->hide();
    // Redraws the screen immediately, so the circle is gone before the caller's next pause.
    repaint();
}

void DigitSpanScreen::showDisplay(bool on)
{
    m_displayFrame->setVisible(on);
    m_display->setVisible(on);
    if (on) {
        m_displayFrame->repaint();
        m_display->repaint();
    }
}

void DigitSpanScreen::focusAcceptControl()
{
    m_accept->setFocus(Qt::OtherFocusReason);
}

// Builds a path under the program folder; whether the file exists is not checked here.
QString DigitSpanScreen::soundFile(const QString &name)
{
    return QDir(assessmentState().programFolder).filePath(QStringLiteral("Sounds/DigitSpan/") + name);
}

} // namespace kivo::assessment
