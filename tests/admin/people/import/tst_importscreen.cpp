/*
 * Drives the import screen as a user would, by clicking its commands, and checks the grid, the
 * message boxes, the commands and the database afterwards. File, message and printer dialogs are
 * replaced by scripted ones: a test queues the answer, clicks, and then reads what was asked or
 * shown. The usual path is a preview, which fills the grid and enables the import command if the
 * file has no errors, then a confirmed import, which writes the people and shows their new IDs.
 * Each test gets a new database, a reset admin state and a new screen from init. One test lets the
 * real message box appear in order to measure it.
 */
#include "platform/Navigation.h"
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/people/import/ImportScreen.h"
#include "common/Schema.h"
#include "controls/hotlabel/HotLabel.h"
#include "platform/FileDialogs.h"
#include "platform/Navigator.h"
#include "platform/PrintDialogs.h"
#include "platform/Prompt.h"
#include "platform/db/Connection.h"
#include "platform/db/FaultInjection.h"
#include "platform/grid/SpreadsheetGrid.h"
#include "platform/db/ConnectionString.h"
#include "ScreenTestInput.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using kivo::Prompt;
using kivo::PromptAnswer;

namespace {

// The files are shared with the tests of the import core, so a change to one of them can affect
// both programs.
QString fixture(const char *name)
{
    return QStringLiteral(KIVO_TEST_DATA_DIR "/import/") + QString::fromLatin1(name);
}

} // namespace

class TestImportScreen : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensFromTheMenuNameWithImportDisabled();
    void invalidRecordsAreListedAndBlockTheImport();
    void longErrorListFitsOnTheScreen();
    void headerLineAndAnsiLetters();
    void hintsOfTheCommands_data();
    void hintsOfTheCommands();
    void previewThenImportWritesEveryone();
    void progressBarRisesWhilePasswordsAreHashed();
    void emptyLineNumbersRowsInPreviewAndImport();
    void answeringNoOrCancellingChangesNothing();
    void fileChangedSincePreviewIsRefused();
    void failedImportWritesNothing();
    void printsThePreviewMasked();

private:
    // An empty path stands for a file dialog that the user cancelled.
    void preview(const QString &path);
    QString row(int r) const;
    int people();
    // Looks a widget up by its object name at any depth below the form. It returns null when the
    // name or the type does not fit, and most tests use the result without a check.
    template<typename T = QWidget>
    T *child(const char *name) { return m_form->findChild<T *>(QString::fromLatin1(name)); }

    QTemporaryDir m_tmp;
    QString m_db;
    // Made by init and deleted by cleanup, so no state of the screen passes from one test to the
    // next.
    ImportScreen *m_form = nullptr;
};

// The order matters: the database must exist before the state points to it, and the form is made
// last, when the state and the scripted dialogs are in place.
void TestImportScreen::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    QFile::remove(m_db);
    QFile(m_db).open(QIODevice::WriteOnly);
    {
        // The connection lives only inside this block, so the test holds none of its own when the
        // screen starts to work with the database.
        kivo::Connection c;
        c.openFile(m_db);
        kivo::schema::createWorkingDatabase(c, QString());
    }
    // The admin state is shared by the whole program. It is reset first, since a reset after the
    // assignments below would undo them.
    resetAdminState();
    adminState().dataConnectionString = kivo::connectionStringFor(m_db);
    adminState().archivesFolder = m_tmp.path();
    adminState().institution = QStringLiteral("Hillside College");
    adminState().personCount = 0;
    // Without scripting, a message box would wait for a user and the test would hang. The lists of
    // shown boxes are cleared because they outlive a single test.
    Prompt::setScripted(true);
    Prompt::clearShown();
    kivo::FileDialogs::setScripted(true);
    kivo::FileDialogs::clear();
    kivo::PrintDialogs::setScripted(true);
    kivo::PrintDialogs::clear();
    m_form = new ImportScreen;
}

// The armed fault is cleared here too, so that it cannot strike in the next test when this one
// ended early.
void TestImportScreen::cleanup()
{
    delete m_form;
    m_form = nullptr;
    kivo::faults::clear();
}

// The file name must be queued before the click, because the click opens the file dialog and uses
// it at once.
void TestImportScreen::preview(const QString &path)
{
    kivo::FileDialogs::setNextFileName(path);
    m_form->HotLabel2_Click();
}

