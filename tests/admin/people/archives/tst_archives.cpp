// Archiving screen: save, load, clear, view and finish viewing, as the administrator uses them.
#include "AdminFixture.h"
#include "platform/ProgramName.h"
#include "platform/db/ConnectionString.h"

#include "admin/people/archives/ArchiveStore.h"
#include "OldDatabase.h"
#include "common/Password.h"
#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <QSysInfo>

#include <sys/wait.h>
#include <unistd.h>

using kivo::PromptAnswer;
using kivo::PromptIcon;
using kivo::archives::FailPoint;

namespace {

// Load and Clear ask the same question and differ only in the title of the box; %1 is the number
// of people in the working database.
const char kLoadQuestion[] =
    "Current database contains %1 individuals.\n"
    "It is strongly advised that you archive (save) your current database before proceeding.\n"
    "Please only choose 'Yes' if you have recently archived the current database (or, if you have not recently "
    "archived the current database but are still happy to lose the current database).\n"
    "Select 'No' if in doubt or wish to cancel this task.";

// Used to show that a file was left untouched to the last byte. A file that cannot be opened gives
// an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens the file through a connection of its own, so the result does not depend on the database
// the program is using at the moment.
QVariant scalarOf(const QString &path, const QString &sql)
{
    kivo::Connection c;
    c.openFile(path);
    return c.scalar(sql);
}

int people(const QString &path)
{
    return scalarOf(path, "SELECT count(*) FROM People").toInt();
}


// A label that the current screen does not have counts as disabled, so a negative result alone
// does not prove that the label is there. Label names repeat from screen to screen: HotLabel4 is
// Load on the archiving screen and something else on the menu.
bool enabled(const char *name)
{
    HotLabel *h = AdminFixture::screenChild<HotLabel>(name);
    return h && h->isEnabled();
}

// The replacement text can be mistaken neither for a number nor for an empty label.
QString shownCount()
{
    QLabel *l = AdminFixture::screenChild<QLabel>("lblCount");
    return l ? l->text() : QStringLiteral("<none>");
}

// The boxes shown since the last call, as "kind|title|text".
QStringList takeBoxes()
{
    QStringList out;
    // The program's own title (no title given) reads as an empty one.
    for (const kivo::PromptRecord &r : kivo::Prompt::shown())
        out << r.kind + "|" + (r.title == kivo::programTitle() ? QString() : r.title) + "|" + r.text;
    // Clearing here limits the next call to new boxes. A test that also needs the icon reads
    // Prompt::shown() itself and then has to clear the list on its own.
    kivo::Prompt::clearShown();
    return out;
}

QString question(const QString &title, int count)
{
    return "message|" + title + "|" + QString::fromLatin1(kLoadQuestion).arg(count);
}

const QString kPasswordBox = "password|Security check|Please enter your password";

} // namespace

// The tests drive the archiving screen by its labels, with the answers, passwords and file names
// queued before each click, and then check the boxes shown, the files on disk and adminState().
// Dialog script, clock and fail point are shared by the whole process, so init() sets them afresh,
// while open() builds the program and its databases for the test.
class ArchivesTest : public QObject
{
    Q_OBJECT

private:
    // Made anew by open(), or by the test itself where files must exist before the start;
    // cleanup() ends it.
    std::unique_ptr<AdminFixture> f;
    // Both paths are set by open(): the folder that archives are saved in, and the empty database
    // that Clear takes its contents from.
    QString archives, templ;

