#pragma once

#include "assessment/wordconstruction/SyllableItemScreen.h"
#include "platform/TenthsTimer.h"

#include <functional>

// Instruction and practice screen of word construction: loads the item bank, speaks the
// instructions with input blocked, then gives the two practice items with spoken feedback. Item 1
// is answered once (a wrong answer is shown right and its word replayed); item 2 until it is right.
// Every practice answer is counted for the test's save; then the final instructions and the test.
//
// A practice item waits for the arrow; a row left built for 30 seconds (by the monotonic clock,
// from the moment the item was shown or last checked) is judged as if the arrow had been clicked.
// F4 leaves for the tests menu at any time except while the instructions block input.
class WordConstructionPracticeScreen : public SyllableItemScreen
{
    Q_OBJECT

public:
    explicit WordConstructionPracticeScreen(QWidget *parent = nullptr);

    void Timer1_Timer() override;
    void Timer2_Timer() override;
    void Image1_Click() override;

    int PracticeItem() const { return m_practiceItem; }

private:
    void Do_Practice_1();
    void Do_Practice_2();
    // Plays the sounds with keyboard and mouse blocked; false when the screen has ended meanwhile.
    bool blocked(const std::function<void()> &steps);
    void ShowCorrectWord();
    void Check_Practice_Answer();
    void waitForAnswer();
    // Plays a sound of the test's folder; false when the screen has ended meanwhile.
    bool say(const char *name);
    bool pause(int seconds);

    int m_practiceItem = 0;
    kivo::TenthsTimer m_checkClock; // since the item was shown or last checked

    QWidget *m_lblListen = nullptr;
};
