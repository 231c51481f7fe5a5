/*
 * Builds the import screen and runs its two stages, preview and import. The preview reads the
 * chosen file, checks its lines, fills the grid and keeps the scan, the file name and the
 * fingerprint. The import reads the file again only to compare fingerprints; what it writes are
 * the records kept from the preview. The import button carries the state between the stages: it is
 * enabled after a preview without errors or a failed import, and is off at the start and after a
 * success.
 */
#include "admin/people/import/ImportScreen.h"

#include "admin/core/AdminLook.h"
#include "platform/Navigation.h"
#include "admin/core/AdminState.h"
#include "admin/core/printsetups/PrintSetups.h"
#include "admin/core/printsetups/SheetPrint.h"
#include "admin/people/import/ImportFile.h"
#include "admin/people/import/PupilImport.h"
#include "common/Password.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/SingleLineTextBox.h"
#include "platform/Twips.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProgressBar>

#include <stdexcept>

namespace {

// The row count the grid starts with, and the least it has after clearSpread.
constexpr int kGridRows = 1000;

} // namespace

// Serves as the window title and as the title of the boxes that warn shows.
QString ImportScreen::caption()
{
    return QStringLiteral("Import a fixed format comma-seperated file into Trell");
}

ImportScreen::ImportScreen(QWidget *parent) : kivo::ScreenBase(parent)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(caption());
    QWidget *frame = makeFrame(0x00FFFFFF, 15360, 11520);

    AdminLook::banner(frame, "Image1");
    QLabel *title = AdminLook::label(frame, "Label1", QStringLiteral("Import new individuals using a special text file"),
                                     600, 1800, 12000, 450);
    AdminLook::style(title, QStringLiteral("Verdana"), 14.25, 0x00C00000, true, true);

    // Same size as the grid but 120 twips further right and down, and created before it, so the
    // grid lies on top and only a grey strip shows at the right and bottom edges.
    auto *shadow = new QFrame(frame);
    shadow->setObjectName(QStringLiteral("Shape1"));
    shadow->setGeometry(kivo::twipsRect(720, 2520, 12000, 6600));
    shadow->setAutoFillBackground(true);
    QPalette p = shadow->palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00808080));
    shadow->setPalette(p);

    // The seven columns and their headers must keep the order of the texts array in Fill_Spread,
    // which fills the cells by position.
    m_grid = new kivo::SpreadsheetGrid(7, kGridRows, frame);
    m_grid->setObjectName(QStringLiteral("vaSpread1"));
    m_grid->setGeometry(kivo::twipsRect(600, 2400, 12000, 6600));
    m_grid->setColumnHeaders({QStringLiteral("Surname"), QStringLiteral("Forename"), QStringLiteral("Sex"),
                              QStringLiteral("Date of birth"), QStringLiteral("User ID"), QStringLiteral("Password"),
                              QStringLiteral("Group")});
    // Grid columns count from 1; column 3 holds a single sex letter and needs less room.
    for (int col = 1; col <= 7; ++col)
        m_grid->setColumnWidthChars(col, col == 3 ? 5 : 16);

    m_preview = AdminLook::button(frame, "HotLabel2", QStringLiteral("Preview file"), 12960, 2400, 12, 150,
                                  QStringLiteral("Pictures/Buttons/48/preview.png"));
    m_importAll = AdminLook::button(frame, "HotLabel3", QStringLiteral("Import all "), 12960, 3480, 12, 150,
                                    QStringLiteral("Pictures/Buttons/48/importall.png"));
    m_print = AdminLook::button(frame, "HotLabel4", QStringLiteral("Print out"), 12960, 4560, 12, 150,
                                QStringLiteral("Pictures/Buttons/48/print.png"));
    // Nothing can be imported until a preview has found no errors.
    m_importAll->setEnabled(false);

    m_progressBar1 = new QProgressBar(frame);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setGeometry(kivo::twipsRect(600, 9480, 12000, 300));
    m_progressBar1->setTextVisible(false);
    m_progressBar1->hide();

    // Keeps the path of the previewed file, which HotLabel3_Click hands to ImportPupils.
    m_text1 = new kivo::SingleLineTextBox(frame);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->hide();

    makeHintLine(240, 10440, 13095, 690, QStringLiteral("Label3"));
    m_menu = AdminLook::button(frame, "HotLabel1", QStringLiteral("Menu"), 13560, 10440, 12, 30,
                               QStringLiteral("Pictures/Buttons/48/menu.png"));

    setHint(m_menu, QStringLiteral("Return to Main Menu"));
    setHint(m_preview, QStringLiteral("Preview allows you to do a dry run and see whether the import file is exactly in "
                                      "the right format to import. If not, importing the file may place the wrong data "
                                      "into the database fields."));
    setHint(m_importAll, QStringLiteral("If you have previewed an import file and wish to proceed and import the "
                                        "individuals' details please select 'Import individuals'"));
    setHint(m_print, QStringLiteral("Print out the contents of the spreadsheet previewing the information you would "
                                    "like to import."));

    connect(m_menu, &HotLabel::Click, this, &ImportScreen::HotLabel1_Click);
    connect(m_preview, &HotLabel::Click, this, &ImportScreen::HotLabel2_Click);
    connect(m_importAll, &HotLabel::Click, this, &ImportScreen::HotLabel3_Click);
    connect(m_print, &HotLabel::Click, this, &ImportScreen::HotLabel4_Click);
}

