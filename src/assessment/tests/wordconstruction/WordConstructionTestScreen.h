#pragma once

#include "assessment/tests/WordBlockStep.h"
#include "platform/ScreenBase.h"
#include "platform/TenthsTimer.h"

class QWidget;
class SyllableBoard;
namespace kivo {
class ScreenTimer;
}

// Test screen of word construction: for each item its word is spoken behind a yellow circle, then
// its syllables are shown on the grid; the taker builds the word in the slots and submits it with
// the arrow, or the item's time runs out and the row is taken as it stands. The block step chooses
// the items until it ends the test and the record is saved; F4 leaves with nothing saved.
//
// An item's time runs on a monotonic clock from the moment its syllables and slots are shown
// (tenths, truncated); the 100 ms ticks only look at that clock, and a time-out stores exactly the
// answer time. Clicks count only while an item is on show.
class WordConstructionTestScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit WordConstructionTestScreen(QWidget *parent = nullptr);
    ~WordConstructionTestScreen() override;

    // The stored screen's handlers; tests may call them directly.
    void Timer1_Timer();
    void Timer2_Timer();
    void Image1_Click();

    int TestItem() const { return m_step.currentItem(); }
    bool isAnswerable() const;
    SyllableBoard &board() const { return *m_board; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void DoTest(int n);
    void RecordTheScore(int n);
    void itemDone(int tenths);
    void endTest();

    kivo::assessment::WordBlockStep m_step{kivo::assessment::WordBlockStep::WordConstructionFirstItem};
    kivo::TenthsTimer m_itemClock;

    SyllableBoard *m_board = nullptr;
    QWidget *m_shape2 = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
};
