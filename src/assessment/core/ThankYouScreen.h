#pragma once

#include "platform/ScreenBase.h"

class QTimer;

// Thank-you screen: shown after each test is saved; back to the tests menu after four seconds.
class ThankYouScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ThankYouScreen(QWidget *parent = nullptr);

    void Timer1_Timer();

private:
    QTimer *m_timer1;
};
