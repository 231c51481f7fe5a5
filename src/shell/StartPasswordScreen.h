#pragma once

#include "shell/PasswordScreen.h"

class BubbleFrame;
class QTimer;

// Password screen of a normal start.
class StartPasswordScreen : public PasswordScreen
{
    Q_OBJECT

public:
    explicit StartPasswordScreen(QWidget *parent = nullptr);

    // Lays the screen out. A failure is reported here and ends the program.
    void Form_Load();
    void tmrDelay_Timer();
    void CancelPassword();

    BubbleFrame *bfrMain;
    BubbleFrame *bfrPassword;
    BubbleFrame *bfrVamorLogo;
    QWidget *cmdVamorWebsite;
    QTimer *tmrDelay;

protected:
    bool emptiesAfterRejection() const override { return true; }
};
