/*
 * Saves, loads, clears and views copies of the working database; the archives functions do the
 * file work, and this class supplies the questions, messages and button states. Reports and counts
 * go through adminState().dataConnectionString, while Save, Load and Clear act on
 * workingDatabasePath, so the two differ during viewing. Clear, and Load when the working database
 * holds people, must first pass a caution question and a password. Viewing points the shared
 * connection string at a read-only archive and sets the viewing flag; leaveViewingMode() reverses
 * both. The person count in adminState() decides whether Save and Clear are enabled.
 */
#include "admin/people/archives/ArchivingScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/AdminStartWindow.h"
#include "admin/people/archives/ArchiveStore.h"
#include "common/AdoHelpers.h"
#include "common/Password.h"
#include "common/VersionUpgrade.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/Prompt.h"
#include "platform/db/DbError.h"
#include "platform/db/ConnectionString.h"

#include <QDir>
#include <QFileInfo>

using kivo::Prompt;
using kivo::PromptAnswer;
using kivo::PromptButtons;
using kivo::PromptIcon;
namespace archives = kivo::archives;

namespace {

// The files are SQLite databases under the old .mdb names.
const char kFilter[] = "KIVO Vavu database (*.mdb)";
// A dialog result equal to this bare pattern is treated as no choice, the same as an empty one.
const char kAnyArchive[] = "*.mdb";

// Used where a file must be reached by its own path, whatever dataConnectionString points at: the
// working database during viewing, or a chosen archive that is to be upgraded.
QString connectionTo(const QString &path)
{
    return kivo::connectionStringFor(path);
}

// Gives the tail of a success message, starting with a blank line so that it can follow a finished
// sentence. The callers have already returned if the path is empty, so the text can name the copy
// without checking.
QString keptLine(const QString &safetyCopy)
{
    return QStringLiteral("\n\nThe database as it was before has been kept as ") + QDir::toNativeSeparators(safetyCopy)
         + QStringLiteral(".");
}

} // namespace

// Creates every control before the count is read, because the count switches buttons on this
// screen. The object names do not follow the order on screen: HotLabel4 (Load) stands above
// HotLabel5 (Clear), and HotLabel3 (View) comes below both.
ArchivingScreen::ArchivingScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form60"));
    setWindowTitle(QString::fromLatin1(kDisplayName));
    QFrame *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(frame, "Image4");
    QLabel *title = AdminLook::label(frame, "Label2", QStringLiteral("KIVO - Archiving options"), 2640, 120, 6375, 375);
    AdminLook::style(title, QStringLiteral("Verdana"), 9.75, 0x00FFFFFF);
    QLabel *heading = AdminLook::label(frame, "Label4", QStringLiteral("Archiving menu"), 6175, 1320, 3000, 375);
    AdminLook::style(heading, QStringLiteral("Verdana"), 15.75, 0x00800000, true);
    heading->setAlignment(Qt::AlignCenter);

    m_save = AdminLook::button(frame, "HotLabel2", QStringLiteral("Save (archive) the current database"), 5160, 2760, 12,
                               150, QStringLiteral("Pictures/Buttons/48/save.png"));
    m_load = AdminLook::button(frame, "HotLabel4", QStringLiteral("Load a previous archive (destructively)"), 5160, 3960,
                               12, 150, QStringLiteral("Pictures/Buttons/48/import.png"));
    m_clear = AdminLook::button(frame, "HotLabel5", QStringLiteral("Start a clean database (destructively)"), 5160, 5040,
                                12, 150, QStringLiteral("Pictures/Buttons/48/clearall.png"));
    m_view = AdminLook::button(frame, "HotLabel3", QStringLiteral("View an archived database"), 5160, 6120, 12, 150,
                               QStringLiteral("Pictures/Buttons/48/preview.png"));
    m_finish = AdminLook::button(frame, "HotLabel6", QStringLiteral("Finish viewing"), 5160, 7200, 12, 150,
                                 QStringLiteral("Pictures/Buttons/48/back.png"));
    // Disabled until viewing is known to be on; the end of the constructor enables it again if the
    // shared state says so.
    m_finish->setEnabled(false);

    QLabel *countCaption = AdminLook::label(frame, "Label5", QStringLiteral("Students registered:"), 360, 9360, 2535, 255);
    AdminLook::style(countCaption, QStringLiteral("Courier New"), 9.75, 0x00800000, true);
    m_count = AdminLook::label(frame, "lblCount", QString(), 3000, 9360, 1500, 255);
    AdminLook::style(m_count, QStringLiteral("Courier New"), 9.75, 0x00800000, true);

    makeHintLine(360, 10560, 12855, 690, QStringLiteral("Label1"));
    HotLabel *menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10560, 12, 30,
                                       QStringLiteral("Pictures/Buttons/48/menu.png"));

    connect(menu, &HotLabel::Click, this, &ArchivingScreen::HotLabel1_Click);
    connect(m_save, &HotLabel::Click, this, &ArchivingScreen::HotLabel2_Click);
    connect(m_view, &HotLabel::Click, this, &ArchivingScreen::HotLabel3_Click);
    connect(m_load, &HotLabel::Click, this, &ArchivingScreen::HotLabel4_Click);
    connect(m_clear, &HotLabel::Click, this, &ArchivingScreen::HotLabel5_Click);
    connect(m_finish, &HotLabel::Click, this, &ArchivingScreen::HotLabel6_Click);

    setHint(m_save, QStringLiteral("Save a copy of the current database (with a unique filename indicating when the "
                                   "archive was made)."));
    setHint(m_load, QStringLiteral("Import an archived database (this will erase your current database so take care "
                                   "with this option)."));
    setHint(m_clear, QStringLiteral("Start afresh and clear all individuals and their data from the database (this "
                                    "will erase your current database so take care with this option)."));
    setHint(m_view, QStringLiteral("In Viewing mode you can see reports but you cannot edit the database in any way. "
                                   "Any further assessments that are undertaken will have their data saved in the "
                                   "current (working) database and NOT the archive you may have loaded in Viewing "
                                   "Mode."));
    setHint(m_finish, QStringLiteral("You can easily restore the current (working database) and this will remove the "
                                     "archive from the Viewer."));
    setHint(menu, QStringLiteral("Return to Main Menu"));

    // Has to come after the buttons, the count label and the hint line exist, since a count of
    // zero disables Save and Clear and empties the hint.
    Refresh_Student_Count();
    // The viewing flag lives in adminState(), not in this object, so a screen built while an
    // archive is being viewed must still offer the way out.
    if (adminState().viewing)
        m_finish->setEnabled(true);
}

