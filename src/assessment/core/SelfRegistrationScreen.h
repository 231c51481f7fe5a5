#pragma once

#include "platform/ScreenBase.h"

class RegistrationEntries;
class HotLabel;
class QTimer;

// Self-registration: the test taker enters his own details, is stored with a new User ID and six
// empty result rows, and goes straight on to the tests menu as the current test taker.
class SelfRegistrationScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit SelfRegistrationScreen(QWidget *parent = nullptr);

    void Timer1_Timer();
    void HotLabel1_Click(); // Cancel
    void HotLabel2_Click(); // Save

    bool Invalid_Name_Entered();
    void CreateNewTestPerson();
    void Show_ProgBar();
    void Hide_ProgBar();
    void WaitProgressBar(int steps);

private:
    void trimNames();
    // Makes the User ID and writes the People row and the result rows in one transaction; false
    // (with a box shown) when nothing could be saved.
    bool Create_And_Save_New_Student(QString *studentCode);

    RegistrationEntries *m_entries;
    HotLabel *m_cancel;
    HotLabel *m_save;
    QTimer *m_timer1;
};
