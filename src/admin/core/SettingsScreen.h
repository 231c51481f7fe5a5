#pragma once

#include "platform/ScreenBase.h"

class QLabel;

// Settings page: the administrator password, "Individual may print own report" and the version.
class SettingsScreen : public kivo::ScreenBase
{
    Q_OBJECT

public:
    explicit SettingsScreen(QWidget *parent = nullptr);

    void HotLabel1_Click(); // Menu
    void HotLabel2_Click(); // Change password
    void HotLabel4_Click(); // Individual may print own report

    void Change_Password();
    // Both write the product's Customer_Details row; false (with a box shown) when it could not be
    // written, and then nothing has changed.
    bool Save_New_Password(const QString &newPassword);
    bool Save_Print_Own_Report(qint16 value);

    // Why a new administrator password cannot be used, or an empty text when it can. Empty
    // passwords, commas and blanks at either end would lock the administrator out of the shell,
    // which splits its list at commas and accepts no empty entry.
    static QString passwordProblem(const QString &password);

private:
    void showIndicator();

    QLabel *m_image2;
};
