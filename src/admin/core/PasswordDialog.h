#pragma once

#include <QDialog>

class QLineEdit;

// Password dialog: a heading, a prompt and a masked entry box, with OK and Quit.
//
// The caller sets the heading and prompt of the exchange, shows the dialog modally and reads the
// entry and the cancelled flag afterwards.
struct PasswordDialogExchange
{
    QString heading;
    QString prompt;
    QString entry;
    bool cancelled = false;
};
PasswordDialogExchange &passwordDialogExchange();

class PasswordDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordDialog(QWidget *parent = nullptr);

    void HotLabel1_Click(); // OK
    void HotLabel3_Click(); // Quit

protected:
    void reject() override; // Escape or the window manager: as Quit

private:
    QLineEdit *m_text1;
};
