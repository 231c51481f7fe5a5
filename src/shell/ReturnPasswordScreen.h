#pragma once

#include "shell/PasswordScreen.h"

class BubbleFrame;
class QPlainTextEdit;
class QTimer;

// Password screen when a module hands back to the shell.
class ReturnPasswordScreen : public PasswordScreen
{
    Q_OBJECT

public:
    explicit ReturnPasswordScreen(QWidget *parent = nullptr);

    // Lays the screen out; a failure is raised to the start-up road.
    void Form_Load();
    void tmrDelay_Timer();
    void CloseForm();

    BubbleFrame *bfrPassword;
    BubbleFrame *bfrInformation;
    QPlainTextEdit *txtDialogue;
    BubbleFrame *BubbleFrame1;
    QTimer *tmrDelay;

protected:
    bool emptiesAfterRejection() const override { return false; }
};
