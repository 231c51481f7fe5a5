/*
 * Asks for one masked text in a modal box and hands the answer back through a single program-wide
 * record, so it can be read after the dialog object is gone. The heading and prompt are read once,
 * in the constructor, and must therefore be set before the dialog is created. OK and Enter end in
 * one slot, Quit and Escape in the other, and each sets the cancelled flag before it closes the
 * box.
 */
#include "admin/core/PasswordDialog.h"

#include "admin/core/AdminLook.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/SingleLineTextBox.h"
#include "platform/Twips.h"

#include <QLineEdit>

// Built at the first call and the same object from then on, so texts and entry outlive each dialog
// until somebody overwrites them.
PasswordDialogExchange &passwordDialogExchange()
{
    static PasswordDialogExchange exchange;
    return exchange;
}

PasswordDialog::PasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Password"));
    // A title bar without the control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00FFFFFF));
    setPalette(p);
    resize(kivo::twipsSize(5685, 3195));

    PasswordDialogExchange &x = passwordDialogExchange();
    // A cancel left from an earlier dialog must not count as the answer to this one.
    x.cancelled = false;

    QLabel *heading = AdminLook::label(this, "Label2", x.heading, 240, 240, 4215, 255);
    AdminLook::style(heading, QStringLiteral("MS Sans Serif"), 9.75, 0x00800000, true);
    QLabel *prompt = AdminLook::label(this, "Label1", x.prompt, 240, 720, 3255, 255);
    AdminLook::style(prompt, QStringLiteral("MS Sans Serif"), 9.75, 0x00000000, true);

    m_text1 = new kivo::SingleLineTextBox(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(kivo::twipsRect(360, 1800, 3405, 360));
    m_text1->setFont(kivo::windowsFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    m_text1->setEchoMode(QLineEdit::Password);
    // Character 42 is the asterisk, shown for each typed character.
    m_text1->setStyleSheet(QStringLiteral("QLineEdit { background: #FFFFC0; lineedit-password-character: 42; }"));
    m_text1->setMaxLength(24);
    connect(m_text1, &QLineEdit::returnPressed, this, &PasswordDialog::HotLabel1_Click);

    HotLabel *ok = AdminLook::button(this, "HotLabel1", QStringLiteral("OK"), 4200, 1800, 12, 30,
                                     QStringLiteral("Pictures/Buttons/32/ok.png"),
                                     QStringLiteral("Microsoft Sans Serif"));
    ok->setHotUnderlined(false); // the control's own defaults for the hot look
    ok->setHotForeColor(0);
    connect(ok, &HotLabel::Click, this, &PasswordDialog::HotLabel1_Click);
    HotLabel *quit = AdminLook::button(this, "HotLabel3", QStringLiteral("Quit"), 4680, 120, 12, 30,
                                       QStringLiteral("Pictures/Buttons/32/quit.png"),
                                       QStringLiteral("Microsoft Sans Serif"));
    connect(quit, &HotLabel::Click, this, &PasswordDialog::HotLabel3_Click);

    m_text1->setFocus();
}

void PasswordDialog::HotLabel1_Click()
{
    PasswordDialogExchange &x = passwordDialogExchange();
    x.cancelled = false;
    // Copied before the box is cleared; the other way round the caller would get an empty text.
    x.entry = m_text1->text();
    m_text1->clear();
    accept();
}

void PasswordDialog::HotLabel3_Click()
{
    // The exchange's entry is not touched here, so a caller has to test this flag before it uses
    // the entry.
    passwordDialogExchange().cancelled = true;
    m_text1->clear();
    // The base class is named on purpose: a plain reject() would run the override below, which
    // calls this slot again, without end.
    QDialog::reject();
}

void PasswordDialog::reject()
{
    HotLabel3_Click();
}
