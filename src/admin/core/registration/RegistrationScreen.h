#pragma once

#include "platform/ScreenBase.h"

class DobPicker;
class HotLabel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Makes the User ID and writes the new person in one transaction; false (with a box shown)
    // when nothing could be saved.
    bool Create_And_Save_New_Student();
    QLineEdit *m_text3; // surname
    QLineEdit *m_text4; // forename(s)
    QLineEdit *m_text5; // hidden: "M" or "F"
    QLineEdit *m_text2; // hidden: date of birth "dd/mm/yy"
    QComboBox *m_combo2;
    QComboBox *m_combo3;
    QComboBox *m_combo4;
    QComboBox *m_combo5;
    HotLabel *m_save;
    HotLabel *m_menu;
    QFrame *m_shape1;
    QFrame *m_shape2;
    QLabel *m_label10;
    QLabel *m_label11;
    QLabel *m_label13;
    QTimer *m_timer1;
    DobPicker *m_picker;

    bool m_newPerson = false;
    int m_sessionCount = 0;
};