// Joins the seven columns with bars: surname, forename, sex, date of birth, ID, password and
// group. Rows and columns count from 1, and an empty row reads as six bars.
QString TestImportScreen::row(int r) const
{
    auto *grid = m_form->findChild<kivo::SpreadsheetGrid *>(QStringLiteral("vaSpread1"));
    QStringList cells;
    for (int c = 1; c <= 7; ++c)
        cells << grid->cellText(r, c);
    return cells.join(u'|');
}

// Counts over a connection of its own, so it sees only rows that the screen has committed.
int TestImportScreen::people()
{
    kivo::Connection c;
    c.openFile(m_db);
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt();
}

// Opens a second screen by its menu name, apart from m_form, to check that the name leads to the
// right class. The later part uses m_form to check what the file dialog is asked for.
void TestImportScreen::opensFromTheMenuNameWithImportDisabled()
{
    registerAdminScreens();
    kivo::Navigator::instance().setShowFullScreen(false);
    Navigation::show(QStringLiteral("Form41"));
    QCoreApplication::processEvents();
    // The cast gives null if another screen, or none, was opened.
    auto *shown = qobject_cast<ImportScreen *>(Navigation::current());
    QVERIFY(shown);
    QCOMPARE(shown->windowTitle(), QStringLiteral("Import a fixed format comma-seperated file into Trell"));
    QVERIFY(!shown->findChild<HotLabel *>(QStringLiteral("HotLabel3"))->isEnabled());
    QVERIFY(shown->findChild<QProgressBar *>(QStringLiteral("ProgressBar1"))->isHidden());
    Navigation::closeAll();
    // Objects handed to deleteLater are destroyed when this event reaches them. Sending it now
    // clears them away before the test goes on with m_form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QList<kivo::FileDialogRequest> none = kivo::FileDialogs::requests();
    QVERIFY(none.isEmpty());
    preview(QString()); // cancelled
    // value(0) gives an empty request if none was made, so the comparisons below fail instead of
    // reading past the end of the list.
    const kivo::FileDialogRequest asked = kivo::FileDialogs::requests().value(0);
    QCOMPARE(asked.caption, QStringLiteral("TXT Comma-seperated files"));
    // This is the archives folder that init put into the admin state.
    QCOMPARE(asked.directory, m_tmp.path());
    QCOMPARE(asked.filter, QStringLiteral("Text comma-separated (.txt) (*.txt);;Comma Separated (.csv) (*.csv)"));
}

// One good record among three bad ones is still shown in the grid, but the import stays disabled:
// a file is imported whole or not at all.
void TestImportScreen::invalidRecordsAreListedAndBlockTheImport()
{
    preview(fixture("broken.txt"));
    QCOMPARE(Prompt::shown().size(), 1);
    const kivo::PromptRecord box = Prompt::shown().at(0);
    QCOMPARE(box.title, QStringLiteral("Import a fixed format comma-seperated file into Trell"));
    QCOMPARE(box.icon, kivo::PromptIcon::Warning);
    QCOMPARE(box.text, QStringLiteral("3 record(s) could not be imported because of invalid data.\n\n"
                                      "Erroneous records are:\n\n"
                                      "Record 3 has an invalid or missing date of birth.\n"
                                      "Record 4 has an invalid or missing gender indicator.\n"
                                      "Record 5 has an incorrect number of fields.\n"));
    // In the preview the grid row is the line number in the file, so the empty first line leaves
    // row 1 empty and the numbers in the messages match the rows.
    QCOMPARE(row(1), QStringLiteral("||||||"));
    QCOMPARE(row(2), QStringLiteral("Smith|John|M|01/03/85|(will be created)||"));
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());
    QCOMPARE(child<QLineEdit>("Text1")->text(), fixture("broken.txt"));

    // A file that is no text is refused as a whole.
    Prompt::clearShown();
    preview(fixture("nul.txt"));
    QCOMPARE(Prompt::shown().value(0).text, QStringLiteral("The file is not a text file."));
    // Row 2 held John Smith from the file before; a refused file must clear the grid.
    QCOMPARE(row(2), QStringLiteral("||||||"));
    QCOMPARE(people(), 0);
}