void ImportScreen::HotLabel1_Click()
{
    Navigation::show(QStringLiteral("frmMenu"));
}

// The icon comes as an int and is cast back here, so callers must pass the value of a
// kivo::PromptIcon.
void ImportScreen::warn(const QString &text, int icon)
{
    kivo::Prompt::message(text, kivo::PromptButtons::Ok, static_cast<kivo::PromptIcon>(icon), caption());
}

void ImportScreen::clearSpread()
{
    m_grid->clearContents();
    // A grid with fewer rows is brought back to the starting size; one with more keeps them.
    if (m_grid->rowCount() < kGridRows)
        m_grid->setRowCount(kGridRows);
}

// Writes one person into a grid row, counted from 1, by moving the active cell across the columns.
// An empty User ID shows as "(will be created)", which is what the preview passes. The password
// appears only as a mask, so neither the grid nor its printout shows it; a blank cell means that
// the date of birth is the password.
void ImportScreen::Fill_Spread(const QString &surname, const QString &forename, const QString &sex, const QString &dob,
                         const QString &userId, const QString &password, const QString &group, int row)
{
    const QString texts[7] = {surname, forename, sex, dob,
                              userId.isEmpty() ? QStringLiteral("(will be created)") : userId,
                              password.isEmpty() ? QString() : QString::fromLatin1(kivo::kPasswordMask), group};
    m_grid->setActiveRow(row);
    for (int col = 1; col <= 7; ++col) {
        m_grid->setActiveCol(col);
        m_grid->setActiveText(texts[col - 1]);
    }
}

// Chooses, reads and checks a file without writing to the database. Valid records are shown even
// when others fail, but a single invalid line keeps the import button off.
void ImportScreen::HotLabel2_Click()
{
    const QString fileName = kivo::FileDialogs::openFileName(
        this, QStringLiteral("TXT Comma-seperated files"), adminState().archivesFolder,
        kivo::FileDialogs::qtFilter(QStringLiteral("Text comma-separated (.txt)|*.txt|Comma Separated (.csv)|*.csv")));
    // Cancelling leaves before anything is touched, so an earlier preview remains usable.
    if (fileName.isEmpty())
        return;
    m_text1->setText(fileName);
    // The old preview is dropped before the new file is read. If reading fails, no old records
    // remain that could be imported under the new file name.
    m_importAll->setEnabled(false);
    m_scan = {};
    m_fingerprint.clear();
    clearSpread();

    const kivo::ImportFileText file = kivo::readImportFile(fileName);
    if (!file.ok) {
        warn(file.error, int(kivo::PromptIcon::Warning));
        return;
    }
    m_scan = kivo::scanImportLines(file.lines, kivo::Clock::today());
    m_fingerprint = file.fingerprint;
    // The row is the line number in the file, so empty and invalid lines leave gaps, and "Record
    // 12" in a message points to row 12.
    for (const kivo::ImportRecord &r : m_scan.records)
        Fill_Spread(r.surname, r.forename, r.sex, r.dob, QString(), r.password, r.group, r.lineNumber);
    if (m_scan.errorCount() == 0) {
        m_importAll->setEnabled(true);
        return;
    }
    warn(kivo::invalidRecordsSummary(m_scan), int(kivo::PromptIcon::Warning));
}

