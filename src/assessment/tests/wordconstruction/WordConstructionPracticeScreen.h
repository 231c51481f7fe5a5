#pragma once

#include "platform/ScreenBase.h"
#include "platform/TenthsTimer.h"

#include <functional>

class SyllableBoard;
namespace kivo {
class ScreenTimer;
}

// Instruction and practice screen of word construction: loads the item bank, speaks the
// instructions with input blocked, then gives the two practice items with spoken feedback. Item 1
// is answered once (a wrong answer is shown right and its word replayed); item 2 until it is right.
// Every practice answer is counted for the test's save; then the final instructions and the test.
//
// A practice item waits for the arrow; a row left built for 30 seconds (by the monotonic clock,
// from the moment the item was shown or last checked) is judged as if the arrow had been clicked.
// F4 leaves for the tests menu at any time except while the instructions block input.
class WordConstructionPracticeScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit WordConstructionPracticeScreen(QWidget *parent = nullptr);
    ~WordConstructionPracticeScreen() override;

    // The stored screen's handlers; tests may call them directly.
    void Timer1_Timer();
    void Timer2_Timer();
    void Image1_Click();

    int PracticeItem() const { return m_practiceItem; }
    bool isInputBlocked() const { return m_inputBlocked; }
    SyllableBoard &board() const { return *m_board; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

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
    void keepF4(bool keep);

    int m_practiceItem = 0;
    bool m_inputBlocked = false;
    kivo::TenthsTimer m_checkClock; // since the item was shown or last checked

    SyllableBoard *m_board = nullptr;
    QWidget *m_lblListen = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
};
