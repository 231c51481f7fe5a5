#pragma once

#include <QDialog>

class HotLabel;
class QLabel;
class QLineEdit;

// What the two administrator password screens share: the masked box, the check on Enter with
// three attempts, Quit, and Validated for the start-up road.
class PasswordScreen : public QDialog
{
    Q_OBJECT

public:
    bool Validated() const { return m_validated; }

    QLineEdit *txtPassword = nullptr;
    QLabel *imgVamorProductLogo = nullptr;
    QLabel *lblVersion = nullptr;
    HotLabel *HotLabel3 = nullptr;

    // Only Enter (13) acts.
    void txtPassword_KeyDown(int KeyCode, int Shift);
    virtual void HotLabel3_Click();

protected:
    explicit PasswordScreen(QWidget *parent = nullptr);
    // The box, masked with "X", at most 50 characters.
    QLineEdit *makePasswordBox(QWidget *parent, int left, int top, int width, int height, double points);
    // StartPasswordScreen empties the box after a rejection; ReturnPasswordScreen leaves it for correction.
    virtual bool emptiesAfterRejection() const = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // No key closes the screen: only an accepted password, the third rejection or Quit.
    void reject() override {}

    bool m_validated = false;

private:
    int m_rejections = 0;
};