// Counts through dataConnectionString, so during viewing the figure is that of the archive. It
// only ever disables Save and Clear; turning them on again is the task of
// Enable_Archive_Options(), which reads the count stored here.
void ArchivingScreen::Refresh_Student_Count()
{
    AdminState &s = adminState();
    kivo::AdoPair ado;
    qint64 count = 0;
    ado.ado_Open(s.dataConnectionString, QStringLiteral("SELECT * FROM People ORDER BY Surname, Forename"),
                 QStringLiteral("Optimistic"));
    ado.ado_RSCount(count);
    ado.ado_Close();
    s.personCount = int(count);
    // With nobody registered there is nothing to save or clear. The hint line is emptied as well,
    // so that no text for a button now disabled stays on show.
    if (count == 0) {
        m_save->setEnabled(false);
        m_clear->setEnabled(false);
        hintLine()->clear();
    }
    showCount();
}

// The stored count is optional; one that has not been set is shown as 0.
void ArchivingScreen::showCount()
{
    m_count->setText(QString::number(adminState().personCount.value_or(0)));
}

// Sets both buttons either way from the stored count without querying, so personCount must be up
// to date before the call.
void ArchivingScreen::Enable_Archive_Options()
{
    const bool any = adminState().personCount.value_or(0) > 0;
    m_save->setEnabled(any);
    m_clear->setEnabled(any);
}

// The name is derived from the current time given by kivo::Clock. It is only the dialog's
// proposal, and the user may type another.
QString ArchivingScreen::Create_Unique_Filename() const
{
    return archives::archiveFileName(kivo::Clock::now());
}

// Opens the working database by its path instead of through dataConnectionString. The caution text
// must tell how many people would be lost, and during viewing the shared connection would give the
// archive's figure.
qint64 ArchivingScreen::workingPersonCount() const
{
    kivo::AdoPair ado;
    qint64 count = 0;
    ado.ado_Open(connectionTo(adminState().workingDatabasePath), QStringLiteral("SELECT * FROM People"),
                 QStringLiteral("ReadOnly"));
    ado.ado_RSCount(count);
    ado.ado_Close();
    return count;
}

