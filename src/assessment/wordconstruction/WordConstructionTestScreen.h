#pragma once

#include "assessment/rules/WordBlockStep.h"
#include "assessment/wordconstruction/SyllableItemScreen.h"
#include "platform/TenthsTimer.h"

class QWidget;

// Test screen of word construction: for each item its word is spoken behind a yellow circle, then
// its syllables are shown on the grid; the taker builds the word in the slots and submits it with
// the arrow, or the item's time runs out and the row is taken as it stands. The block step chooses
// the items until it ends the test and the record is saved; F4 leaves with nothing saved.
//
// An item's time runs on a monotonic clock from the moment its syllables and slots are shown
// (tenths, truncated); the 100 ms ticks only look at that clock, and a time-out stores exactly the
// answer time. Clicks count only while an item is on show.
class WordConstructionTestScreen : public SyllableItemScreen
{
    Q_OBJECT

public:
    explicit WordConstructionTestScreen(QWidget *parent = nullptr);

    void Timer1_Timer() override;
    void Timer2_Timer() override;
    void Image1_Click() override;

    int TestItem() const { return m_step.currentItem(); }
    bool isAnswerable() const;

private:
    void DoTest(int n);
    void RecordTheScore(int n);
    void itemDone(int tenths);
    void endTest();

    kivo::assessment::WordBlockStep m_step{kivo::assessment::WordBlockStep::WordConstructionFirstItem};
    kivo::TenthsTimer m_itemClock;

    QWidget *m_shape2 = nullptr;
};
