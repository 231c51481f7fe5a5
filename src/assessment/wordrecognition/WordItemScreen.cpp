/*
 * Sets up what the word recognition screens have in common: word buttons, keyboard focus and the
 * leave key. Clicks go to the derived screen's ResponseButton_Click with the button's index.
 * hideWords and showWords switch the answerable flag together with the words, and leaving clears
 * it too.
 */
#include "assessment/wordrecognition/WordItemScreen.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/wordrecognition/WordButtons.h"
#include "platform/InputGate.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"

#include <QKeyEvent>
#include <QPushButton>

WordItemScreen::WordItemScreen(const char *formName, int firstButtonTop, const QString &focusCaption, int focusTop,
                               int focusWidth, QWidget *parent)
    : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(QString::fromLatin1(formName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFBA6A, 15360, 11520);
    m_buttons = std::make_unique<WordButtons>(frame, firstButtonTop);
    // The index is captured by value, so each button reports its own place.
    for (int i = 0; i < m_buttons->count(); ++i)
        connect(m_buttons->at(i), &QPushButton::clicked, this, [this, i] { ResponseButton_Click(i); });

    m_btnFocus = new QPushButton(focusCaption, frame);
    m_btnFocus->setObjectName(QStringLiteral("btnFocus"));
    // Starts 3000 twips left of the frame, so it stays out of view as long as focusWidth is below
    // 3000.
    m_btnFocus->setGeometry(kivo::twipsRect(-3000, focusTop, focusWidth, 375));

    blockInput(false);
}

WordItemScreen::~WordItemScreen()
{
    kivo::InputGate::keepKeysDuringHolds(this, {});
}

void WordItemScreen::hideWords()
{
    m_answerable = false;
    m_buttons->hideAll();
}

void WordItemScreen::showWords(const WordRecognitionEntry &item)
{
    m_btnFocus->setFocus();
    m_buttons->show(item);
    // Set last, once the words are in place.
    m_answerable = true;
}

void WordItemScreen::blockInput(bool blocked)
{
    m_inputBlocked = blocked;
    if (blocked)
        kivo::InputGate::keepKeysDuringHolds(this, {});
    else
        AssessmentTests::keepLeaveKeyDuringHolds(this);
}

void WordItemScreen::showEvent(QShowEvent *event)
{
    kivo::ScreenBase::showEvent(event);
    // Takes the focus again each time the screen is shown.
    m_btnFocus->setFocus();
}

void WordItemScreen::keyPressEvent(QKeyEvent *event)
{
    // Other keys are passed on unhandled, as is the leave key while input is blocked or after the
    // screen has ended.
    if (!AssessmentTests::isLeaveKey(*event) || hasEnded() || m_inputBlocked) {
        event->ignore();
        return;
    }
    // Left with nothing saved: the done-flag stays as it was and the test is offered again.
    stopTimers();
    m_answerable = false;
    AssessmentTests::backToTestsMenu();
}
