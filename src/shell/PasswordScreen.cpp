/*
 * Runs the shared part of a password dialog: Enter in the box is caught by an event filter, the
 * text is checked, and the dialog closes with the outcome kept in m_validated. A derived screen
 * builds the box with makePasswordBox and must store it in txtPassword, since the filter and the
 * check both work on that member. Closing goes through done(), because reject() is overridden to
 * do nothing.
 */
#include "shell/PasswordScreen.h"

#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/SingleLineTextBox.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "shell/StartupRoad.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>

namespace {
// Draws each character of a password box as "X".
class XMaskStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return 'X';
        // A delay of 0 masks a character at once, instead of showing it briefly in clear as some
        // platform styles do.
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

// Neither password screen has a task bar entry.
PasswordScreen::PasswordScreen(QWidget *parent) : QDialog(parent)
{
    kivo::keepOffTaskBar(this);
}

QLineEdit *PasswordScreen::makePasswordBox(QWidget *parent, int left, int top, int width, int height, double points)
{
    auto *box = new kivo::SingleLineTextBox(parent);
    box->setObjectName(QStringLiteral("txtPassword"));
    box->setGeometry(kivo::twipsRect(left, top, width, height));
    box->setFont(kivo::windowsFont(QStringLiteral("Arial"), points, true));
    auto *style = new XMaskStyle;
    // setStyle does not take ownership, so the box is made the style's parent and deletes it along
    // with itself.
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(50);
    // The filter sees key presses before the box does.
    box->installEventFilter(this);
    return box;
}

bool PasswordScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtPassword && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            txtPassword_KeyDown(13, 0);
            // Returning true consumes Enter, so neither the box nor the dialog's default button
            // handling acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PasswordScreen::txtPassword_KeyDown(int KeyCode, int)
{
    if (KeyCode != 13)
        return;
    // The check answers with text, and a result other than exactly "True" counts as a rejection.
    if (StartupRoad::CheckPassword(txtPassword->text()) == QLatin1String("True")) {
        m_validated = true;
        done(QDialog::Accepted);
        return;
    }
    // The count lasts as long as the dialog object and is not reset. Attempts 1 and 2 show the
    // warning and leave the dialog open; attempt 3 shows the critical message and closes it.
    ++m_rejections;
    if (m_rejections >= 3) {
        kivo::Prompt::message(QStringLiteral("You have entered 3 incorrect passwords."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Critical, QStringLiteral("Incorrect Password"));
        m_validated = false;
        done(QDialog::Rejected);
        return;
    }
    kivo::Prompt::message(QStringLiteral("The password you have entered is incorrect!"), kivo::PromptButtons::Ok,
                          kivo::PromptIcon::Warning, QStringLiteral("Incorrect Password"));
    if (emptiesAfterRejection())
        txtPassword->clear();
    else
        txtPassword->selectAll(); // kept for correction, yet the next text typed replaces it
}

void PasswordScreen::HotLabel3_Click()
{
    m_validated = false;
    done(QDialog::Rejected);
}