// Puts the shared connection string back on the working database and clears the flag, whether or
// not viewing was on. Callers can therefore use it without testing first, as Load and Clear do
// after replacing the file.
void ArchivingScreen::leaveViewingMode()
{
    AdminState &s = adminState();
    // Must be read before the flag is cleared below, as it decides whether the settings need to be
    // read again.
    const bool wasViewing = s.viewing;
    s.dataConnectionString = connectionTo(s.workingDatabasePath);
    s.viewing = false;
    m_finish->setEnabled(false);
    if (!wasViewing)
        return;
    // The settings held in memory are the working database's again.
    try {
        AdminStartWindow::Get_Registration_Information();
    } catch (const kivo::DbError &) {
        // The working database was readable at start; the settings read then stay.
    }
}

// Returns an absolute path, or an empty string when nothing was chosen; both callers stop on the
// empty string before touching any state.
QString ArchivingScreen::openArchiveDialog()
{
    const QString folder = adminState().archivesFolder;
    QDir().mkpath(folder); // where the dialog opens; a folder that cannot be made is left to the dialog
    const QString chosen = kivo::FileDialogs::openFileName(this, QStringLiteral("Open"), folder,
                                                           QString::fromLatin1(kFilter));
    // repaint() draws at once instead of waiting for the event loop, so the area the dialog
    // covered is restored before the callers start their database work.
    repaint();
    if (chosen.isEmpty() || chosen == QLatin1String(kAnyArchive))
        return {};
    return QFileInfo(chosen).absoluteFilePath();
}

// Asks for the password only after a Yes to the caution question, and returns true only when both
// succeed. It changes nothing itself, so a refusal at either step needs no undoing.
bool ArchivingScreen::confirmDestructive(const QString &title, bool wrongPasswordBox)
{
    const QString text = QStringLiteral("Current database contains ") + QString::number(workingPersonCount())
                       + QStringLiteral(" individuals.\n")
                       + QStringLiteral("It is strongly advised that you archive (save) your current database "
                                        "before proceeding.\n")
                       + QStringLiteral("Please only choose 'Yes' if you have recently archived the current database "
                                        "(or, if you have not recently archived the current database but are still "
                                        "happy to lose the current database).\n")
                       + QStringLiteral("Select 'No' if in doubt or wish to cancel this task.");
    if (Prompt::message(text, PromptButtons::YesNo, PromptIcon::None, title) != PromptAnswer::Yes)
        return false;
    const std::optional<QString> typed =
        Prompt::password(QStringLiteral("Please enter your password"), QStringLiteral("Security check"));
    // No value and an empty entry both count as backing out: the answer is false and no
    // wrong-password box appears, even when wrongPasswordBox is true.
    if (!typed || typed->isEmpty())
        return false;
    if (!kivo::verifyPassword(*typed, adminState().adminPassword)) {
        if (wrongPasswordBox)
            Prompt::message(QStringLiteral("Password not accepted"), PromptButtons::Ok, PromptIcon::Critical,
                            QStringLiteral("Incorrect password"));
        return false;
    }
    return true;
}

void ArchivingScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

