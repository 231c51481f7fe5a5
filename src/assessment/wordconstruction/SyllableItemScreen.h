#pragma once

#include "platform/ScreenBase.h"

class SyllableBoard;
namespace kivo {
class ScreenTimer;
}

// What the practice and test screens of word construction share: the light-blue frame with the
// syllable board on it, whose arrow calls Image1_Click; Timer1 (one second) and Timer2, which call
// Timer1_Timer and Timer2_Timer once a screen enables them; and F4, which leaves for the tests menu
// with nothing saved. F4 pressed while the screen holds (a sound or a pause) leaves once the screen
// is idle again; while the screen blocks input it is dropped like any other key.
class SyllableItemScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    ~SyllableItemScreen() override;

    // The stored screens' handlers; tests may call them directly.
    virtual void Timer1_Timer() = 0;
    virtual void Timer2_Timer() = 0;
    virtual void Image1_Click() = 0;

    bool isInputBlocked() const { return m_inputBlocked; }
    SyllableBoard &board() const { return *m_board; }

protected:
    // Timer2 ticks every timer2Ms milliseconds.
    SyllableItemScreen(const char *formName, int timer2Ms, QWidget *parent);

    // Input blocked: F4 is dropped like any other key.
    void blockInput(bool blocked);

    void keyPressEvent(QKeyEvent *event) override;

    SyllableBoard *m_board = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;

private:
    bool m_inputBlocked = false;
};
