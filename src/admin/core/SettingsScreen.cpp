/*
 * Shows the settings page and writes its two settings, the administrator's password and the
 * permission to print one's own report, to the product's row in the database. Both changes go
 * through writeProductColumn, and the copy in adminState() is altered only once the write has
 * succeeded, so memory and database stay in step. The tick or cross is drawn from that copy and
 * not from the database. A new password is asked for twice through the shared exchange of
 * PasswordDialog, then checked, hashed and stored.
 */
#include "admin/core/SettingsScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/PasswordDialog.h"
#include "common/AdoHelpers.h"
#include "common/Password.h"
#include "common/ProductVersion.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/Twips.h"
#include "platform/db/DbError.h"
#include "common/ProductRow.h"

namespace {

const char kNotSaved[] = "The settings could not be saved. Nothing has been changed.";

} // namespace

SettingsScreen::SettingsScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    kivo::keepOffTaskBar(this);
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(frame, "Image4");
    QLabel *title = AdminLook::label(frame, "Label10", QStringLiteral("Settings Page"), 6180, 1680, 3000, 375);
    AdminLook::style(title, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    title->setAlignment(Qt::AlignCenter);

    HotLabel *change = AdminLook::button(frame, "HotLabel2", QStringLiteral("Change password"), 5400, 4920, 12, 150,
                                         QStringLiteral("Pictures/Buttons/48/password.png"));
    HotLabel *print = AdminLook::button(frame, "HotLabel4", QStringLiteral("Individual may print own report"), 5400,
                                        6120, 12, 150, QStringLiteral("Pictures/Buttons/48/printown.png"));
    // Made without a picture; showIndicator fills it at the end of the constructor and after each
    // saved change.
    m_image2 = AdminLook::label(frame, "Image2", QString(), 10680, 6270, 480, 480);
    m_image2->setAlignment(Qt::AlignCenter);

    QLabel *version = AdminLook::label(frame, "lblVersion", QString(), 480, 10080, 5295, 255);
    AdminLook::style(version, QStringLiteral("Calibri"), 9.75, 0x00808080);
    makeHintLine(360, 10440, 12975, 735, QStringLiteral("Label1"));
    HotLabel *menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                                       QStringLiteral("Pictures/Buttons/48/menu.png"));

    connect(menu, &HotLabel::Click, this, &SettingsScreen::HotLabel1_Click);
    connect(change, &HotLabel::Click, this, &SettingsScreen::HotLabel2_Click);
    connect(print, &HotLabel::Click, this, &SettingsScreen::HotLabel4_Click);
    setHint(menu, QStringLiteral("Return to Main Menu"));
    setHint(change, QStringLiteral("Click on 'Change password' to change the administrator's password."));
    setHint(print, QStringLiteral("In some circumstances you may wish to allow each student to view or print their "
                                  "report immediately after their KIVO test. This setting will either allow or "
                                  "prevent this option for ALL students."));

    // An archive being viewed is never written to.
    change->setEnabled(!adminState().viewing);
    print->setEnabled(!adminState().viewing);
    showIndicator();
    version->setText(QLatin1String(kivo::kVersionText) + QStringLiteral("       [") + QLatin1String(kivo::kReleaseDate)
                     + QLatin1Char(']'));
}

// Reads the state in memory, so a caller must update adminState() first or the old picture is
// drawn again. The picture, the accessible name and the property are set together and must keep
// telling the same value.
void SettingsScreen::showIndicator()
{
    const bool on = adminState().printOwnReport;
    const QPixmap pic = AdminLook::picture(on ? QStringLiteral("Pictures/Screens/tick32.png")
                                              : QStringLiteral("Pictures/Screens/cross32.png"));
    m_image2->setPixmap(pic);
    // Which picture shows, for readers that cannot see it.
    m_image2->setAccessibleName(on ? QStringLiteral("on") : QStringLiteral("off"));
    m_image2->setProperty("indicator", on ? QStringLiteral("on") : QStringLiteral("off"));
}

void SettingsScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

void SettingsScreen::HotLabel2_Click()
{
    // An answer other than Yes leaves the password as it is, without a further box.
    if (kivo::Prompt::message(QStringLiteral("Do you wish to change your KIVO administrator's password ?"),
                              kivo::PromptButtons::YesNo, kivo::PromptIcon::None,
                              QStringLiteral("Change admin password"))
        == kivo::PromptAnswer::Yes)
        Change_Password();
}

void SettingsScreen::HotLabel4_Click()
{
    // Works as a switch: when the setting is on, 0 is written, otherwise 1. The state itself is
    // changed by the called method, and only if the write succeeds.
    Save_Print_Own_Report(adminState().printOwnReport ? 0 : 1);
}

