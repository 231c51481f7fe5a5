#pragma once

#include "assessment/rules/WordBlockStep.h"
#include "assessment/wordrecognition/WordItemScreen.h"
#include "platform/TenthsTimer.h"

namespace kivo {
class ScreenTimer;
}

// Test screen of word recognition: "remember.wav" once, then items of five words on five of twenty
// buttons, each answered by a click or timed out, in the blocks the block step chooses, until it
// ends the test and the record is saved; F4 leaves at any time with nothing saved.
//
// An item's time runs on a monotonic clock from the moment its words are shown (tenths, truncated);
// the 100 ms ticks only look at that clock, and a time-out stores exactly the answer time. Clicks
// count only while an item's words are on show, so nothing lands on an item before it is shown.
class WordRecognitionTestScreen : public WordItemScreen
{
    Q_OBJECT

public:
    explicit WordRecognitionTestScreen(QWidget *parent = nullptr);

    // The stored screen's handlers; tests may call them directly.
    void Timer1_Timer();
    void Timer2_Timer();
    void ResponseButton_Click(int index) override;

    int TestItem() const { return m_step.currentItem(); }

protected:
    void stopTimers() override;

private:
    void Do_Test(int n);
    // The item on screen is done: the block step, then the next item or the end.
    void itemDone(bool right);
    void timeOut();
    void endTest();

    kivo::assessment::WordBlockStep m_step{kivo::assessment::WordBlockStep::WordRecognitionFirstItem};
    kivo::TenthsTimer m_itemClock;
    bool m_instructionsSpoken = false;

    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
};
