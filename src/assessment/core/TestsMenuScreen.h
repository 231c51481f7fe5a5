#pragma once

#include "platform/ScreenBase.h"

#include <QList>
#include <QPixmap>

namespace kivo {
class Connection;
}
class HotLabel;
class QLabel;
class QTimer;

// Tests menu: the current test taker's name, a tick beside each test done, and only the tests
// that may be taken next in the fixed order. The way into the five tests and back is described
// in AssessmentTests.h.
class TestsMenuScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit TestsMenuScreen(QWidget *parent = nullptr);

    // Runs once, half a second after the screen has opened: reads the person's done-flags, ticks
    // and offers the tests, works out the reasoning level and test mode, or hands back to the
    // module menu when all five are done. Until then the frame stays hidden.
    void Timer1_Timer();
    // Menu: asks before going back to the module menu.
    void HotLabel7_Click();

    // The sentence each button writes into the hint line when the pointer comes onto it.
    static QString hintFor(const QString &buttonName);

private:
    void scoreReasoningLevel(kivo::Connection &db);

    QLabel *m_name;
    QList<HotLabel *> m_tests;
    QList<QLabel *> m_ticks;
    QPixmap m_tick;
    QTimer *m_timer1;
    bool m_opened = false;
};