    // The program started on a working database of `persons` persons and the archiving screen open.
    bool open(int persons)
    {
        f = std::make_unique<AdminFixture>();
        // The password is stored as a hash, and the tests type "Secret" where the program asks for
        // it.
        AdminFixture::makeDatabase(f->database, persons, kivo::hashPassword("Secret"), 0, "Our college");
        templ = f->dataFolder + "KIVORuzaEmptyDatabase.mdb";
        // The template has a password of its own, so clear() can tell whether the working database
        // kept its password or took over the template's.
        AdminFixture::makeDatabase(templ, 0, "template-default");
        if (!f->start())
            return false;
        // The start window's own one-second timer would run the start-up a second time under a
        // slow machine and bring the menu back over this screen; the road has been walked.
        f->startWindow.reset();
        archives = adminState().archivesFolder;
        // The file dialogs are only simulated, so the folder is made here for the files that the
        // tests put into it.
        QDir().mkpath(archives);
        AdminFixture::click("HotLabel8");
        // Boxes and file requests left over from the start are dropped, so each test sees only
        // what its own clicks cause.
        kivo::Prompt::clearShown();
        kivo::FileDialogs::clear();
        return Navigation::currentName() == "Form60";
    }

private slots:
    void init()
    {
        // In scripted mode the file names come from setNextFileName() and the requests are
        // recorded, so no real file dialog holds up the test.
        kivo::FileDialogs::setScripted(true);
        kivo::FileDialogs::clear();
        // The fail point outlives a single test: save() sets NoWriteAccess, which must not reach
        // the tests after it.
        kivo::archives::failAt(FailPoint::None);
        // Fixes the stamps in the expected file names: 5 March 2026, 21:07:30 gives 050326_2107
        // for an offered archive and 050326_210730 for a safety copy.
        kivo::Clock::setFixed(QDateTime(QDate(2026, 3, 5), QTime(21, 7, 30)));
    }
    void cleanup()
    {
        // The program is ended first, so that it runs on the fixed clock up to its end.
        f.reset();
        kivo::Clock::reset();
    }

    void save()
    {
        QVERIFY(open(3));
        QCOMPARE(shownCount(), "3");
        const QString offered = archives + "/KivoRuzaArchive_050326_2107.mdb";

        kivo::FileDialogs::setNextFileName(""); // cancelled
        AdminFixture::click("HotLabel2");
        QCOMPARE(kivo::FileDialogs::requests().size(), 1);
        QCOMPARE(kivo::FileDialogs::requests().first().kind, "save");
        QCOMPARE(kivo::FileDialogs::requests().first().directory, offered);
        QCOMPARE(takeBoxes(), QStringList());
        // Hidden files are listed too, because the temporary copies have names that begin with a
        // dot and would otherwise go unnoticed after a cancelled save.
        QCOMPARE(QDir(archives).entryList(QDir::Files | QDir::Hidden), QStringList());

        kivo::FileDialogs::setNextFileName(offered);
        AdminFixture::click("HotLabel2");
        QCOMPARE(takeBoxes(), QStringList{"message||Your database has been archived as " + offered});
        QCOMPARE(people(offered), 3);

        // A name typed without ".mdb" names the same archive: it is replaced only after a Yes.
        const QString typed = archives + "/KivoRuzaArchive_050326_2107";
        // The archive is swapped for one with a single person, so the count shows what happened:
        // it stays 1 after the No and becomes 3 after the Yes.
        AdminFixture::makeDatabase(offered, 1, "x");
        const QString replaceBox = "message|Confirm Save As|" + offered + " already exists.\nDo you want to replace it?";
        kivo::Prompt::queueAnswer(PromptAnswer::No);
        kivo::FileDialogs::setNextFileName(typed);
        AdminFixture::click("HotLabel2");
        QCOMPARE(takeBoxes(), QStringList{replaceBox});
        QCOMPARE(people(offered), 1);
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::FileDialogs::setNextFileName(typed);
        AdminFixture::click("HotLabel2");
        QCOMPARE(takeBoxes(), QStringList({replaceBox, "message||Your database has been archived as " + offered}));
        QCOMPARE(people(offered), 3);

        // Simulates a folder without write access, so the test needs no change of permissions and
        // gives the same result for a user whom permissions do not stop.
        kivo::archives::failAt(FailPoint::NoWriteAccess);
        kivo::FileDialogs::setNextFileName(archives + "/other");
        AdminFixture::click("HotLabel2");
        const QList<kivo::PromptRecord> shown = kivo::Prompt::shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().title, "Cannot save archive file");
        QCOMPARE(shown.first().icon, PromptIcon::Critical);
        QCOMPARE(shown.first().text, "Cannot save the archive as the folder shown below seems to be Read-Only under "
                                     "your User Account.\n\n" + archives);
        QVERIFY(!QFileInfo::exists(archives + "/other.mdb"));
        kivo::Prompt::clearShown();

