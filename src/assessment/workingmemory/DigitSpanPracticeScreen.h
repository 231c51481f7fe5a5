#pragma once

#include "assessment/workingmemory/DigitSpanScreen.h"
#include "platform/TenthsTimer.h"

class QLabel;

namespace kivo {
class ScreenTimer;
}

namespace kivo::assessment {

// Working memory instructions and practice: a spoken demonstration on a fixed schedule of
// half-second ticks, then two practice items, each presented again until it is answered right,
// with spoken feedback; then the test screen. F4 leaves for the tests menu at any moment.
class DigitSpanPracticeScreen : public DigitSpanScreen
{
    Q_OBJECT

public:
    static constexpr int PracticeLimitSeconds = 10 + 2 * 2;

    explicit DigitSpanPracticeScreen(QWidget *parent = nullptr);

    // Once, a second after the screen opens: starts the demonstration's ticks.
    void Timer1_Timer();
    // One tick of the demonstration (every 500 ms).
    void Timer3_Timer();
    // The practice clock: ends the answer window after 14 seconds.
    void Timer2_Timer();
    void Command3_Click() override;

    // Presents practice item `number` (1 or 2) and opens its answer window.
    void Run_Practice(int number);

    int practiceItem() const { return m_practiceItem; }
    int practiceAttempts() const;
    int demonstrationTick() const { return m_tick; }
    bool answerWindowOpen() const { return m_windowOpen; }

protected:
    void leave() override;
    bool acceptsAnswer() const override { return m_windowOpen; }

private:
    void LoadRightAnswers();
    void showListening(bool on);
    void showDisplayAndArrow(bool on);
    QString rightAnswer() const;

    QLabel *m_listen;  // lblListen
    QLabel *m_arrow;   // Image1
    kivo::ScreenTimer *m_timer1;
    kivo::ScreenTimer *m_timer3;
    kivo::ScreenTimer *m_timer2;
    kivo::TenthsTimer m_clock;
    QString m_rightAnswers[3];
    int m_practiceItem = 1;
    int m_tick = 0;
    bool m_windowOpen = false;
};

} // namespace kivo::assessment
