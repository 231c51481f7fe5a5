// Archive names, copies of database files and the replacement of the working database.
#include "admin/people/archives/ArchiveStore.h"
#include "OldDatabase.h"
#include "common/DbUi.h"
#include "common/Password.h"
#include "common/Schema.h"
#include "common/VersionUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultInjection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QRegularExpression>
#include <QSysInfo>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kivo::archives;

namespace {

// Exercises the archive functions on real SQLite databases built in temporary folders. A typical
// test builds a working database and an archive, records their bytes, runs a save, load or clear,
// and then checks three things: the rows that arrived, the bytes that had to stay the same, and
// the files left in the folders. Failures come from injected faults, from locks held by a second
// connection and from child processes that stop half-way. The fail point, the busy wait, the
// statement fault and the message box handler outlast a single call, so a test that changes one
// depends on it being reset, either by init() or by its own later lines.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 12));

// Gives the whole content, so that comparing two results proves a file unchanged down to the byte.
// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A version 5.1 database with `people` persons named by `tag`, and the product row.
void makeDatabase(const QString &path, int people, const QString &tag, const QString &password = "pw",
                  const QString &institution = "Inst")
{
    // Starting from a new empty file means a second call for the same path replaces the earlier
    // database instead of adding to it. snapshotReplacesWholeFilesOnly() relies on this when it
    // turns the working database from Smith to Jones.
    QFile::remove(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    kivo::Connection c;
    c.openFile(path);
    // The password goes in as given, without hashing: clearKeepsTheProductRow() reads the same
    // text back from Admin_Password, and loadHashesClearPasswordsOfOlderVersions() needs a clear
    // one to start from.
    kivo::schema::createWorkingDatabase(c, password);
    c.execute("UPDATE Customer_Details SET Institution = ?i, Xtra_Integer = 1", {{"i", institution}});
    // One transaction covers all the inserts, which spares SQLite a commit for each person. The
    // codes run from CODE0 upwards, and later tests pick out a person by them.
    kivo::Transaction t(c);
    for (int i = 0; i < people; ++i)
        c.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, ?s, 'Ann')",
                  {{"c", QStringLiteral("CODE%1").arg(i)}, {"s", tag}});
    t.commit();
}


// Returns the surnames in the order of insertion, one entry per person, so the size of the list is
// also the number of people. In an empty table group_concat gives NULL, which becomes an empty
// string, and SkipEmptyParts turns that into an empty list rather than a list with one empty name.
// A surname must not contain a comma, or it would count as two.
QStringList surnames(const QString &path)
{
    kivo::Connection c;
    c.openFile(path);
    return c.scalar("SELECT group_concat(Surname, ',') FROM (SELECT Surname FROM People ORDER BY rowid)")
        .toString()
        .split(',', Qt::SkipEmptyParts);
}

// Opens a connection of its own for a single query and drops it on return, so the value comes from
// the file as it is now and no connection of the test stays behind to block a later load.
QVariant scalarOf(const QString &path, const QString &sql)
{
    kivo::Connection c;
    c.openFile(path);
    return c.scalar(sql);
}

