#pragma once

#include "assessment/rules/DigitSpanRun.h"
#include "assessment/workingmemory/DigitSpanScreen.h"
#include "platform/TenthsTimer.h"

namespace kivo {
class ScreenTimer;
}

namespace kivo::assessment {

// Working memory test: sixteen spoken digit sequences, each typed back in reverse within its time
// limit, until the last item or the stop rule; then the answers and times are saved and the
// thank-you screen follows. F4 leaves for the tests menu without saving.
class DigitSpanTestScreen : public DigitSpanScreen
{
    Q_OBJECT

public:
    explicit DigitSpanTestScreen(QWidget *parent = nullptr);

    // Once, a second after the screen opens: the lead-in, then item 1.
    void Timer1_Timer();
    // The item clock: ends the answer window at the item's limit.
    void Timer2_Timer();
    void Command3_Click() override;

    // Presents item n and opens its answer window.
    void Run_Test(int n);

    const DigitSpanRun &run() const { return m_run; }
    bool answerWindowOpen() const { return m_windowOpen; }

protected:
    void leave() override;
    bool acceptsAnswer() const override { return m_windowOpen; }

private:
    void goOn(DigitSpanRun::Next next);
    void endTest(bool stoppedEarly);

    DigitSpanRun m_run;
    kivo::ScreenTimer *m_timer1;
    kivo::ScreenTimer *m_timer2;
    kivo::TenthsTimer m_itemClock;
    kivo::TenthsTimer m_overallClock; // from the end of item 1's wave file
    bool m_windowOpen = false;
};

} // namespace kivo::assessment
