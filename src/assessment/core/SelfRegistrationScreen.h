#pragma once

#include "platform/ScreenBase.h"

class DobPicker;
class HotLabel;
class QComboBox;
class QFrame;
class QLineEdit;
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void trimNames();
    // Makes the User ID and writes the People row and the result rows in one transaction; false
    // (with a box shown) when nothing could be saved.
    bool Create_And_Save_New_Student(QString *studentCode);

    QLineEdit *m_text3; // surname
    QLineEdit *m_text4; // forename(s)
    QLineEdit *m_text5; // hidden: "M" or "F"
    QLineEdit *m_text2; // hidden: date of birth "dd/mm/yy"
    QComboBox *m_combo2;
    QComboBox *m_combo3;
    QComboBox *m_combo4;
    QComboBox *m_combo5;
    HotLabel *m_cancel;
    HotLabel *m_save;
    QFrame *m_shape1;
    QFrame *m_shape2;
    QTimer *m_timer1;
    DobPicker *m_picker;
};
