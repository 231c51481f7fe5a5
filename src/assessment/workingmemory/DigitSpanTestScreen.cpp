/*
 * Plays a fixed series of spoken items and times the typed answer to each. Run_Test presents an
 * item and opens its answer window; Command3_Click or Timer2_Timer closes the window and hands the
 * answer to m_run, whose verdict goOn turns into another Run_Test or endTest. m_windowOpen is the
 * gate shared by both closers, so an item is answered once. The screen can end during a wait or a
 * sound, hence the hasEnded checks before work goes on.
 */
#include "assessment/workingmemory/DigitSpanTestScreen.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "platform/ScreenTimer.h"

namespace kivo::assessment {

DigitSpanTestScreen::DigitSpanTestScreen(QWidget *parent)
    : DigitSpanScreen(QStringLiteral("Form47"), QRect(4980, 5400, 5400, 1095), QStringLiteral("Accept Key Press"),
                      QRect(-3000, 3000, 1695, 375), parent)
{
    Hide_Cursor();
    // Timer1 alone is switched on here; Timer2 is left for Run_Test, since it has nothing to time
    // before an answer window opens.
    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer2 = new kivo::ScreenTimer(this, 100, [this] { Timer2_Timer(); });
    m_timer2->setObjectName(QStringLiteral("Timer2"));
    m_timer1->setEnabled(true);
}

void DigitSpanTestScreen::Timer1_Timer()
{
    // Switched off before the sound and the wait, so that no second tick starts the lead-in again.
    m_timer1->setEnabled(false);
    Play_Sound(soundFile(QStringLiteral("dgs_start.wav")));
    Wait_Seconds(2);
    Run_Test(1);
}

void DigitSpanTestScreen::Run_Test(int n)
{
    if (hasEnded())
        return;
    // Closed for the whole presentation: until it opens again, acceptsAnswer is false and
    // Command3_Click does nothing.
    m_windowOpen = false;
    Wait_Seconds(1);
    focusAcceptControl();
    ClearPhoneDisplay();
    showDisplay(false);
    if (DigitSpanRun::startsNewLength(n))
        Play_Sound(soundFile(QStringLiteral("digits_increase.wav")));
    Wait_Seconds(1);
    ShowReady();
    Wait_Seconds(1);
    // The number is padded to two digits: item 7 plays item07.wav, item 12 plays item12.wav.
    Play_Sound(soundFile(QStringLiteral("item%1.wav").arg(n, 2, 10, QLatin1Char('0'))));
    if (n == 1)
        m_overallClock.start();
    m_run.presented();
    UnShowReady();
    showDisplay(true);
    clearTypedAnswer();
    ClearPhoneDisplay();
    focusAcceptControl();
    Wait_Seconds(1);
    if (hasEnded())
        return;
    // The answer window opens: the keys kept while the item was spoken arrive from here on.
    clearTypedAnswer();
    // The clock starts before the window opens and Timer2 runs, so the new item is not measured
    // against the time of the one before.
    m_itemClock.start();
    m_windowOpen = true;
    m_timer2->setEnabled(true);
}

void DigitSpanTestScreen::Timer2_Timer()
{
    if (!m_windowOpen || m_itemClock.tenths() < DigitSpanRun::limitTenths(m_run.currentItem()))
        return;
    m_timer2->setEnabled(false);
    m_windowOpen = false;
    // The right digits left to run out are accepted as Enter would accept them, key click included.
    if (typedAnswer() == DigitSpanRun::rightAnswer(m_run.currentItem()))
        Play_Click_Sound();
    goOn(m_run.timeOut(typedAnswer()));
}

void DigitSpanTestScreen::Command3_Click()
{
    if (!m_windowOpen || typedAnswer().isEmpty())
        return;
    const int tenths = static_cast<int>(m_itemClock.tenths());
    // Reaching the limit counts as too late, just as in Timer2_Timer: with a limit of 100 tenths,
    // 99 is accepted and 100 is timed out.
    if (tenths >= DigitSpanRun::limitTenths(m_run.currentItem())) {
        // The limit passed while a key was on its way: the window had closed by then.
        Timer2_Timer();
        return;
    }
    // Timer and window are shut before the click sounds, so neither a tick nor a second key press
    // can answer this item again.
    m_timer2->setEnabled(false);
    m_windowOpen = false;
    Play_Click_Sound();
    goOn(m_run.accept(typedAnswer(), tenths));
}

void DigitSpanTestScreen::goOn(DigitSpanRun::Next next)
{
    if (hasEnded())
        return;
    ClearPhoneDisplay();
    switch (next) {
    case DigitSpanRun::Next::Item:
        Run_Test(m_run.currentItem());
        break;
    case DigitSpanRun::Next::Stop:
        endTest(true);
        break;
    case DigitSpanRun::Next::End:
        endTest(false);
        break;
    }
}

void DigitSpanTestScreen::endTest(bool stoppedEarly)
{
    // Read before the tone, so that its playing time is not counted in the test's duration.
    const double seconds = double(m_overallClock.milliseconds()) / 1000.0; // rounded to hundredths when saved
    if (stoppedEarly)
        Play_Sound(soundFile(QStringLiteral("toned.wav")));
    if (hasEnded())
        return;
    TestRecord &record = testRecord();
    // The record's arrays are filled from index 1. After an early stop the loop still runs over
    // all items, including those that were not presented.
    for (int i = 1; i <= DigitSpanRun::ItemCount; ++i) {
        record.SpanAnswer[i] = DigitSpanRun::rightAnswer(i);
        record.SpanResponse[i] = m_run.answer(i);
        record.ItemTime[i] = m_run.time(i);
    }
    record.TestSeconds = seconds;
    if (Save_DigitSpan_Results())
        AssessmentTests::showThankYou();
    else
        AssessmentTests::backToTestsMenu();
}

void DigitSpanTestScreen::leave()
{
    m_timer2->setEnabled(false);
    m_windowOpen = false;
    AssessmentTests::backToTestsMenu();
}

} // namespace kivo::assessment