// Gives the first problem found, so a text with several faults is reported for one of them. " ab"
// fails for its leading blank, "a b" passes because only the two ends are looked at, and "a,b"
// fails for the comma.
QString SettingsScreen::passwordProblem(const QString &password)
{
    // Has to come first: front() and back() below may not be called on an empty string.
    if (password.isEmpty())
        return QStringLiteral("The password must not be empty.");
    if (password.contains(QLatin1Char(',')))
        return QStringLiteral("The password must not contain a comma.");
    if (password.front().isSpace() || password.back().isSpace())
        return QStringLiteral("The password must not begin or end with a blank.");
    return {};
}

// Asks twice, compares, checks, saves, and leaves at the first step that fails. Nothing is written
// before both entries agree and passwordProblem has no objection.
void SettingsScreen::Change_Password()
{
    PasswordDialogExchange &x = passwordDialogExchange();
    x.prompt = QStringLiteral("Enter your NEW password");
    x.heading = QStringLiteral("Password: ");
    x.entry.clear();
    {
        // The block destroys the first dialog before the second one is made. A new dialog is
        // needed each time because the prompt is read only in its constructor.
        PasswordDialog dialog(this);
        dialog.exec();
    }
    if (x.cancelled)
        return;
    // A copy is needed, since the second dialog puts its answer into the same field.
    const QString first = x.entry;
    x.entry.clear();

    x.prompt = QStringLiteral("Enter NEW password again");
    {
        PasswordDialog dialog(this);
        dialog.exec();
    }
    const QString second = x.entry;
    // Cleared before the cancelled test, so the entry does not stay in the program-wide exchange
    // on either way out.
    x.entry.clear();
    if (x.cancelled)
        return;

    // The comparison is exact, including upper and lower case. Two equal but unusable entries,
    // such as "ab," typed twice, pass here and are refused by passwordProblem below.
    if (second != first) {
        kivo::Prompt::message(QStringLiteral("Cannot change password."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Information, QStringLiteral("Error"));
        return;
    }
    const QString problem = passwordProblem(first);
    if (!problem.isEmpty()) {
        kivo::Prompt::message(QStringLiteral("Cannot change password.\n") + problem, kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Information, QStringLiteral("Error"));
        return;
    }
    // The failed write has already shown its own box, so this ends silently.
    if (!Save_New_Password(first))
        return;
    kivo::Prompt::message(QStringLiteral("The administrator password has been changed."), kivo::PromptButtons::Ok,
                          kivo::PromptIcon::Information, QStringLiteral("New password"));
}

namespace {

// Sets one column of the product's row(s). False when there is no such row or the write failed;
// the box of the database helpers has then been shown, or ours.
bool writeProductColumn(const QString &column, const QVariant &value)
{
    kivo::AdoPair ado;
    bool written = false;
    try {
        ado.ado_Open(adminState().dataConnectionString, kivo::productRow::select(), QStringLiteral("Optimistic"),
                     kivo::productRow::parameters());
        // With no row to change, written stays false and the user gets the same box as after a
        // failed write.
        if (ado.rs().isOpen() && !ado.rs().eof()) {
            ado.rs().setField(column, value);
            ado.rs().update();
            // Reached only when update() has returned; an exception from setField or update skips
            // it.
            written = true;
        }
    } catch (const kivo::DbError &) {
        written = false;
    }
    // Runs on success, on a missing row and after a caught error, and before the box, so the
    // connection is not held while the user reads.
    ado.ado_Close();
    if (!written)
        kivo::Prompt::message(QString::fromLatin1(kNotSaved), kivo::PromptButtons::Ok, kivo::PromptIcon::Critical,
                              QStringLiteral("Error"));
    return written;
}

} // namespace

bool SettingsScreen::Save_New_Password(const QString &newPassword)
{
    // Hashed once, so that the database and the state in memory hold the identical text; the
    // password as typed goes to neither.
    const QString stored = kivo::hashPassword(newPassword);
    if (!writeProductColumn(QStringLiteral("Admin_Password"), stored))
        return false;
    // Set only after the write; done earlier, a failed write would leave the session with a
    // password that the database does not have.
    adminState().adminPassword = stored;
    return true;
}

bool SettingsScreen::Save_Print_Own_Report(qint16 value)
{
    if (!writeProductColumn(QStringLiteral("Xtra_Integer"), int(value)))
        return false;
    // Only 1 counts as on; any other value switches the setting off in memory.
    adminState().printOwnReport = value == 1;
    showIndicator();
    return true;
}
