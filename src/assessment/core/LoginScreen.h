#pragma once

#include "platform/ScreenBase.h"

#include <QList>
#include <QString>

class DobPicker;
class HotLabel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimer;

// One person on the login list: what was read of their People row.
struct LoginListEntry
{
    QString StudentCode;
    QString Surname; // without blanks at the ends
    QString Forename;
    QString DOB;
    QString GroupName;
    QString password; // empty when the column is empty
    int Dob_as_pw = 1;
};

// Login screen: a registered person who still has a test to do chooses their name, proves it by
// date of birth or password, and goes on to the tests menu; or quits to the shell.
class LoginScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit LoginScreen(QWidget *parent = nullptr);

    // Runs once, a second after the screen has opened: fills the list and sets the prompt.
    void Timer1_Timer();
    void Load_Students();
    // The login mode of the selected person: "DOB" or "PASSWD".
    void Combo1_Click();
    // Next (also Enter in the password box).
    void HotLabel2_Click();
    // Quit: back to the menu shell.
    void HotLabel1_Click();

    const QList<LoginListEntry> &loginList() const { return m_list; }
    QString loginMode() const { return m_mode; }

    // The list's text for one person: "surname forename (group)".
    static QString listText(const LoginListEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setPrompt(const QString &text);
    void showPasswordRow(bool on);
    void showDateRow(bool on);
    bool dateOfBirthMatches(const LoginListEntry &entry) const;

    QList<LoginListEntry> m_list;
    QString m_mode;
    int m_wrongDates = 0;
    int m_wrongPasswords = 0;
    bool m_opened = false;

    QLabel *m_prompt;
    QComboBox *m_names;
    QLabel *m_nameLabel;
    QFrame *m_passwordPanel;
    QLabel *m_passwordLabel;
    QLineEdit *m_password;
    QFrame *m_datePanel;
    QLabel *m_dateLabel;
    QComboBox *m_day;
    QComboBox *m_month;
    QComboBox *m_year;
    DobPicker *m_picker;
    HotLabel *m_next;
    QTimer *m_timer1;
};
