#pragma once

#include "platform/ScreenBase.h"

class BubbleFrame;
class HotLabel;
class QLabel;

// Module menu: the home screen of the assessment program. Register, log in, or quit to the shell.
class ModuleMenu : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit ModuleMenu(QWidget *parent = nullptr);

    // Runs once, half a second after each opening: counts the people and reads the matrix items'
    // difficulty values.
    void Timer1_Timer();
    void Get_Student_Count();
    void Load_Reasoning_PValues();

    // The sentence each option writes into the hint line when the pointer comes onto it.
    static QString hintFor(const QString &buttonName);

private:
    void Quit();

    BubbleFrame *m_frame;
    QLabel *m_label3;
    bool m_opened = false;
};
