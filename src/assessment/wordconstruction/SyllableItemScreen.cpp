/*
 * Sets up what the syllable screens have in common and handles their leave key. The board's arrow
 * and both timers are bound to pure virtual handlers, so a derived screen supplies the course of
 * its items. One flag decides whether the leave key acts, both when a key arrives and while the
 * screen holds.
 */
#include "assessment/wordconstruction/SyllableItemScreen.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/wordconstruction/SyllableBoard.h"
#include "platform/InputGate.h"
#include "platform/ScreenTimer.h"
#include "platform/TaskBar.h"

#include <QKeyEvent>

SyllableItemScreen::SyllableItemScreen(const char *formName, int timer2Ms, QWidget *parent)
    : kivo::ScreenBase(parent)
{
    setObjectName(QString::fromLatin1(formName));
    setWindowTitle(QString::fromLatin1(formName));
    kivo::keepOffTaskBar(this);

    QFrame *frame = makeFrame(0x00FFBA6A, 15360, 11520);
    m_board = new SyllableBoard(frame);
    connect(m_board, &SyllableBoard::arrowClicked, this, [this] { Image1_Click(); });

    // Both timers wait for the derived screen to enable them, so a pure virtual handler is not
    // reached while this base is still being built.
    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer2 = new kivo::ScreenTimer(this, timer2Ms, [this] { Timer2_Timer(); });

    blockInput(false);
}

SyllableItemScreen::~SyllableItemScreen()
{
    // An empty key list, as when input is blocked, so no key stays kept for a screen that is going
    // away.
    kivo::InputGate::keepKeysDuringHolds(this, {});
}

void SyllableItemScreen::blockInput(bool blocked)
{
    m_inputBlocked = blocked;
    if (blocked)
        kivo::InputGate::keepKeysDuringHolds(this, {});
    else
        AssessmentTests::keepLeaveKeyDuringHolds(this);
}

void SyllableItemScreen::keyPressEvent(QKeyEvent *event)
{
    if (!AssessmentTests::isLeaveKey(*event) || hasEnded() || m_inputBlocked) {
        event->ignore();
        return;
    }
    // Left with nothing saved: the done-flag stays as it was and the test is offered again.
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
    m_board->setActive(false);
    AssessmentTests::backToTestsMenu();
}
