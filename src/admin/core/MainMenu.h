#pragma once

#include "platform/ScreenBase.h"

#include <QHash>

class HotLabel;
class QFrame;
class QLabel;

// Main menu of the administration program.
class MainMenu : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit MainMenu(QWidget *parent = nullptr);

    // Runs once, a second after the menu has loaded: counts the people and switches off what
    // needs them.
    void Timer1_Timer();
    void Apply_Viewing_Mode();
    void Get_Student_Count();

    // The sentence each button writes into the hint line when the pointer comes onto it.
    static QString hintFor(const QString &buttonName);

private:
    void open(const QString &form);
    void openManual(const QString &relativePath);
    void Quit();

    QFrame *m_frame;
    QLabel *m_label3;      // hint line
    QLabel *m_viewingMode; // lblViewingMode
    QLabel *m_warning;     // lblWarning
    QHash<QString, HotLabel *> m_buttons;
};