// The file has 30,000 lines of 25 bytes, 750,000 in all. That is below the size limit, so it is
// refused for its records and not for its size, and the box gets the longest list.
void TestImportScreen::longErrorListFitsOnTheScreen()
{
    const QString path = m_tmp.filePath(QStringLiteral("wrong.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 30000; ++i)
        f.write("Smith,John,X,1/3/1985,,\r\n");
    f.close();

    // The real box, as the administrator sees it: it fits the screen, its OK button on it.
    Prompt::setScripted(false);
    QRect box, ok, screen;
    QString text;
    // preview does not return while the real box is open, so the measuring has to be queued first.
    // The timer then fires inside the event loop of the box.
    QTimer::singleShot(0, this, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no message box is open, the rectangles stay empty and the check after the preview
        // fails.
        if (!shown)
            return;
        // The frame geometry includes the title bar and borders, which must fit on the screen as
        // well.
        box = shown->frameGeometry();
        QAbstractButton *button = shown->button(QMessageBox::Ok);
        ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        screen = shown->screen()->availableGeometry();
        text = shown->text();
        // Closes the box; without this the preview below would never return.
        shown->accept();
    });
    preview(path);
    // Set back before the first check, because a failing check leaves the function at once.
    Prompt::setScripted(true);
    QVERIFY(!box.isEmpty());
    QVERIFY2(screen.contains(box), qPrintable(QStringLiteral("box %1 px high").arg(box.height())));
    QVERIFY(screen.contains(ok));
    QVERIFY(text.startsWith(QStringLiteral("30000 record(s) could not be imported")));
    QVERIFY(text.endsWith(QStringLiteral("Record 20 has an invalid or missing gender indicator.\n"
                                         "... and 29980 more erroneous record(s).\n")));
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());
}

// A header line is treated as an ordinary record and fails on its sex field, yet the record after
// it is still previewed. The second file must then replace all of the first: its row 2 is empty
// where John Smith stood.
void TestImportScreen::headerLineAndAnsiLetters()
{
    preview(fixture("header.txt"));
    QCOMPARE(Prompt::shown().value(0).text,
             QStringLiteral("1 record(s) could not be imported because of invalid data.\n\nErroneous records are:\n\n"
                            "Record 1 has an invalid or missing gender indicator.\n"));
    QCOMPARE(row(2), QStringLiteral("Smith|John|M|01/03/85|(will be created)||"));
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());

    Prompt::clearShown();
    preview(fixture("cp1252.txt"));
    QVERIFY(Prompt::shown().isEmpty());
    QCOMPARE(row(1), QStringLiteral("Müller|Jürgen|M|01/03/85|(will be created)||Gruppe €"));
    QCOMPARE(row(2), QStringLiteral("||||||"));
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
}

// One row for each of the four commands, with the exact text that has to appear in the hint line.
void TestImportScreen::hintsOfTheCommands_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("hint");
    QTest::newRow("Menu") << "HotLabel1" << "Return to Main Menu";
    QTest::newRow("Preview file") << "HotLabel2"
                                  << "Preview allows you to do a dry run and see whether the import file is exactly in "
                                     "the right format to import. If not, importing the file may place the wrong data "
                                     "into the database fields.";
    QTest::newRow("Print out") << "HotLabel4"
                               << "Print out the contents of the spreadsheet previewing the information you would like "
                                  "to import.";
    QTest::newRow("Import all") << "HotLabel3"
                                << "If you have previewed an import file and wish to proceed and import the "
                                   "individuals' details please select 'Import individuals'";
}

void TestImportScreen::hintsOfTheCommands()
{
    QFETCH(QString, control);
    QFETCH(QString, hint);
    auto *h = m_form->findChild<HotLabel *>(control);
    QVERIFY(h);
    // The import command is disabled until a file has been previewed; enabling it here lets all
    // four rows go the same way.
    h->setEnabled(true);
    m_form->show();
    // The pointer can only enter a label whose window is really on the display.
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
    ScreenTestInput::hoverCaption(h); // the real pointer onto the caption
    QCOMPARE(m_form->hintLine()->text(), hint);
}

