#pragma once

#include "assessment/rules/AdaptiveRule.h"
#include "platform/ScreenBase.h"
#include "platform/TenthsTimer.h"

class VerbalItemPanel;
namespace kivo {
class ScreenTimer;
}

// Test screen of the verbal reasoning test: items 3 to 102, each two pictures and six words, the
// taker's word taken with OK and timed from the moment the item is shown. Probes 3..12 find the
// starting point of the adaptive main test; at its end the words and times are saved and the
// thank-you screen follows. F4 leaves for the tests menu with nothing saved.
class VerbalTestScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    static constexpr char kFormName[] = "Form813";

    explicit VerbalTestScreen(QWidget *parent = nullptr);

    VerbalItemPanel *panel() const { return m_panel; }
    const kivo::assessment::AdaptiveRule &rule() const { return m_rule; }
    // The item on screen (0 before the first is shown).
    int shownItem() const { return m_shownItem; }

    // Timer1 (1000 ms, once): the first item.
    void Timer1_Timer();
    void Image9_Click();

    kivo::ScreenTimer *timer1() const { return m_timer1; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Present_Item();
    void endTest();

    VerbalItemPanel *m_panel = nullptr;
    kivo::ScreenTimer *m_timer1 = nullptr;
    kivo::assessment::AdaptiveRule m_rule;
    kivo::TenthsTimer m_responseClock; // from the moment the item is shown
    int m_shownItem = 0;
};
