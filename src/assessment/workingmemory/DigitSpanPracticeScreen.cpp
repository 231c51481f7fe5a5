/*
 * Plays a timed demonstration of the digit span and then gives two practice items until each is
 * answered right. Timer1 starts Timer3, whose ticks step through the demonstration and end in
 * Run_Practice(1). Run_Practice presents an item and opens the answer window; Command3_Click or,
 * at the time limit, Timer2_Timer closes it, counts the attempt and goes on to the same item, the
 * next one or the test. m_windowOpen guards that window: while it is false, Enter, Space and clock
 * ticks decide nothing.
 */
#include "assessment/workingmemory/DigitSpanPracticeScreen.h"

#include "assessment/core/AssessmentLook.h"
#include "platform/Navigation.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/TestRecord.h"
#include "platform/Fonts.h"
#include "platform/ScreenTimer.h"

#include <QLabel>

namespace kivo::assessment {

DigitSpanPracticeScreen::DigitSpanPracticeScreen(QWidget *parent)
    : DigitSpanScreen(QStringLiteral("Form46"), QRect(5760, 5400, 3840, 1095), QStringLiteral("Accept Keypresses"),
                      QRect(-2000, 2160, 1815, 495), parent)
{
    // The listening symbol, where the ready circle will show.
    m_listen = AssessmentLook::label(frame(), "lblListen", QString(), 7080, 2640, 1335, 2175);
    m_listen->setPixmap(AssessmentLook::picture(QStringLiteral("Pictures/Screens/listening.png")));
    m_listen->setAlignment(Qt::AlignCenter);
    m_listen->setAccessibleName(QStringLiteral("Listen"));
    // The listening label was created after the circle and overlaps it, so it would otherwise lie
    // on top.
    m_readyCircle->raise();

    m_arrow = AssessmentLook::label(frame(), "Image1", QString(), 3960, 5400, 1575, 1095);
    m_arrow->setPixmap(AssessmentLook::picture(QStringLiteral("Pictures/Screens/arrow_outlined.png")));
    m_arrow->setAlignment(Qt::AlignCenter);
    m_arrow->hide();

    Hide_Cursor();
    // Everything the practice keeps lives in the run's record, which the test then saves.
    testRecord().clear();
    testRecord().MemoryPractices = 0;
    m_practiceItem = 1;
    m_tick = 0;
    LoadRightAnswers();

    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer3 = new kivo::ScreenTimer(this, 500, [this] { Timer3_Timer(); });
    m_timer3->setObjectName(QStringLiteral("Timer3"));
    m_timer2 = new kivo::ScreenTimer(this, 100, [this] { Timer2_Timer(); });
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer1->setEnabled(true);
}

// The digits in the order in which they must be typed. Index 0 is unused, so that the item number
// is the index.
void DigitSpanPracticeScreen::LoadRightAnswers()
{
    m_rightAnswers[1] = QStringLiteral("64");
    m_rightAnswers[2] = QStringLiteral("59");
}

QString DigitSpanPracticeScreen::rightAnswer() const
{
    // m_practiceItem reaches 3 after the second right answer; an empty string is returned then
    // instead of reading past the array.
    return m_practiceItem >= 1 && m_practiceItem <= 2 ? m_rightAnswers[m_practiceItem] : QString();
}

int DigitSpanPracticeScreen::practiceAttempts() const
{
    return testRecord().MemoryPractices;
}

void DigitSpanPracticeScreen::Timer1_Timer()
{
    m_timer1->setEnabled(false);
    // The first demonstration tick comes half a second later, about 1.5 seconds after the start.
    m_timer3->setEnabled(true);
}

void DigitSpanPracticeScreen::showListening(bool on)
{
    m_listen->setVisible(on);
    m_listen->repaint();
}

void DigitSpanPracticeScreen::showDisplayAndArrow(bool on)
{
    showDisplay(on);
    m_arrow->setVisible(on);
    if (on)
        m_arrow->repaint();
}

// The demonstration counts ticks, not time: a tick that waits for a key click delays the later ones.
void DigitSpanPracticeScreen::Timer3_Timer()
{
    // The case numbers count half seconds from tick 0: tick 9 is due 4.5 seconds after it and tick
    // 106 after 53. The sounds play while the ticks go on, so the gaps between the numbers are
    // what gives each recording its time.
    const int n = m_tick++;
    switch (n) {
    case 0:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in1.wav")));
        break;
    case 9:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in2.wav")));
        break;
    case 19:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in3.wav")));
        break;
    case 33:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in3A.wav")));
        break;
    case 44:
        showListening(false);
        ShowReady();
        break;
    case 48:
        Play_Sound_Async(soundFile(QStringLiteral("demo_18.wav")));
        break;
    case 52:
        UnShowReady();
        break;
    case 53:
        showDisplayAndArrow(true);
        break;
    case 55:
        // Writes to the display alone and leaves the typed answer as it is: "8" here, "81" after
        // tick 57.
        DisplayDigit(8, 1);
        Play_Click_Sound();
        break;
    case 57:
        DisplayDigit(1, 2);
        Play_Click_Sound();
        break;
    case 61:
        ClearPhoneDisplay();
        showDisplayAndArrow(false);
        repaint();
        showListening(true);
        Play_Sound_Async(soundFile(QStringLiteral("dgs_explan.wav")));
        break;
    case 76:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in4.wav")));
        break;
    case 86:
        Play_Sound_Async(soundFile(QStringLiteral("dgs_in5.wav")));
        break;
    case 106:
        showListening(false);
        // Stopped first, because Run_Practice speaks and waits and the demonstration is over.
        m_timer3->setEnabled(false);
        Run_Practice(1);
        break;
    default:
        break;
    }
}

void DigitSpanPracticeScreen::Run_Practice(int number)
{
    if (hasEnded())
        return;
    // Closed while the item is presented, so that Enter or Space cannot answer it early.
    m_windowOpen = false;
    m_practiceItem = number;
    showDisplayAndArrow(false);
    // Spoken before the very first attempt; when item 1 comes again after a miss, the count is
    // above 0 and this is skipped.
    if (number == 1 && practiceAttempts() == 0) {
        Play_Sound(soundFile(QStringLiteral("dgs_nowtype.wav")));
        Wait_Seconds(1);
    }
    m_listen->hide();
    ShowReady();
    Wait_Seconds(1);
    // The number is padded to two digits: item 1 plays "item_prac01.wav".
    Play_Sound(soundFile(QStringLiteral("item_prac%1.wav").arg(number, 2, 10, QLatin1Char('0'))));
    UnShowReady();
    Wait_Seconds(1);
    if (hasEnded())
        return;
    showDisplay(true);
    if (number == 1) {
        m_arrow->show();
        m_arrow->repaint();
    }
    focusAcceptControl();
    // The answer window opens: the keys kept while the item was spoken arrive from here on.
    clearTypedAnswer();
    // Started last, so the 14 seconds do not include the presentation.
    m_clock.start();
    m_windowOpen = true;
    m_timer2->setEnabled(true);
}

void DigitSpanPracticeScreen::Timer2_Timer()
{
    if (!m_windowOpen || m_clock.milliseconds() < PracticeLimitSeconds * 1000)
        return;
    m_timer2->setEnabled(false);
    // The window is still open here, as Command3_Click requires. It also counts the attempt, so
    // this path must not.
    if (typedAnswer() == rightAnswer()) {
        // The right digits left to time out count as accepted.
        Command3_Click();
        return;
    }
    m_windowOpen = false;
    Play_Sound(soundFile(QStringLiteral("dgs_timesup.wav")));
    if (hasEnded())
        return;
    ClearPhoneDisplay();
    // A time-out counts as an attempt too, and the same item is then presented again.
    ++testRecord().MemoryPractices;
    Run_Practice(m_practiceItem);
}

void DigitSpanPracticeScreen::Command3_Click()
{
    if (!m_windowOpen || typedAnswer().isEmpty())
        return;
    // An Enter at 14.1 seconds with wrong digits is handled as a time-out. Timer2_Timer calls back
    // here just for the right digits, and this branch is taken just for wrong ones, so the two
    // cannot call each other in a circle.
    if (m_clock.milliseconds() >= PracticeLimitSeconds * 1000 && typedAnswer() != rightAnswer()) {
        // The time ran out while a key was on its way: the window had closed by then.
        Timer2_Timer();
        return;
    }
    m_timer2->setEnabled(false);
    m_windowOpen = false;
    ++testRecord().MemoryPractices;
    if (typedAnswer() == rightAnswer()) {
        Play_Sound(soundFile(QStringLiteral("dgs_good.wav")));
        if (hasEnded())
            return;
        ClearPhoneDisplay();
        ++m_practiceItem;
        // Item 2 has just been answered right, so the practice is over and the test opens.
        if (m_practiceItem == 3)
            Navigation::show(QStringLiteral("Form47"));
        else
            Run_Practice(2);
        return;
    }
    // Picks the message alone: whichever is spoken, the attempt has been counted and the same item
    // follows.
    const bool asSaid = DigitEntry::TypedAsSaid(typedAnswer(), rightAnswer());
    Play_Sound(soundFile(asSaid ? QStringLiteral("dgs_norev.wav") : QStringLiteral("dgs_no.wav")));
    if (hasEnded())
        return;
    ClearPhoneDisplay();
    Run_Practice(m_practiceItem);
}

void DigitSpanPracticeScreen::leave()
{
    m_timer3->setEnabled(false);
    m_timer2->setEnabled(false);
    // A clock tick or an Enter still on its way then finds no open window.
    m_windowOpen = false;
    AssessmentTests::backToTestsMenu();
}

} // namespace kivo::assessment