// Follows a faultless file from preview to database. A password shows as eight asterisks whatever
// its length, and an empty group stays empty in the preview and becomes "Universal" once the
// person is imported.
void TestImportScreen::previewThenImportWritesEveryone()
{
    preview(fixture("valid.txt"));
    QVERIFY(Prompt::shown().isEmpty());
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
    QCOMPARE(row(1), QStringLiteral("O'Neill|D'Arcy|M|01/03/85|(will be created)|********|St. Mary's"));
    QCOMPARE(row(2), QStringLiteral("Robert'); DROP TABLE People;--|Bob|F|02/03/85|(will be created)||"));
    QCOMPARE(row(3), QStringLiteral("Carter-Jones|Amy Jo|F|12/05/90|(will be created)||Year 7"));

    // The answer is queued first because the click asks its question and finishes the import
    // before it returns.
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel3_Click();
    const QList<kivo::PromptRecord> boxes = Prompt::shown();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).title, QStringLiteral("Confirm all details accurate and complete"));
    QCOMPARE(boxes.at(0).text, QStringLiteral("Are you sure that all these details are accurate?"));
    QCOMPARE(boxes.at(1).text, QStringLiteral("3 individual(s) have been imported."));

    kivo::Connection c;
    c.openFile(m_db);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 3);
    // Bob is the only one with this forename, so his code can be fetched from the database and
    // compared with the one the grid now shows in place of "(will be created)".
    const QString code = c.scalar(QStringLiteral("SELECT StudentCode FROM People WHERE Forename = 'Bob'")).toString();
    QCOMPARE(row(2), QStringLiteral("Robert'); DROP TABLE People;--|Bob|F|02/03/85|%1||Universal").arg(code));
    // init set the count to 0, so the 3 comes from the import.
    QCOMPARE(adminState().personCount, std::optional<int>(3));
    // Importing the same file again needs a new preview.
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());
    QVERIFY(child<QProgressBar>("ProgressBar1")->isHidden());
    QVERIFY(child<HotLabel>("HotLabel1")->isEnabled());
}

// Each of the 200 lines has a password, so that hashing takes long enough for the timer to take
// samples while it runs.
void TestImportScreen::progressBarRisesWhilePasswordsAreHashed()
{
    const QString path = m_tmp.filePath(QStringLiteral("passwords.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < 200; ++i)
        f.write(QStringLiteral("Smith%1,Jo,F,1/3/1985,secret%1,Year 9\r\n").arg(i).toUtf8());
    f.close();
    preview(path);
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());

    // What the screen shows while the import runs, sampled by a timer: it fires only while the
    // screen keeps handling its events.
    auto *bar = child<QProgressBar>("ProgressBar1");
    QList<int> seen;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        // Samples are taken only while the bar can be seen. A widget in a window that is not shown
        // never counts as visible, hence the show() below.
        if (bar->isVisible())
            seen << bar->value();
    });
    m_form->show();
    sampler.start(5);
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel3_Click();
    sampler.stop();

    QCOMPARE(Prompt::shown().value(1).text, QStringLiteral("200 individual(s) have been imported."));
    QCOMPARE(bar->maximum(), 400); // 200 hashes, then 200 rows
    QVERIFY2(seen.size() >= 3, qPrintable(QStringLiteral("%1 samples").arg(seen.size())));
    // Equal neighbours are allowed, since several samples may fall between two steps; only a
    // falling value is an error.
    QVERIFY2(std::is_sorted(seen.begin(), seen.end()), "the bar went back");
    // Values from 1 to 199 can only occur during the hashing. 0 may be the start, and from 200 on
    // the rows are being written. Two such samples show that the screen kept handling events
    // meanwhile.
    const int between = int(std::count_if(seen.begin(), seen.end(), [](int v) { return v > 0 && v < 200; }));
    QVERIFY2(between >= 2, "the bar did not move during the hashing");
    QVERIFY(bar->isHidden());
    QCOMPARE(people(), 200);
}

