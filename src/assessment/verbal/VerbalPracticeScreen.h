#pragma once

#include "platform/ScreenBase.h"

class VerbalItemPanel;
namespace kivo {
class ScreenTimer;
}

// Practice screen of the verbal reasoning test: a spoken demonstration on practice item 1, then
// practice items 1 and 2 answered until right, with spoken feedback on every answer. Passing item 2
// leads back to the title card, which then opens the test; F4 leaves for the tests menu.
class VerbalPracticeScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    static constexpr char kFormName[] = "Form812";

    explicit VerbalPracticeScreen(QWidget *parent = nullptr);

    VerbalItemPanel *panel() const { return m_panel; }
    int DemoStep() const { return m_demoStep; }

    // Timer1 (1000 ms, once): the demonstration starts.
    void Timer1_Timer();
    // Timer2 (500 ms): one step of the demonstration script.
    void Timer2_Timer();
    void Image9_Click();

    kivo::ScreenTimer *timer1() const { return m_timer1; }
    kivo::ScreenTimer *timer2() const { return m_timer2; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Start_Demonstration();
    void Check_VerbalIQ_Practice_Answer(int index);
    void Present_Second_Practice();
    void playWaited(const char *file);

    VerbalItemPanel *m_panel = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::ScreenTimer *m_timer2 = nullptr;
    int m_demoStep = 0;
};
