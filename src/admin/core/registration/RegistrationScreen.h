#pragma once

#include "platform/ScreenBase.h"

class RegistrationEntries;
class HotLabel;
class QLabel;
class QTimer;

// Registration of individuals: one person after another, each with a User ID, a People row and
// six empty result rows.
class RegistrationScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit RegistrationScreen(QWidget *parent = nullptr);

    void Timer1_Timer();
    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Save

    bool Invalid_Name_Entered();
    void CreateNewTestPerson();
    void Clear_For_New_Student();
    void Show_ProgBar();
    void Hide_ProgBar();
    void WaitProgressBar(int steps);

    // The people registered since the screen opened.
    int registeredThisSession() const { return m_sessionCount; }

private:
    // Makes the User ID and writes the new person in one transaction; false (with a box shown)
    // when nothing could be saved.
    bool Create_And_Save_New_Student();
    RegistrationEntries *m_entries;
    HotLabel *m_save;
    HotLabel *m_menu;
    QLabel *m_label10;
    QLabel *m_label11;
    QLabel *m_label13;
    QTimer *m_timer1;

    bool m_newPerson = false;
    int m_sessionCount = 0;
};