// Copies the working database, not the archive on view, since the source is workingDatabasePath.
// The dialog's answer is completed and checked step by step, and the copy is made only once the
// final target is known.
void ArchivingScreen::HotLabel2_Click()
{
    const AdminState &s = adminState();
    // Declared outside the try so that the handler can name the folder concerned; it is still
    // empty if the error came before a file was chosen.
    QString target;
    try {
        const QString name = Create_Unique_Filename();
        QDir().mkpath(s.archivesFolder);
        target = kivo::FileDialogs::saveFileName(this, QStringLiteral("Save As"), QDir(s.archivesFolder).filePath(name),
                                                 QString::fromLatin1(kFilter));
        if (target.isEmpty() || target == name)
            return;
        // A name without a suffix gets .mdb: "spring" becomes "spring.mdb", while "spring.old"
        // already has the suffix "old" and is left as typed.
        if (QFileInfo(target).suffix().isEmpty()) {
            // The dialog asked only about the name as typed: ask about the archive it becomes.
            target = QFileInfo(target + QStringLiteral(".mdb")).absoluteFilePath();
            if (QFileInfo::exists(target)
                && Prompt::message(QDir::toNativeSeparators(target)
                                       + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                   PromptButtons::YesNo, PromptIcon::Warning, QStringLiteral("Confirm Save As"))
                       != PromptAnswer::Yes)
                return;
        }
        target = QFileInfo(target).absoluteFilePath();
        // Checked on the final absolute path, after any suffix has been added. The working
        // database is the source of the copy and the template is what Clear starts from, so
        // neither may become the target.
        if (archives::sameFile(target, s.workingDatabasePath) || archives::sameFile(target, s.templatePath)) {
            Prompt::message(QStringLiteral("An archive cannot be saved over the working database or the empty "
                                           "database. Please choose another name."),
                            PromptButtons::Ok, PromptIcon::Critical, QStringLiteral("Cannot save archive file"));
            return;
        }
        archives::snapshot(s.workingDatabasePath, target);
        Prompt::message(QStringLiteral("Your database has been archived as ") + QDir::toNativeSeparators(target));
    } catch (const archives::ArchiveError &e) {
        // A refused write is explained by its folder: that of the chosen file, or the archives
        // folder if no file had been chosen yet.
        if (e.number() == archives::ArchiveError::PermissionDenied) {
            const QString folder = target.isEmpty() ? s.archivesFolder : QFileInfo(target).absolutePath();
            Prompt::message(QStringLiteral("Cannot save the archive as the folder shown below seems to be Read-Only "
                                           "under your User Account.\n\n")
                                + QDir::toNativeSeparators(folder),
                            PromptButtons::Ok, PromptIcon::Critical, QStringLiteral("Cannot save archive file"));
        } else {
            Prompt::message(QStringLiteral("An error has occured (Archiving) Error # ") + QString::number(e.number())
                            + QStringLiteral(") Description (") + e.description() + QStringLiteral(")"));
        }
    }
}

// The caution question and password are skipped when the working database holds nobody, as no
// individuals can be lost. Refresh must run before Enable: going from 0 to 30 people, the first
// stores 30 but leaves Save and Clear disabled, and the second then enables them.
void ArchivingScreen::HotLabel4_Click()
{
    if (workingPersonCount() > 0 && !confirmDestructive(QStringLiteral("Load an archived database - CAUTION!"), false))
        return;
    Load_Archived_Database();
    Refresh_Student_Count();
    Enable_Archive_Options();
}

// Expects HotLabel4_Click() to have dealt with the caution question and password, as it asks only
// for the file. loadInto() can end in three ways: an ArchiveError, an empty string when nothing
// was replaced, or the path of the copy kept of the former database.
void ArchivingScreen::Load_Archived_Database()
{
    AdminState &s = adminState();
    const QString chosen = openArchiveDialog();
    if (chosen.isEmpty())
        return;
    QString kept;
    try {
        kept = archives::loadInto(s.workingDatabasePath, chosen, s.archivesFolder, kivo::Clock::now());
    } catch (const archives::ArchiveError &e) {
        Prompt::message(QStringLiteral("The database could not be loaded. ") + e.description()
                            + QStringLiteral("\n\nThe working database has not been changed."),
                        PromptButtons::Ok, PromptIcon::Critical, QStringLiteral("Load an archived database"));
        return;
    }
    if (kept.isEmpty())
        return; // the upgrade failed and has said so; nothing was replaced
    // The screens go on with the database just loaded, with its own administrator settings.
    leaveViewingMode();
    // leaveViewingMode() reads the settings again only if viewing was on. Reading them here covers
    // the ordinary case too, where memory would otherwise keep the settings of the database just
    // replaced.
    try {
        AdminStartWindow::Get_Registration_Information();
    } catch (const kivo::DbError &) {
        // The copy was checked to hold Customer_Details; the settings read at start stay.
    }
    Prompt::message(QStringLiteral("The database: \n") + QDir::toNativeSeparators(chosen)
                    + QStringLiteral("\n has now been loaded and becomes the working database.") + keptLine(kept));
}

// Unlike Load, this asks even when the database is empty, and the true makes a wrong password
// bring up a message.
void ArchivingScreen::HotLabel5_Click()
{
    if (!confirmDestructive(QStringLiteral("Clear current database and start afresh - CAUTION!"), true))
        return;
    Clear_Database();
}

