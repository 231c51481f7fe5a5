/*
 * Takes the program from its command line to the main menu. Form_Load checks the launch and starts
 * a one-second timer; Timer1_Timer then finds the data, upgrades the database, reads the settings
 * row and shows the menu. What the steps find goes into the shared AdminState, where later steps
 * and the screens read it, so their order matters. A refused launch goes back to the shell, while
 * a failure after the timer ends the program with exit code 1 and no shell.
 */
#include "admin/core/AdminStartWindow.h"

#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/people/archives/ArchiveStore.h"
#include "common/AdoHelpers.h"
#include "common/DbUi.h"
#include "common/VersionUpgrade.h"
#include "common/datafolder/DataFolder.h"
#include "common/launch/ModuleLaunch.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/TaskBar.h"
#include "platform/db/DbError.h"
#include "common/ProductRow.h"
#include "platform/db/ConnectionString.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

namespace {

QString errorText(const kivo::DbError &e)
{
    // The number brings its own leading blank when it is 0 or more, so 53 reads "Error -  53 from"
    // with two blanks.
    return QStringLiteral("Error - ") + kivo::errorNumberText(e.number()) + QStringLiteral(" from ") + e.source()
        + QLatin1Char('\n') + e.description();
}

} // namespace

AdminStartWindow::AdminStartWindow(const QStringList &arguments, QWidget *parent) : QWidget(parent), m_arguments(arguments)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("KIVO Vavu Admin"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    kivo::setBackdrop(this); // every screen stands over this window
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00E0E0E0));
    setPalette(p);
    // Only prepared here. Form_Load starts it after the launch check, so a refused launch does not
    // get as far as the database.
    m_timer1.setSingleShot(true);
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, &AdminStartWindow::Timer1_Timer);
}

bool AdminStartWindow::Form_Load()
{
    AdminState &s = adminState();
    // A folder that was set beforehand is kept.
    if (s.programFolder.isEmpty())
        s.programFolder = QCoreApplication::applicationDirPath();
    // Filled before the check because the way back to the shell reads s.launch as well.
    s.launch = kivo::LaunchArguments::forProgramFolder(s.programFolder);
    if (!kivo::acceptModuleLaunch(m_arguments, s.launch)) {
        Navigation::endProgram(true);
        return false;
    }
    s.viewing = false;
    m_timer1.start();
    return true;
}

void AdminStartWindow::Timer1_Timer()
{
    m_timer1.stop(); // the road runs once
    AdminState &s = adminState();

    const kivo::DataFolder folder = kivo::resolveDataFolder(s.programFolder);
    // The boxes come before the found() test, so the user can read them before a missing folder
    // ends the program.
    for (const kivo::FolderBox &box : kivo::moduleFolderBoxes(folder, QStringLiteral("KivoAdmin")))
        kivo::Prompt::message(box.text, kivo::PromptButtons::Ok,
                              box.critical ? kivo::PromptIcon::Critical : kivo::PromptIcon::None, box.title);
    if (!folder.found()) {
        // The return keeps the steps below from running without a database path should endProgram
        // come back.
        Navigation::endProgram(false, 1);
        return;
    }
    s.workingDatabasePath = folder.workingDatabasePath;
    s.templatePath = folder.templatePath;
    s.archivesFolder = folder.archivesFolder;
    s.dataConnectionString = kivo::connectionStringFor(s.workingDatabasePath);
    // Copies that an interrupted Load, Clear or Save of this program left behind.
    kivo::archives::removeLeftovers(QFileInfo(s.workingDatabasePath).absolutePath());
    kivo::archives::removeLeftovers(s.archivesFolder);

    try {
        // Comes before the settings are read, so that their query runs on the upgraded database.
        kivo::Upgrade_Database(s.dataConnectionString); // a failure has shown its own box
    } catch (const kivo::DbError &e) {
        kivo::Prompt::message(QStringLiteral("The database ") + s.workingDatabasePath
                                  + QStringLiteral(" could not be opened.\n\n") + errorText(e),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Error"));
        Navigation::endProgram(false, 1);
        return;
    }

    try {
        // The result is not looked at: without a matching row the settings keep their earlier
        // values and the menu still opens.
        Get_Registration_Information();
    } catch (const kivo::DbError &e) {
        kivo::Prompt::message(errorText(e), kivo::PromptButtons::Ok, kivo::PromptIcon::None, QStringLiteral("Error"));
        Navigation::endProgram(false, 1);
        return;
    }

    Navigation::show(QStringLiteral("frmMenu"));
}

bool AdminStartWindow::Get_Registration_Information()
{
    AdminState &s = adminState();
    kivo::AdoPair ado;
    ado.ado_Open(s.dataConnectionString, kivo::productRow::select(), QStringLiteral("Optimistic"),
                 kivo::productRow::parameters());
    kivo::Recordset &rs = ado.rs();
    bool matched = false;
    // Only the first row is used, and its values are taken over before ado_Close below.
    if (rs.isOpen() && !rs.eof()) {
        // Nulls read as empty; an Xtra_Integer that is not a number reads as off.
        s.institution = rs.field(QStringLiteral("Institution")).toString().trimmed();
        s.adminPassword = rs.field(QStringLiteral("Admin_Password")).toString().trimmed();
        bool number = false;
        // The leading zero turns an empty value into "0", which is off. "1" becomes "01" and
        // switches the flag on; "-1" becomes "0-1", which is not a number, so the flag is off.
        const double flag = (QStringLiteral("0") + rs.field(QStringLiteral("Xtra_Integer")).toString()).toDouble(&number);
        s.printOwnReport = number && flag > 0;
        matched = true;
    }
    ado.ado_Close();
    return matched;
}
