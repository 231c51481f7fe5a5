/*
 * Runs the timed word test: one item after another, each ended by a click or by the time limit.
 * Do_Test shows an item and starts its clock; ResponseButton_Click or timeOut then writes the
 * item's time to the record and calls itemDone. That passes the result to m_step, which settles
 * the next item or the end, and endTest saves the record. m_answerable is cleared as soon as an
 * item is decided, so a late click or tick cannot decide it twice.
 */
#include "assessment/wordrecognition/WordRecognitionTestScreen.h"

#include "assessment/core/AssessmentTests.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/Presentation.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "assessment/wordrecognition/WordButtons.h"
#include "assessment/wordrecognition/WordRecognition.h"
#include "platform/ScreenTimer.h"

#include <QPushButton>

WordRecognitionTestScreen::WordRecognitionTestScreen(QWidget *parent)
    : WordItemScreen(WordRecognition::kTestScreen, 3600, QStringLiteral("Focus Distractor Button"), 1680, 2055, parent)
{
    m_timer1 = new kivo::ScreenTimer(this, 1000, [this] { Timer1_Timer(); });
    m_timer2 = new kivo::ScreenTimer(this, 100, [this] { Timer2_Timer(); });

    // Load: the words hidden, the blocks afresh; the first item a second later.
    hideWords();
    m_step.start();
    m_timer1->setEnabled(true);
}

void WordRecognitionTestScreen::Timer1_Timer()
{
    m_timer1->setEnabled(false);
    // m_instructionsSpoken also tells that the test has begun, so a second call cannot start the
    // item again.
    if (hasEnded() || m_instructionsSpoken)
        return;
    Do_Test(m_step.currentItem());
}

void WordRecognitionTestScreen::Do_Test(int n)
{
    hideWords();
    if (!m_instructionsSpoken) {
        m_instructionsSpoken = true;
        Play_Sound(WordRecognition::sitting.soundFile(QStringLiteral("remember.wav")));
        if (hasEnded()) // F4 while it spoke
            return;
    }
    Make_Random_Order(5, 20);
    const WordRecognitionEntry &item = itemBanks().WordRecognitionItem[std::size_t(n)];
    testRecord().PresentedWord[std::size_t(n)] = item.TargetWord;
    showWords(item);
    Show_Large_Cursor();
    // Started after the words are shown, so the reminder and the drawing do not count as answer
    // time.
    m_itemClock.start();
    m_timer2->setEnabled(true);
}

void WordRecognitionTestScreen::ResponseButton_Click(int index)
{
    if (!m_answerable || hasEnded())
        return;
    const int n = m_step.currentItem();
    // Read before the click sound, which would otherwise lengthen the stored time.
    const qint64 tenths = m_itemClock.tenths();
    // With a limit of 80 tenths, a click at 79 is judged and one at 80 is a time-out, even if no
    // tick has noticed it yet.
    if (tenths >= WordRecognition::sitting.WordTimeLimit()) { // the time had run out before the click came
        timeOut();
        return;
    }
    m_answerable = false;
    TestRecord &record = testRecord();
    record.ItemTime[std::size_t(n)] = int(tenths);
    Play_Click_Sound();
    if (hasEnded())
        return;
    record.ResponseWord[std::size_t(n)] = m_buttons->at(index)->text();
    itemDone(record.ResponseWord[std::size_t(n)] == record.PresentedWord[std::size_t(n)]);
}

void WordRecognitionTestScreen::Timer2_Timer()
{
    if (!m_answerable || hasEnded())
        return;
    if (m_itemClock.tenths() >= WordRecognition::sitting.WordTimeLimit())
        timeOut();
}

void WordRecognitionTestScreen::timeOut()
{
    // The answer time exactly; the response stays "---", so the item counts as not right.
    m_answerable = false;
    // Must come before itemDone, after which m_step may stand on another item.
    testRecord().ItemTime[std::size_t(m_step.currentItem())] = WordRecognition::sitting.WordTimeLimit();
    itemDone(false);
}

void WordRecognitionTestScreen::itemDone(bool right)
{
    // The step takes the result first; ended() and currentItem() then speak of what follows.
    m_step.itemDone(right);
    if (m_step.ended())
        endTest();
    else
        Do_Test(m_step.currentItem());
}

void WordRecognitionTestScreen::endTest()
{
    m_timer2->setEnabled(false);
    hideWords();
    if (Save_Word_Recognition_Results())
        AssessmentTests::showThankYou();
    else
        AssessmentTests::backToTestsMenu(); // a box has said that nothing was saved
}

void WordRecognitionTestScreen::stopTimers()
{
    m_timer1->setEnabled(false);
    m_timer2->setEnabled(false);
}