// Files left in a folder, temporary ones included.
QStringList filesIn(const QString &folder)
{
    // Hidden files must be listed because the temporary copies have names that begin with a dot.
    // Folders are left out, so a new archives folder does not disturb a comparison of the files
    // beside it. A folder that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one that has a partner ending in _data
// once per row. The tests build their files in a QTemporaryDir of their own, so none depends on
// files left by another. Two of them use fork(), kill() and waitpid() and therefore need a POSIX
// system.
class ArchiveStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row. A fail point armed by a
    // test that ended early would otherwise strike in the next one. Messages meant for a dialog
    // are collected in m_boxes, so nothing waits for a click and a test can check the text.
    void init()
    {
        failAt(FailPoint::None);
        kivo::DbUi ui;
        ui.okBox = [this](const QString &text) { m_boxes << text; };
        kivo::setDbUi(ui);
        m_boxes.clear();
    }

    void names_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("name");
        QTest::newRow("morning") << QDateTime(QDate(2026, 3, 5), QTime(9, 7)) << "KivoRuzaArchive_050326_0907.mdb";
        QTest::newRow("evening keeps its own hour")
            << QDateTime(QDate(2026, 3, 5), QTime(21, 7)) << "KivoRuzaArchive_050326_2107.mdb";
        QTest::newRow("half past midnight") << QDateTime(QDate(2026, 3, 5), QTime(0, 30)) << "KivoRuzaArchive_050326_0030.mdb";
        // The seconds are dropped, not rounded: 19:30:59 gives 1930 and not 1931. The date is
        // written day, month, year, so 14 December 2026 becomes 141226.
        QTest::newRow("December evening") << QDateTime(QDate(2026, 12, 14), QTime(19, 30, 59))
                                          << "KivoRuzaArchive_141226_1930.mdb";
    }
    void names()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(archiveFileName(when), name);
        // The length is fixed: 16 characters for "KivoRuzaArchive_", 6 for the date, 1 underscore,
        // 4 for the time and 4 for ".mdb" make 31. Days, months and hours below ten must keep
        // their leading zero for this to hold.
        QCOMPARE(archiveFileName(when).size(), 31);
    }

    void safetyCopyNamesNeverRepeat()
    {
        QTemporaryDir dir;
        const QString first = safetyCopyPath(dir.path(), kWhen);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("KivoRuzaSafetyCopy_050326_090712.mdb"));
        // The path function hands out a name without creating the file, so the file is made here.
        // With the first name taken, the same second has to give the name ending in _2.
        QFile(first).open(QIODevice::WriteOnly);
        QCOMPARE(QFileInfo(safetyCopyPath(dir.path(), kWhen)).fileName(), QStringLiteral("KivoRuzaSafetyCopy_050326_090712_2.mdb"));
    }

    void databaseCheck_data()
    {
        QTest::addColumn<QByteArray>("content"); // "" = a real database of this system
        QTest::addColumn<QString>("problem");
        // A null array asks for a real database, while the empty but non-null array of the "an
        // empty file" row is written out as a file of no bytes. isNull() tells the two apart where
        // isEmpty() would not.
        QTest::newRow("a database") << QByteArray() << QString();
        QTest::newRow("a text file named .mdb") << QByteArray(1024, 'x') << "The file is not a KIVO Vavu database.";
        QTest::newRow("an empty file") << QByteArray("") << "The file is not a KIVO Vavu database.";
        QTest::newRow("another database") << QByteArray("other") << "The file is not a KIVO Vavu database.";
        QTest::newRow("a cut-off database") << QByteArray("cut") << "The database is damaged.";
    }
    void databaseCheck()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.mdb");
        if (content.isNull()) {
            makeDatabase(path, 2, "Smith");
        } else if (content == "other") {
            // This is a valid SQLite file without the tables the check looks for, so the refusal
            // cannot come from the file format alone. The connection closes at the end of the
            // branch, before the check opens the file.
            kivo::Connection c;
            c.createFile(path);
            c.execute("CREATE TABLE Images (Name TEXT)");
        } else if (content == "cut") {
            // With 200 people, half of the file still begins with an intact SQLite header while
            // later pages are gone. That is why the expected answer is "damaged" and not "not a
            // database".
            makeDatabase(path, 200, "Smith");
            QByteArray bytes = bytesOf(path);
            bytes.truncate(bytes.size() / 2);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QCOMPARE(databaseProblem(path), problem);
        QCOMPARE(databaseProblem(dir.filePath("missing.mdb")), QStringLiteral("The file does not exist."));
    }

    void snapshotReplacesWholeFilesOnly()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString archive = dir.filePath("archives/a.mdb");
        makeDatabase(working, 3, "Smith");
        QDir().mkpath(dir.filePath("archives"));
        makeDatabase(archive, 1, "Earlier");

        snapshot(working, archive); // replaces the earlier archive
        QCOMPARE(surnames(archive), QStringList({"Smith", "Smith", "Smith"}));
        QCOMPARE(filesIn(dir.filePath("archives")), QStringList{"a.mdb"});

        // A copy that fails on its way leaves the archive there as it was, and no temporary file.
        makeDatabase(working, 1, "Jones");
        const QByteArray before = bytesOf(archive);
        // The working database now holds Jones while the archive still holds three Smiths, so even
        // a partly finished replacement would show in the bytes. The two points stop the save at
        // different stages: while the temporary copy is made, and when it is to take the place of
        // the archive.
        for (FailPoint point : {FailPoint::TemporaryCopy, FailPoint::Replace}) {
            failAt(point);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, snapshot(working, archive));
            QCOMPARE(bytesOf(archive), before);
            QCOMPARE(filesIn(dir.filePath("archives")), QStringList{"a.mdb"});
        }
        QVERIFY_THROWS_EXCEPTION(ArchiveError, snapshot(working, working));
    }

    void snapshotIntoReadOnlyFolderIsPermissionDenied()
    {
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        makeDatabase(working, 1, "Smith");
        QDir().mkpath(dir.filePath("ro"));
        // Read and search rights without the write right let the folder be entered and listed, but
        // no file can be created in it, neither the archive nor a temporary copy.
        QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        try {
            snapshot(working, dir.filePath("ro/a.mdb"));
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), int(ArchiveError::PermissionDenied));
        }
        QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(!QFileInfo::exists(dir.filePath("ro/a.mdb")));
    }

    void loadKeepsSafetyCopyAndUpgradesTheCopyOnly()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString old = dir.filePath("archives/old.mdb");
        QDir().mkpath(dir.filePath("archives"));
        makeDatabase(working, 2, "Smith");
        makeOldDatabase(old, 3);
        const QByteArray workingBefore = bytesOf(working);
        const QByteArray oldBefore = bytesOf(old);

        // The return value is the path of the safety copy, which holds the people who were in the
        // working database before the load. The fixed time makes its name predictable.
        const QString kept = loadInto(working, old, dir.filePath("archives"), kWhen);
        QCOMPARE(kept, dir.filePath("archives/KivoRuzaSafetyCopy_050326_090712.mdb"));
        QCOMPARE(surnames(kept), QStringList({"Smith", "Smith"}));
        QCOMPARE(surnames(working), QStringList({"Older", "Older", "Older"}));
        QVERIFY(kivo::Is_Version51_Database(kivo::connectionStringFor(working)));
        // The three columns are joined without a separator, so Universal, 1 and 1 read as
        // Universal11, and group_concat puts a comma between people. A NULL in one of the columns
        // would make that person's whole text NULL and drop it from the list, so a value the
        // upgrade failed to fill would show as a missing entry.
        QCOMPARE(scalarOf(working, "SELECT group_concat(GroupName || Dob_as_pw || Show_Name) FROM People").toString(),
                 QStringLiteral("Universal11,Universal11,Universal11"));
        QCOMPARE(bytesOf(old), oldBefore); // the archive itself is not upgraded
        QVERIFY(workingBefore != bytesOf(working));
        // The folder of the working database must hold nothing else afterwards, neither a
        // temporary copy nor a journal.
        QCOMPARE(filesIn(dir.path()), QStringList{"KIVORuzaData.mdb"});
    }

    void loadRefusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("source");
        // The fail point and the error number travel as plain int, which Qt Test can store without
        // registering the enum. The fail point is cast back just before use.
        QTest::addColumn<int>("fail");
        QTest::addColumn<int>("number");
        QTest::newRow("text file") << "text.mdb" << int(FailPoint::None) << int(ArchiveError::NotADatabase);
        QTest::newRow("the working database itself") << "KIVORuzaData.mdb" << int(FailPoint::None)
                                                      << int(ArchiveError::SameFile);
        QTest::newRow("copy fails") << "good.mdb" << int(FailPoint::TemporaryCopy) << int(EIO);
        QTest::newRow("safety copy fails") << "good.mdb" << int(FailPoint::SafetyCopy) << int(EIO);
        QTest::newRow("replacing fails") << "good.mdb" << int(FailPoint::Replace) << int(EIO);
    }
    void loadRefusalsChangeNothing()
    {
        QFETCH(QString, source);
        QFETCH(int, fail);
        QFETCH(int, number);
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        makeDatabase(working, 2, "Smith");
        makeDatabase(dir.filePath("good.mdb"), 1, "Jones");
        QFile text(dir.filePath("text.mdb"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(1024, 'x'));
        text.close();
        const QByteArray before = bytesOf(working);
        // The listing is taken after all the sources exist and before the load, so an additional
        // file found later can only come from the load.
        const QStringList filesBefore = filesIn(dir.path());

        failAt(FailPoint(fail));
        try {
            loadInto(working, dir.filePath(source), dir.filePath("archives"), kWhen);
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), number);
        }
        QCOMPARE(bytesOf(working), before);
        QCOMPARE(filesIn(dir.path()), filesBefore);
        // A failed replacement is left out because the safety copy may already be in the archives
        // folder by then. In the other rows the load stops before a finished safety copy exists,
        // and an archives folder that was never created also counts as empty.
        if (fail != int(FailPoint::Replace))
            QCOMPARE(filesIn(dir.filePath("archives")), QStringList());
    }

    void loadWhileAnotherProgramWrites()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        makeDatabase(working, 2, "Smith");
        makeDatabase(dir.filePath("good.mdb"), 1, "Jones");
        kivo::Connection other;
        other.openFile(working);
        // The second connection takes the write lock and keeps it with an uncommitted insert, as
        // another running program would. The load then has to give up with InUse instead of
        // replacing a database under a writer.
        other.beginImmediate();
        other.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES ('X', 'Busy', 'B')");
        // A short wait makes the load give up after about 200 ms rather than after the normal
        // timeout. init() does not reset this value, so the test puts it back itself.
        setBusyWaitMs(200);
        try {
            loadInto(working, dir.filePath("good.mdb"), dir.filePath("archives"), kWhen);
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), int(ArchiveError::InUse));
        }
        setBusyWaitMs(kivo::Connection::BusyTimeoutMs);
        // Rolling back removes the uncommitted person Busy. Two Smiths are then the proof that the
        // load changed nothing, since a completed load would have left one Jones.
        other.rollback();
        other.close();
        QCOMPARE(surnames(working), QStringList({"Smith", "Smith"}));
    }

    void clearKeepsTheProductRow()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString empty = dir.filePath("KIVORuzaEmptyDatabase.mdb");
        makeDatabase(working, 3, "Smith", "secret-hash", "Our college");
        // The template differs from the working database in both institution and password, so the
        // result shows which of the two rows survived the clear.
        makeDatabase(empty, 0, "", "template-default", "");
        const QByteArray emptyBefore = bytesOf(empty);

        const QString kept = clearInto(working, empty, dir.filePath("archives"), kWhen);
        // The safety copy still has the three people, while the working database has none left.
        QCOMPARE(surnames(kept).size(), 3);
        QCOMPARE(surnames(working), QStringList());
        QCOMPARE(scalarOf(working, "SELECT Institution || '|' || Admin_Password || '|' || Xtra_Integer FROM "
                                   "Customer_Details")
                     .toString(),
                 QStringLiteral("Our college|secret-hash|1"));
        QCOMPARE(scalarOf(working, "SELECT count(*) FROM KIVO_Groups").toInt(), 1);
        QCOMPARE(bytesOf(empty), emptyBefore);
    }

    void failedUpgradeOfTheCopyChangesNothing()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString old = dir.filePath("old.mdb");
        makeDatabase(working, 2, "Smith");
        makeOldDatabase(old, 1);
        const QByteArray before = bytesOf(working);
        // This fault is separate from the fail points and init() does not reset it. It is
        // therefore cleared straight after the load, before a check can end the test early and
        // leave it armed for the next one.
        kivo::faults::failDataStatement(3);
        // A failed upgrade is not thrown as an ArchiveError. The load returns an empty path
        // instead of a safety copy, and the reason arrives as a single message box, which the
        // handler from init() has put into m_boxes.
        QCOMPARE(loadInto(working, old, dir.filePath("archives"), kWhen), QString());
        kivo::faults::clear();
        QCOMPARE(bytesOf(working), before);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().startsWith("Error with updating to v5.1 database: "));
        QCOMPARE(filesIn(dir.path()), QStringList({"KIVORuzaData.mdb", "old.mdb"}));
    }

    void incompleteArchiveIsRefused_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lacks");
        // The missing column is named before the missing table, although the statements drop the
        // table first. The order in the message therefore does not follow the order of the damage.
        QTest::newRow("a table and a column gone")
            << "DROP TABLE DigitSpan; ALTER TABLE People DROP COLUMN Sex"
            << "People.Sex, the table DigitSpan";
        // Eleven tables are dropped. The message names ten of them and sums up the rest, here
        // Age16_Norms, as "and 1 more".
        QTest::newRow("only the two tables of the name check")
            << "DROP TABLE Reasoning; DROP TABLE VerbalIQ; DROP TABLE VerbalIQ_Times; DROP TABLE Word_Construction; "
               "DROP TABLE Word_Recognition; DROP TABLE DigitSpan; DROP TABLE Reasoning_Items; "
               "DROP TABLE WordRecognitionItems; DROP TABLE WordConstructionItems; DROP TABLE VerbalIQ_Items; "
               "DROP TABLE Age16_Norms"
            << "the table Reasoning, the table VerbalIQ, the table VerbalIQ_Times, the table Word_Construction, "
               "the table Word_Recognition, the table DigitSpan, the table Reasoning_Items, the table "
               "WordRecognitionItems, the table WordConstructionItems, the table VerbalIQ_Items and 1 more";
    }
    void incompleteArchiveIsRefused()
    {
        QFETCH(QString, sql);
        QFETCH(QString, lacks);
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString archive = dir.filePath("other.mdb");
        makeDatabase(working, 2, "Smith");
        makeDatabase(archive, 1, "Jones");
        {
            kivo::Connection c;
            c.openFile(archive);
            // The statements are run one at a time, so the separator in the data rows has to be
            // exactly a semicolon and one space. The block around the connection closes it before
            // the load reads the file.
            for (const QString &statement : sql.split("; "))
                c.execute(statement);
        }
        const QByteArray before = bytesOf(working);
        try {
            loadInto(working, archive, dir.filePath("archives"), kWhen);
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), int(ArchiveError::NotADatabase));
            QCOMPARE(e.description(), "The file is not a complete KIVO Vavu database. It lacks: " + lacks + ".");
        }
        QCOMPARE(bytesOf(working), before);
        QCOMPARE(filesIn(dir.filePath("archives")), QStringList());
    }

    void loadHashesClearPasswordsOfOlderVersions()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString archive = dir.filePath("older.mdb");
        makeDatabase(working, 1, "Smith");
        // The spaces around the administrator's password are deliberate: the stored hash has to
        // match the text without them.
        makeDatabase(archive, 2, "Jones", " admin pw ");
        const QString kept = kivo::hashPassword("kept");
        {
            kivo::Connection c;
            c.openFile(archive);
            // The archive now mixes the cases the load must tell apart: a clear password of a
            // person, one that is already a hash, a clear password of a group, and a clear one in
            // the row of another product.
            c.execute("UPDATE People SET password = 'Pass, word' WHERE StudentCode = 'CODE0'");
            c.execute("UPDATE People SET password = ?h WHERE StudentCode = 'CODE1'", {{"h", kept}});
            c.execute("INSERT INTO KIVO_Groups (GroupName, Password) VALUES ('Year 9', 'group')");
            c.execute("INSERT INTO Customer_Details VALUES ('OTHERPRODUCT', 'Other', 'other clear', 0)");
        }
        const QByteArray archiveBefore = bytesOf(archive);
        loadInto(working, archive, dir.filePath("archives"), kWhen);

        const QString person = scalarOf(working, "SELECT password FROM People WHERE StudentCode = 'CODE0'").toString();
        const QString group = scalarOf(working, "SELECT Password FROM KIVO_Groups WHERE GroupName = 'Year 9'").toString();
        const QString admin = scalarOf(working, "SELECT Admin_Password FROM Customer_Details "
                                                "WHERE Product_Name = 'KIVOPLUS'").toString();
        for (const QString &stored : {person, group, admin})
            QVERIFY2(kivo::isPasswordHash(stored), qPrintable(stored));
        QVERIFY(kivo::verifyPassword("Pass, word", person));
        QVERIFY(kivo::verifyPassword("group", group));
        QVERIFY(kivo::verifyPassword("admin pw", admin)); // compared trimmed, as the programs read it
        // A value that is already a hash must come through unchanged. Hashing it a second time
        // would mean that the password "kept" no longer matched it.
        QCOMPARE(scalarOf(working, "SELECT password FROM People WHERE StudentCode = 'CODE1'").toString(), kept);
        // The row of the other product keeps its clear text: the load converts the administrator's
        // password of KIVOPLUS and leaves this one alone.
        QCOMPARE(scalarOf(working, "SELECT Admin_Password FROM Customer_Details "
                                   "WHERE Product_Name = 'OTHERPRODUCT'").toString(), "other clear");
        QCOMPARE(bytesOf(archive), archiveBefore);
    }

    void interruptedSaveLeavesACopyTheNextStartRemoves()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString archives = dir.filePath("archives");
        QDir().mkpath(archives);
        makeDatabase(working, 2, "Smith");
        // The working database held by another program, so the Save waits half-way.
        kivo::Connection other;
        other.openFile(working);
        // An exclusive lock also keeps readers out when SQLite uses a rollback journal, so the
        // save cannot read its source. A BEGIN IMMEDIATE, as in loadWhileAnotherProgramWrites(),
        // would still let it read and finish.
        QCOMPARE(sqlite3_exec(other.handle(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const pid_t saving = ::fork();
        if (saving == 0) {
            // The child waits for up to a minute, longer than the ten seconds the parent allows
            // for the temporary file to appear, so it does not give up and tidy away its copy
            // first. It ends with _exit() so that it runs none of the clean-up inherited from the
            // test program, such as deleting the shared temporary folder.
            setBusyWaitMs(60000);
            try {
                snapshot(working, archives + "/a.mdb");
            } catch (...) {
            }
            ::_exit(0);
        }
        // The kill has to wait until the temporary file exists, or there would be no leftover to
        // examine. SIGKILL gives the child no chance to remove it, and waitpid() matters because a
        // killed child keeps its process id until it is collected.
        QTRY_COMPARE_WITH_TIMEOUT(filesIn(archives).size(), 1, 10000);
        ::kill(saving, SIGKILL);
        ::waitpid(saving, nullptr, 0);
        other.rollback();
        const QString leftover = filesIn(archives).value(0);
        QVERIFY2(leftover.startsWith(".a.mdb.") && leftover.endsWith(".tmp"), qPrintable(leftover));

        // Beside it: a copy being made by this very program, one of another computer still
        // fresh, one of another computer a day old, and files that are not copies at all.
        QString host = QSysInfo::machineHostName();
        // The parts of the name are separated by dots, so a dot in the host name has to be
        // replaced: "lab.pc" becomes "lab-pc". The result must match the form the store uses, or
        // the file would look like one from another computer.
        host.replace(QRegularExpression("[^A-Za-z0-9-]"), "-");
        const QString mine = QStringLiteral(".a.mdb.%1.%2.0badc0de.tmp").arg(host).arg(::getpid());
        const QString fresh = ".KIVORuzaData.mdb.elsewhere.123.12345678.tmp";
        const QString stale = ".KIVORuzaData.mdb.elsewhere.124.12345678.tmp";
        const QString olderVersion = ".KIVORuzaData.mdb.abcdef01.tmp";
        for (const QString &name : {mine, fresh, stale, olderVersion, QString(".notes.tmp"), QString("b.mdb")}) {
            QFile f(QDir(archives).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        for (const QString &name : {stale, olderVersion}) {
            QFile f(QDir(archives).filePath(name));
            QVERIFY(f.open(QIODevice::ReadWrite));
            // The file time is set two days back. All the other files have just been created, so
            // age alone separates the stale copy of the other computer from the fresh one.
            QVERIFY(f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
        }
        // The three removed are the copy of the killed child, whose process is gone, the stale
        // copy of another computer and the old copy whose name has no host or process id. The copy
        // bearing the id of this running process stays, as do the fresh one and the two files
        // whose names do not fit the pattern.
        QCOMPARE(removeLeftovers(archives), 3);
        QStringList expected{mine, fresh, ".notes.tmp", "b.mdb"};
        expected.sort();
        QCOMPARE(filesIn(archives), expected);
    }

    void halfWrittenArchiveIsUndoneOrExplained()
    {
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        const QString archive = dir.filePath("archive.mdb");
        makeDatabase(working, 1, "Smith");
        makeDatabase(archive, 3, "Jones");
        // A program that stops in the middle of a large change: part of it is in the file
        // already, the journal that undoes it beside it.
        const pid_t writer = ::fork();
        if (writer == 0) {
            sqlite3 *db = nullptr;
            sqlite3_open_v2(QFile::encodeName(archive).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            // A cache of two pages cannot hold 3000 rows of about 200 characters, some 600,000
            // bytes, so SQLite has to write changed pages into the file before any commit. Leaving
            // without COMMIT or a close keeps the journal on disk. The DELETE removes the three
            // Jones rows first, so seeing them again later proves that the change was undone.
            sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN; DELETE FROM People; "
                             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                             "INSERT INTO People (StudentCode, Surname) SELECT 'H' || i, printf('%.200c', 'x') FROM n",
                         nullptr, nullptr, nullptr);
            ::_exit(0);
        }
        ::waitpid(writer, nullptr, 0);
        QVERIFY(QFileInfo::exists(archive + "-journal"));

        // Read only, it cannot be undone: the message says what happened and what to do.
        QCOMPARE(databaseProblem(archive),
                 "A program stopped while it was writing this database: its unfinished change, kept in the file "
                     + archive + "-journal beside it, must be undone before the database can be read, and it cannot "
                     "be undone here because the file or its folder may not be written. Copy both files into a folder "
                     "where you may write, and choose the database there.");
        // Where it may be written, the Load undoes it and takes the database as last saved.
        loadInto(working, archive, dir.filePath("archives"), kWhen);
        // Opening the archive with write access lets SQLite play the journal back and delete it.
        // The three people from before the interrupted change return, and none of the 3000 new
        // rows is loaded.
        QCOMPARE(surnames(working), QStringList({"Jones", "Jones", "Jones"}));
        QVERIFY(!QFileInfo::exists(archive + "-journal"));
    }

private:
    // Texts shown through okBox since the last init(), in the order they arrived. The handler
    // captures this object, so the list has to live as long as the handler is installed.
    QStringList m_boxes;
};

// Starts the tests with a QCoreApplication, so they run without a display. The moc file is
// included after it because a class with Q_OBJECT that is declared in a .cpp file needs its
// generated code in the same translation unit.
QTEST_GUILESS_MAIN(ArchiveStoreTest)
#include "tst_archivestore.moc"