void TestImportScreen::emptyLineNumbersRowsInPreviewAndImport()
{
    const QString path = m_tmp.filePath(QStringLiteral("gap.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("\r\nSmith,John,M,1/3/1985,,\r\n");
    f.close();
    preview(path);
    QCOMPARE(row(2).section(u'|', 0, 1), QStringLiteral("Smith|John"));
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel3_Click();
    QCOMPARE(row(1).section(u'|', 0, 1), QStringLiteral("Smith|John"));
    QCOMPARE(row(2), QStringLiteral("||||||"));
    QCOMPARE(people(), 1);
}

// Neither answering No nor cancelling a new file dialog may spoil the preview; the user can still
// import it afterwards.
void TestImportScreen::answeringNoOrCancellingChangesNothing()
{
    preview(fixture("valid.txt"));
    Prompt::queueAnswer(PromptAnswer::No);
    m_form->HotLabel3_Click();
    QCOMPARE(people(), 0);
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());

    preview(QString()); // a cancelled dialog keeps the file, the grid and the command
    QCOMPARE(child<QLineEdit>("Text1")->text(), fixture("valid.txt"));
    QCOMPARE(row(1).section(u'|', 0, 0), QStringLiteral("O'Neill"));
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
}

// The import must write what the user has seen and confirmed, so a file altered after its preview
// is refused and has to be previewed again.
void TestImportScreen::fileChangedSincePreviewIsRefused()
{
    const QString path = m_tmp.filePath(QStringLiteral("changing.txt"));
    // Works on a copy, because the shared test file must stay as it is.
    QVERIFY(QFile::copy(fixture("valid.txt"), path));
    preview(path);
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write("Smith,Anne,M,xx,,\r\n");
    f.close();
    Prompt::clearShown();
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel3_Click();
    // Box 0 is the question whether the details are accurate; the refusal comes after the Yes, as
    // box 1.
    QCOMPARE(Prompt::shown().value(1).text,
             QStringLiteral("The file has changed since it was previewed. Please preview it again."));
    QCOMPARE(people(), 0);
    QVERIFY(!child<HotLabel>("HotLabel3")->isEnabled());
}

void TestImportScreen::failedImportWritesNothing()
{
    preview(fixture("valid.txt"));
    // The third person's People row fails (two people of seven rows and one new group before it).
    kivo::faults::failDataStatement(8 + 7 + 1);
    Prompt::queueAnswer(PromptAnswer::Yes);
    m_form->HotLabel3_Click();
    const kivo::PromptRecord box = Prompt::shown().value(1);
    // Only the start is compared, as the rest of the message is the text of the database error.
    QVERIFY2(box.text.startsWith(QStringLiteral("The import failed and nothing was imported: ")), qPrintable(box.text));
    QCOMPARE(box.icon, kivo::PromptIcon::Critical);
    QCOMPARE(people(), 0);
    kivo::Connection c;
    c.openFile(m_db);
    // The one group is "Universal" from init; the groups of the file were rolled back together
    // with the people.
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups")).toInt(), 1);
    QCOMPARE(row(1).section(u'|', 4, 4), QStringLiteral("(will be created)"));
    // The preview is still valid after a failure, so the user may try again at once. After a
    // successful import or a changed file the command is disabled instead.
    QVERIFY(child<HotLabel>("HotLabel3")->isEnabled());
}

// Prints to a PDF and reads its text back, to show that the printed page hides the passwords just
// as the grid does.
void TestImportScreen::printsThePreviewMasked()
{
    preview(fixture("valid.txt"));
    const QString pdf = m_tmp.filePath(QStringLiteral("preview.pdf"));
    kivo::PrintDialogs::printToPdfNext(pdf);
    m_form->HotLabel4_Click();
    const kivo::PromptRecord box = Prompt::shown().value(0);
    QCOMPARE(box.title, QStringLiteral("Printed"));
    QCOMPARE(box.text, QStringLiteral("A spreadsheet showing personal details of all individuals to import has been "
                                      "sent to your printer"));
    QProcess p;
    // The test needs the pdftotext program on the search path; if it cannot be started, the wait
    // below returns false and the test fails.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // -layout fills the space between the columns with blanks. simplified() turns each run of them
    // into one, so a grid row can be found as a plain line of text.
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Hillside College")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("KIVO Vavu - preview of imported names")));
    QVERIFY(text.contains(QStringLiteral("O'Neill D'Arcy M 01/03/85 (will be created) ******** St. Mary's")));
    // "it's" is the password of O'Neill in this file; only its asterisks may be printed.
    QVERIFY(!text.contains(QStringLiteral("it's")));

    // A cancelled printer dialog ends without a box.
    Prompt::clearShown();
    kivo::PrintDialogs::cancelNext();
    m_form->HotLabel4_Click();
    QVERIFY(Prompt::shown().isEmpty());
}

// Creates a full QApplication, which the widgets need, so these tests have to run with a display
// platform.
QTEST_MAIN(TestImportScreen)
#include "tst_importscreen.moc"