// Replaces the working database with the empty template instead of deleting rows. Its outcomes are
// handled as in Load_Archived_Database(): an error or an empty path leaves the viewing mode and
// the count as they were.
void ArchivingScreen::Clear_Database()
{
    AdminState &s = adminState();
    QString kept;
    try {
        kept = archives::clearInto(s.workingDatabasePath, s.templatePath, s.archivesFolder, kivo::Clock::now());
    } catch (const archives::ArchiveError &e) {
        // NotADatabase is put down to the template, which is the source of this operation, so its
        // path is added to the message. Other errors show their description alone.
        const QString which = e.number() == archives::ArchiveError::NotADatabase
                                ? QStringLiteral("The empty database ") + QDir::toNativeSeparators(s.templatePath)
                                      + QStringLiteral(" cannot be used. ")
                                : QString();
        Prompt::message(QStringLiteral("The database could not be cleared. ") + which + e.description()
                            + QStringLiteral("\n\nThe working database has not been changed."),
                        PromptButtons::Ok, PromptIcon::Critical, QStringLiteral("Clear current database"));
        return;
    }
    if (kept.isEmpty())
        return;
    leaveViewingMode();
    Prompt::message(QStringLiteral("The database has now been cleared of all individuals and their data.")
                    + keptLine(kept));
    // The new database holds no individuals, so the count is set without a query. It has to be set
    // before the next two calls, which both read it.
    s.personCount = 0;
    Enable_Archive_Options();
    showCount();
}

void ArchivingScreen::HotLabel3_Click()
{
    View_Archived_Database();
}

// Checks the file, points the shared connection at it, tests its version and offers an upgrade
// where needed. The viewing flag and the Finish button are set last, once the archive is known to
// be usable.
void ArchivingScreen::View_Archived_Database()
{
    AdminState &s = adminState();
    const QString chosen = openArchiveDialog();
    if (chosen.isEmpty())
        return;
    // Runs before the check below, so that the check judges the file in the state this call leaves
    // it in.
    archives::undoUnfinishedChange(chosen);
    const QString problem = archives::databaseProblem(chosen);
    // An empty text means that no problem was found. Returning here needs no repair, as the shared
    // connection has not been changed yet.
    if (!problem.isEmpty()) {
        Prompt::message(QStringLiteral("The file chosen cannot be viewed. ") + problem, PromptButtons::Ok,
                        PromptIcon::Critical, QStringLiteral("View an archived database"));
        return;
    }
    // Viewing never changes the archive: every screen reads it through read-only connections.
    s.dataConnectionString = kivo::readOnlyConnectionStringFor(chosen);
    // The version test can itself throw; the handler then points the shared connection back at the
    // working database before reporting.
    bool current = false;
    try {
        current = kivo::Is_Version51_Database(s.dataConnectionString);
    } catch (const kivo::DbError &e) {
        s.dataConnectionString = connectionTo(s.workingDatabasePath);
        Prompt::message(QStringLiteral("The file chosen cannot be viewed. ") + e.description(), PromptButtons::Ok,
                        PromptIcon::Critical, QStringLiteral("View an archived database"));
        return;
    }
    // No and Cancel have the same effect: only Yes goes on to the upgrade, and an older archive is
    // not viewed without it.
    if (!current) {
        if (Prompt::message(QStringLiteral("This archive seems to be pre-version 5.1 KIVO Vavu database. Do you wish "
                                           "to upgrade it to version 5.1 ?"),
                            PromptButtons::YesNoCancel, PromptIcon::Information, QStringLiteral("Older archive type"))
            != PromptAnswer::Yes) {
            s.dataConnectionString = connectionTo(s.workingDatabasePath);
            return;
        }
        // The upgrade below opens the file with connectionTo(), because the shared connection
        // string is read-only by now and could not carry the changes. The shared string stays
        // read-only for the viewing that follows.
        Prompt::message(QStringLiteral("OK, upgrading to V5.1"));
        // The one change the administrator has agreed to.
        if (!kivo::Upgrade_To_Version51(connectionTo(chosen))) {
            s.dataConnectionString = connectionTo(s.workingDatabasePath);
            return;
        }
    }
    Prompt::message(QStringLiteral("The database ") + QDir::toNativeSeparators(chosen)
                    + QStringLiteral(" is now held in Viewing Mode (note that you cannot edit it)."));
    s.viewing = true;
    m_finish->setEnabled(true);
}

void ArchivingScreen::HotLabel6_Click()
{
    leaveViewingMode();
    Prompt::message(QStringLiteral("The current database (KIVORuzaData.mdb) has now been restored and you are able to "
                                   "use KIVO Vavu as normal."));
}