        // The working database is never the target of a save.
        kivo::FileDialogs::setNextFileName(f->database);
        const QByteArray before = bytesOf(f->database);
        AdminFixture::click("HotLabel2");
        QCOMPARE(kivo::Prompt::shown().size(), 1);
        QCOMPARE(kivo::Prompt::shown().first().title, "Cannot save archive file");
        QCOMPARE(bytesOf(f->database), before);
    }

    void load()
    {
        QVERIFY(open(3));
        const QString five = archives + "/five.mdb";
        AdminFixture::makeDatabase(five, 5, kivo::hashPassword("Other"), 0, "Their college");
        const QByteArray before = bytesOf(f->database);

        // Wrong password (letter case counts): nothing happens and nothing is said.
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        // The file name below is queued although it must not be used: the empty list of requests
        // then proves that the wrong password ended the task before the file dialog.
        kivo::Prompt::queueInput(QString("secret"));
        kivo::FileDialogs::setNextFileName(five);
        AdminFixture::click("HotLabel4");
        QCOMPARE(takeBoxes(), QStringList({question("Load an archived database - CAUTION!", 3), kPasswordBox}));
        QCOMPARE(kivo::FileDialogs::requests().size(), 0);
        QCOMPARE(bytesOf(f->database), before);
        // Takes away the file name that was not used, so it cannot serve a later step.
        kivo::FileDialogs::clear();

        // No to the question: no password asked.
        kivo::Prompt::queueAnswer(PromptAnswer::No);
        AdminFixture::click("HotLabel4");
        QCOMPARE(takeBoxes(), QStringList{question("Load an archived database - CAUTION!", 3)});

        // A file that is no database is refused before anything is replaced.
        QFile text(archives + "/notes.mdb");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(1024, 'x'));
        text.close();
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::Prompt::queueInput(QString("Secret"));
        kivo::FileDialogs::setNextFileName(text.fileName());
        AdminFixture::click("HotLabel4");
        // Only the last box is compared, as the question and the password box come before it
        // again.
        QCOMPARE(takeBoxes().last(), "message|Load an archived database|The database could not be loaded. The file is "
                                     "not a KIVO Vavu database.\n\nThe working database has not been changed.");
        QCOMPARE(bytesOf(f->database), before);

        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::Prompt::queueInput(QString("Secret"));
        kivo::FileDialogs::setNextFileName(five);
        AdminFixture::click("HotLabel4");
        QCOMPARE(kivo::FileDialogs::requests().last().kind, "open");
        QCOMPARE(kivo::FileDialogs::requests().last().directory, archives);
        // The safety copy's name goes down to the second, unlike the archive name offered by Save,
        // which stops at the minute.
        const QString kept = archives + "/KivoRuzaSafetyCopy_050326_210730.mdb";
        QCOMPARE(takeBoxes(), QStringList({question("Load an archived database - CAUTION!", 3), kPasswordBox,
                                           "message||The database: \n" + five
                                               + "\n has now been loaded and becomes the working database.\n\nThe "
                                                 "database as it was before has been kept as " + kept + "."}));
        QCOMPARE(people(f->database), 5);
        // The three people who were replaced are in the safety copy, while the working database
        // now holds the five from the archive.
        QCOMPARE(people(kept), 3);
        QCOMPARE(shownCount(), "5");
        // The loaded database's own settings are in force.
        QCOMPARE(adminState().institution, "Their college");
        // From here on the loaded database's password applies, not the "Secret" that allowed the
        // load.
        QVERIFY(kivo::verifyPassword("Other", adminState().adminPassword));
    }

    void loadWithNobodyRegisteredAsksNothing()
    {
        // With nobody registered there is nothing to lose, so Load goes straight to the file
        // dialog; for the same reason Save and Clear are disabled until people have been loaded.
        QVERIFY(open(0));
        QCOMPARE(shownCount(), "0");
        QVERIFY(!enabled("HotLabel2"));
        QVERIFY(!enabled("HotLabel5"));
        const QString old = archives + "/old.mdb";
        makeOldDatabase(old, 2);
        kivo::FileDialogs::setNextFileName(old);
        AdminFixture::click("HotLabel4");
        const QStringList boxes = takeBoxes();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().startsWith("message||The database: \n" + old), qPrintable(boxes.first()));
        // The new working database has been brought to the current version; the archive has not.
        QCOMPARE(scalarOf(f->database, "SELECT group_concat(GroupName || Dob_as_pw) FROM People").toString(),
                 "Universal1,Universal1");
        // The archive still has no KIVO_Groups table, so the upgrade was made in the working
        // database and not in the file it was loaded from.
        QVERIFY(!scalarOf(old, "SELECT count(*) FROM sqlite_master WHERE name = 'KIVO_Groups'").toBool());
        QCOMPARE(shownCount(), "2");
        QVERIFY(enabled("HotLabel2"));
        QVERIFY(enabled("HotLabel5"));
    }

    void clear()
    {
        QVERIFY(open(3));
        // Read before the clearing, to be compared with the row that is there afterwards.
        const QString hash = scalarOf(f->database, "SELECT Admin_Password FROM Customer_Details").toString();
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        // The trailing blank makes the password wrong. Clear reports this in a box, whereas Load
        // ends in silence.
        kivo::Prompt::queueInput(QString("Secret "));
        AdminFixture::click("HotLabel5");
        QCOMPARE(takeBoxes(), QStringList({question("Clear current database and start afresh - CAUTION!", 3),
                                           kPasswordBox, "message|Incorrect password|Password not accepted"}));
        QCOMPARE(people(f->database), 3);

        // Without the empty database nothing is cleared.
        QVERIFY(QFile::rename(templ, templ + ".away"));
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::Prompt::queueInput(QString("Secret"));
        AdminFixture::click("HotLabel5");
        QCOMPARE(takeBoxes().last(), "message|Clear current database|The database could not be cleared. The empty "
                                     "database " + templ + " cannot be used. The file does not exist.\n\nThe working "
                                     "database has not been changed.");
        QCOMPARE(people(f->database), 3);
        // Must be put back, since the successful clearing below takes the empty database from this
        // path.
        QVERIFY(QFile::rename(templ + ".away", templ));

        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::Prompt::queueInput(QString("Secret"));
        AdminFixture::click("HotLabel5");
        const QString kept = archives + "/KivoRuzaSafetyCopy_050326_210730.mdb";
        QCOMPARE(takeBoxes().last(), "message||The database has now been cleared of all individuals and their "
                                     "data.\n\nThe database as it was before has been kept as " + kept + ".");
        QCOMPARE(people(f->database), 0);
        QCOMPARE(people(kept), 3);
        // Clearing removes the people but keeps the product row: institution and password hash are
        // those from before and not the template's "template-default".
        QCOMPARE(scalarOf(f->database, "SELECT Institution || '|' || Admin_Password FROM Customer_Details").toString(),
                 "Our college|" + hash);
        QCOMPARE(shownCount(), "0");
        QVERIFY(!enabled("HotLabel2"));
        QVERIFY(!enabled("HotLabel5"));
        QVERIFY(enabled("HotLabel4"));
    }

    void viewOldArchive()
    {
        QVERIFY(open(3));
        const QString working = adminState().dataConnectionString;
        const QString old = archives + "/old.mdb";
        makeOldDatabase(old, 1);
        const QByteArray oldBytes = bytesOf(old);
        const QString ask = "message|Older archive type|This archive seems to be pre-version 5.1 KIVO Vavu database. "
                            "Do you wish to upgrade it to version 5.1 ?";

        // No and Cancel are treated alike: viewing does not begin, the connection stays on the
        // working database and the archive keeps its bytes.
        for (PromptAnswer answer : {PromptAnswer::No, PromptAnswer::Cancel}) {
            kivo::Prompt::queueAnswer(answer);
            kivo::FileDialogs::setNextFileName(old);
            AdminFixture::click("HotLabel3");
            QCOMPARE(takeBoxes(), QStringList{ask});
            QCOMPARE(adminState().dataConnectionString, working);
            QVERIFY(!adminState().viewing);
            QVERIFY(!enabled("HotLabel6"));
            QCOMPARE(bytesOf(old), oldBytes);
        }

        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        kivo::FileDialogs::setNextFileName(old);
        AdminFixture::click("HotLabel3");
        QCOMPARE(takeBoxes(), QStringList({ask, "message||OK, upgrading to V5.1",
                                           "message||The database " + old
                                               + " is now held in Viewing Mode (note that you cannot edit it)."}));
        QVERIFY(adminState().viewing);
        QVERIFY(enabled("HotLabel6"));
        // The program now works through a read-only connection string for the archive; the upgrade
        // had to write to the file before that.
        QCOMPARE(adminState().dataConnectionString, kivo::readOnlyConnectionStringFor(old));
        // Viewing upgrades the archive file itself, which is why it asks first; Load leaves the
        // archive in its old form.
        QCOMPARE(scalarOf(old, "SELECT GroupName FROM KIVO_Groups").toString(), "Universal");

        // The main menu is restricted; Archiving stays, and the screen then counts the archive.
        AdminFixture::click("HotLabel1");
        QCOMPARE(Navigation::currentName(), "frmMenu");
        // The menu tells the user about the viewing mode and disables entries, but Archiving stays
        // enabled because the way back leads through it.
        QCOMPARE(AdminFixture::screenChild<QLabel>("lblViewingMode")->text(), "Database for Viewing only");
        QVERIFY(!enabled("HotLabel14"));
        QVERIFY(!enabled("HotLabel4"));
        QVERIFY(enabled("HotLabel8"));
        AdminFixture::click("HotLabel8");
        // One person is in the archive and three are in the working database, so the 1 shows which
        // of them is being counted.
        QCOMPARE(shownCount(), "1");
        QVERIFY(enabled("HotLabel6"));

        kivo::Prompt::clearShown();
        AdminFixture::click("HotLabel6");
        QCOMPARE(takeBoxes(), QStringList{"message||The current database (KIVORuzaData.mdb) has now been restored and "
                                          "you are able to use KIVO Vavu as normal."});
        QVERIFY(!adminState().viewing);
        QVERIFY(!enabled("HotLabel6"));
        // The very same connection string as before the viewing is in force again, so the working
        // database can be written once more.
        QCOMPARE(adminState().dataConnectionString, working);
        AdminFixture::click("HotLabel1");
        QCOMPARE(AdminFixture::screenChild<QLabel>("lblViewingMode")->text(), QString());
        QVERIFY(enabled("HotLabel14"));
    }

    void startRemovesCopiesLeftByAnInterruptedLoad()
    {
        // Does not use open(), because the leftover files have to be in place before the program
        // starts.
        f = std::make_unique<AdminFixture>();
        AdminFixture::makeDatabase(f->database, 1, kivo::hashPassword("Secret"));
        // A process of this computer that has ended, as a killed Load or Save leaves its copies.
        const pid_t ended = ::fork();
        if (ended == 0)
            ::_exit(0);
        ::waitpid(ended, nullptr, 0);
        QString host = QSysInfo::machineHostName();
        // The host name is part of the file names, with everything but letters, digits and hyphens
        // turned into a hyphen: "lab_1.local" becomes "lab-1-local".
        host.replace(QRegularExpression("[^A-Za-z0-9-]"), "-");
        // The first arg() fills %1, the lowest marker, and leaves %2 for the calls below. With
        // process 1234 and host "lab" the result is ".KIVORuzaData.mdb.lab.1234.deadbeef.tmp".
        const QString stem = QStringLiteral(".%2.%1.deadbeef.tmp").arg(ended);
        const QString inData = f->dataFolder + stem.arg("KIVORuzaData.mdb." + host);
        const QString archive = f->dataFolder + "archives/KivoRuzaArchive_050326_2107.mdb";
        const QString inArchives = f->dataFolder + "archives/" + stem.arg("KivoRuzaSafetyCopy_050326_210730.mdb." + host);
        QDir().mkpath(f->dataFolder + "archives");
        // Besides the two copies this makes a journal, which SQLite keeps next to a database under
        // the same name plus "-journal", and an ordinary archive that has to survive.
        for (const QString &path : {inData, inData + "-journal", inArchives, archive}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(f->start());
        QCOMPARE(adminState().archivesFolder, f->dataFolder + "archives");
        QVERIFY(!QFileInfo::exists(inData));
        QVERIFY(!QFileInfo::exists(inData + "-journal"));
        QVERIFY(!QFileInfo::exists(inArchives));
        // The archive lies in the same folder as one of the leftovers, so the removal must go by
        // the form of the name and not empty the folder.
        QVERIFY(QFileInfo::exists(archive));
        QVERIFY(QFileInfo::exists(f->database));
    }

    void viewingNeverWritesTheArchive()
    {
        QVERIFY(open(3));
        const QString archive = archives + "/other.mdb";
        AdminFixture::makeDatabase(archive, 2, kivo::hashPassword("Other"), 0, "Their college");
        // Taken before the viewing begins and compared twice below, once while viewing and once
        // after it has ended.
        const QByteArray before = bytesOf(archive);
        kivo::FileDialogs::setNextFileName(archive);
        AdminFixture::click("HotLabel3");
        QVERIFY(adminState().viewing);
        kivo::Prompt::clearShown();

        // Whatever a screen tries, the archive's connections only read.
        kivo::Connection viewed;
        // Uses the string that the program hands to its screens, so the protection is tested at
        // the connection and not only through disabled labels.
        viewed.open(adminState().dataConnectionString);
        QCOMPARE(viewed.scalar("SELECT count(*) FROM People").toInt(), 2);
        try {
            viewed.execute("UPDATE Customer_Details SET Admin_Password = 'x'");
            // Reached only if the UPDATE did not throw, which means that the write went through.
            QFAIL("the archive was written");
        } catch (const kivo::DbError &e) {
            QCOMPARE(e.description(), "attempt to write a readonly database");
        }
        viewed.close();

        // The settings page is not offered, and opened all the same it offers no change.
        AdminFixture::click("HotLabel1");
        QVERIFY(!enabled("HotLabel6"));
        QVERIFY(enabled("HotLabel8"));
        // Opened by name, because the menu entry for the settings page is disabled while viewing.
        // On that page HotLabel2 changes the password and HotLabel4 switches the students' own
        // report printing.
        Navigation::show("Form2");
        AdminFixture::settle();
        QCOMPARE(Navigation::currentName(), "Form2");
        QVERIFY(!enabled("HotLabel2"));
        QVERIFY(!enabled("HotLabel4"));
        QCOMPARE(bytesOf(archive), before);

        // Finish viewing: the settings are the working database's again.
        adminState().adminPassword = "changed in memory";
        adminState().printOwnReport = true;
        Navigation::show("Form60");
        AdminFixture::settle();
        AdminFixture::click("HotLabel6");
        QVERIFY(kivo::verifyPassword("Secret", adminState().adminPassword));
        QVERIFY(!adminState().printOwnReport);
        QCOMPARE(bytesOf(archive), before);
    }

    void viewRefusesNonDatabase()
    {
        QVERIFY(open(3));
        const QString working = adminState().dataConnectionString;
        QFile text(archives + "/notes.mdb");
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Plain text is refused with a single box: the question about upgrading an older archive
        // is not asked, and viewing does not begin.
        text.write("not a database");
        text.close();
        kivo::FileDialogs::setNextFileName(text.fileName());
        AdminFixture::click("HotLabel3");
        QCOMPARE(takeBoxes(), QStringList{"message|View an archived database|The file chosen cannot be viewed. The "
                                          "file is not a KIVO Vavu database."});
        QCOMPARE(adminState().dataConnectionString, working);
        QVERIFY(!adminState().viewing);
    }

    void loadWhileViewingCountsAndReplacesTheWorkingDatabase()
    {
        QVERIFY(open(3));
        const QString empty = archives + "/empty.mdb";
        // An archive without people is viewed on purpose. If Load counted the viewed database it
        // would find 0 and ask nothing, but the question is expected with the working database's
        // 3.
        AdminFixture::makeDatabase(empty, 0);
        kivo::FileDialogs::setNextFileName(empty);
        AdminFixture::click("HotLabel3");
        QVERIFY(adminState().viewing);
        kivo::Prompt::clearShown();

        const QString two = archives + "/two.mdb";
        AdminFixture::makeDatabase(two, 2);
        kivo::Prompt::queueAnswer(PromptAnswer::Yes);
        // This is the working database's password, although another database is being viewed.
        kivo::Prompt::queueInput(QString("Secret"));
        kivo::FileDialogs::setNextFileName(two);
        AdminFixture::click("HotLabel4");
        QCOMPARE(takeBoxes().first(), question("Load an archived database - CAUTION!", 3));
        QCOMPARE(people(f->database), 2);
        QCOMPARE(people(empty), 0);
        // A Load also ends the viewing: the program is back on the ordinary connection to the
        // working database, which now holds the two people from the archive, and Finish viewing is
        // disabled.
        QVERIFY(!adminState().viewing);
        QVERIFY(!enabled("HotLabel6"));
        QCOMPARE(adminState().dataConnectionString, kivo::connectionStringFor(f->database));
        QCOMPARE(shownCount(), "2");
    }
};

QTEST_MAIN(ArchivesTest)
#include "tst_archives.moc"