void ImportScreen::HotLabel3_Click()
{
    // An answer other than Yes leaves the preview and the button as they are.
    if (kivo::Prompt::message(QStringLiteral("Are you sure that all these details are accurate?"),
                              kivo::PromptButtons::YesNo, kivo::PromptIcon::Question,
                              QStringLiteral("Confirm all details accurate and complete"))
        != kivo::PromptAnswer::Yes)
        return;
    ImportPupils(m_text1->text());
}

// Compares the file with the preview, then imports the kept records in one go on this thread. On
// failure the preview stays for another try; on success the grid shows the stored result and the
// preview is used up.
void ImportScreen::ImportPupils(const QString &fileName)
{
    // Only the file exactly as previewed is imported.
    const kivo::ImportFileText file = kivo::readImportFile(fileName);
    // After a successful import the fingerprint is cleared to 0 bytes while a SHA-256 has 32, so a
    // call without a new preview is refused here as well.
    if (!file.ok || file.fingerprint != m_fingerprint || m_scan.errorCount() > 0) {
        m_importAll->setEnabled(false);
        warn(file.ok ? QStringLiteral("The file has changed since it was previewed. Please preview it again.")
                     : file.error,
             int(kivo::PromptIcon::Warning));
        return;
    }

    // The maximum covers hashing and writing: 30 records, 10 of them with a password, make 40
    // steps. It is at least 1 because a QProgressBar whose minimum and maximum are both 0 shows a
    // busy indicator.
    m_progressBar1->setMaximum(std::max(1, kivo::importSteps(m_scan.records)));
    m_progressBar1->setValue(0);
    m_progressBar1->show();
    // The buttons stay off for the whole run: importRecords works on m_scan.records by reference,
    // and a preview started meanwhile would replace that list.
    for (HotLabel *h : {m_menu, m_preview, m_importAll, m_print})
        h->setEnabled(false);
    QList<kivo::ImportedPerson> imported;
    QString failure;
    try {
        kivo::Connection connection;
        connection.open(adminState().dataConnectionString);
        // The bar moves and the screen repaints while the passwords are hashed and the rows
        // written; events are let through a few times a second, not after every row.
        QElapsedTimer sinceRepaint;
        sinceRepaint.start();
        // When this throws, the assignment does not happen and the list stays empty; the catch
        // blocks keep the reason for the message below.
        imported = kivo::importRecords(connection, m_scan.records, [this, &sinceRepaint](int done) {
            m_progressBar1->setValue(done);
            // At least 40 ms pass between repaints, so many quick rows do not each pay for event
            // handling. User input is held back.
            if (sinceRepaint.elapsed() >= 40) {
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sinceRepaint.restart();
            }
        });
    } catch (const kivo::DbError &error) {
        failure = error.description();
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    m_progressBar1->hide();
    // The import button is left out here on purpose of the flow: only the failure branch below
    // turns it on again.
    for (HotLabel *h : {m_menu, m_preview, m_print})
        h->setEnabled(true);
    if (!failure.isEmpty()) {
        // Nothing was written; the preview stays, and the import may be tried again.
        m_importAll->setEnabled(true);
        warn(QStringLiteral("The import failed and nothing was imported: ") + failure, int(kivo::PromptIcon::Critical));
        return;
    }

    // Each record in the row of its place among the non-empty lines, with its User ID.
    clearSpread();
    for (int i = 0; i < imported.size(); ++i) {
        const kivo::ImportedPerson &p = imported.at(i);
        Fill_Spread(p.record.surname, p.record.forename, p.record.sex, p.record.dob, p.studentCode,
                    p.record.password, p.group, i + 1);
    }
    AdminState &state = adminState();
    // The shared count is raised by the number imported, and only if there is one to raise.
    if (state.personCount)
        *state.personCount += int(imported.size());
    // A second click would register everybody again: a new preview is needed first.
    m_scan = {};
    m_fingerprint.clear();
    warn(QString::number(imported.size()) + QStringLiteral(" individual(s) have been imported."),
         int(kivo::PromptIcon::Information));
}

// Prints the grid as it stands, so after an import the sheet carries the new User IDs in place of
// the placeholder.
void ImportScreen::HotLabel4_Click()
{
    kivo::printSheet(*m_grid, &Print_Import_Preview, adminState().institution,
                     QStringLiteral("A spreadsheet showing personal details of all individuals to import has been sent "
                                    "to your printer"),
                     this);
}
