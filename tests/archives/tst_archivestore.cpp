// Archive names, copies of database files and the replacement of the working database.
#include "admin/people/archives/ArchiveStore.h"
#include "common/DbUi.h"
#include "common/Schema.h"
#include "common/VersionUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultInjection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kivo::archives;

namespace {

// One fixed moment, so that the names made from it can be written out in the tests: 5 March 2026,
// 09:07:12 becomes 050326_090712.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(9, 7, 12));

// Lets a test compare a file byte for byte before and after a call. A file that can't be opened
// gives an empty array.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A version 5.1 database with `people` persons named by `tag`, and the product row.
void makeDatabase(const QString &path, int people, const QString &tag, const QString &password = "pw",
                  const QString &institution = "Inst")
{
    // Starts from an empty file even if the path is taken, so a test can build a second database
    // over the first, as the snapshot test does with its working database.
    QFile::remove(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    kivo::Connection c;
    c.openFile(path);
    kivo::schema::createWorkingDatabase(c, password);
    // Marks the product row, so that a test can tell whether the row came through a load or a
    // clear.
    c.execute("UPDATE Customer_Details SET Institution = ?i, Xtra_Integer = 1", {{"i", institution}});
    kivo::Transaction t(c);
    // All persons share the surname `tag` and differ only in code: 3 people tagged Smith are
    // CODE0, CODE1 and CODE2. The surnames alone then show which database a file holds.
    for (int i = 0; i < people; ++i)
        c.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, ?s, 'Ann')",
                  {{"c", QStringLiteral("CODE%1").arg(i)}, {"s", tag}});
    t.commit();
}

// A database of the version before the groups table and the login columns of People.
void makeOldDatabase(const QString &path, int people)
{
    kivo::Connection c;
    QFile::remove(path);
    c.createFile(path);
    // Lacks GroupName, Dob_as_pw and Show_Name, and there is no KIVO_Groups table. The load test
    // checks that these three columns are filled after the upgrade, so don't add them here.
    c.execute("CREATE TABLE People (StudentCode TEXT, Surname TEXT, Forename TEXT)");
    c.execute("CREATE TABLE Customer_Details (Product_Name TEXT, Institution TEXT, Admin_Password TEXT, "
              "Xtra_Integer NUMBER)");
    c.execute("INSERT INTO Customer_Details VALUES ('KIVOPLUS', 'Old place', 'old', 0)");
    for (int i = 0; i < people; ++i)
        c.execute("INSERT INTO People VALUES (?c, 'Older', 'Bob')", {{"c", QStringLiteral("OLD%1").arg(i)}});
}

// The surnames in the order of insertion, which the inner query fixes by rowid. With no people the
// query gives nothing to split, and SkipEmptyParts makes that an empty list instead of a list with
// one empty name. Tags must not contain a comma, or one person would count as two.
QStringList surnames(const QString &path)
{
    kivo::Connection c;
    c.openFile(path);
    return c.scalar("SELECT group_concat(Surname, ',') FROM (SELECT Surname FROM People ORDER BY rowid)")
        .toString()
        .split(',', Qt::SkipEmptyParts);
}

QVariant scalarOf(const QString &path, const QString &sql)
{
    kivo::Connection c;
    c.openFile(path);
    return c.scalar(sql);
}

// Files left in a folder, temporary ones included.
QStringList filesIn(const QString &folder)
{
    // Hidden files are listed so that a leftover temporary file with a dot name is noticed too.
    // Subfolders are not, so an "archives" folder never shows up in its parent's list. A folder
    // that does not exist gives an empty list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// Checks the archive functions on real database files in temporary folders, a new folder for each
// test that needs one. The usual course is to build a working database and a source with the
// helpers above, call snapshot, loadInto or clearInto, and then compare surnames, raw bytes and
// folder listings. Failures are provoked through failAt, through the fault injection of the
// database layer, or by a second connection that holds a lock; after them the working database
// must be what it was. The fail point, the busy wait and the box handler are shared by the whole
// process, so tests have to put them back.
class ArchiveStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A fail point outlives the test that set it, and a test that stops at a failed check
        // can't tidy up, so the reset is done before each test.
        failAt(FailPoint::None);
        kivo::DbUi ui;
        // Messages are collected instead of shown, as this program runs without a GUI. The handler
        // writes into m_boxes, which is emptied for each test.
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
        // Day, month, two-digit year, then hour and minute: 14 December 2026 gives 141226, and
        // 19:30:59 gives 1930, the seconds being dropped and not rounded.
        QTest::newRow("December evening") << QDateTime(QDate(2026, 12, 14), QTime(19, 30, 59))
                                          << "KivoRuzaArchive_141226_1930.mdb";
    }
    void names()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, name);
        QCOMPARE(archiveFileName(when), name);
        // 16 characters up to the first underscore, 6 for the date, 1 underscore, 4 for the time
        // and 4 for ".mdb" make 31.
        QCOMPARE(archiveFileName(when).size(), 31);
    }

    void safetyCopyNamesNeverRepeat()
    {
        QTemporaryDir dir;
        const QString first = safetyCopyPath(dir.path(), kWhen);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("KivoRuzaSafetyCopy_050326_090712.mdb"));
        // The name counts as taken only once a file bears it. With the file there, the same second
        // gives the name ending in _2.
        QFile(first).open(QIODevice::WriteOnly);
        QCOMPARE(QFileInfo(safetyCopyPath(dir.path(), kWhen)).fileName(), QStringLiteral("KivoRuzaSafetyCopy_050326_090712_2.mdb"));
    }

    void databaseCheck_data()
    {
        QTest::addColumn<QByteArray>("content"); // "" = a real database of this system
        QTest::addColumn<QString>("problem");
        // A null array, not merely an empty one, asks for a real database. The "an empty file" row
        // passes an array that is empty but not null, and so reaches the last branch below, which
        // writes a file of no bytes.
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
            kivo::Connection c;
            c.createFile(path);
            c.execute("CREATE TABLE Images (Name TEXT)");
        } else if (content == "cut") {
            // Cutting keeps the first half, so the file still begins like a database. That is why
            // the expected answer is "damaged" and not "not a KIVO Vavu database".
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
        for (FailPoint point : {FailPoint::TemporaryCopy, FailPoint::Replace}) {
            failAt(point);
            QVERIFY_THROWS_EXCEPTION(ArchiveError, snapshot(working, archive));
            QCOMPARE(bytesOf(archive), before);
            QCOMPARE(filesIn(dir.filePath("archives")), QStringList{"a.mdb"});
        }
        // Source and target must differ; the same path for both is refused with an error.
        QVERIFY_THROWS_EXCEPTION(ArchiveError, snapshot(working, working));
    }

    void snapshotIntoReadOnlyFolderIsPermissionDenied()
    {
        // Folder permissions do not stop root, so the refusal this test waits for would not come.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString working = dir.filePath("KIVORuzaData.mdb");
        makeDatabase(working, 1, "Smith");
        QDir().mkpath(dir.filePath("ro"));
        QFile::setPermissions(dir.filePath("ro"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        try {
            snapshot(working, dir.filePath("ro/a.mdb"));
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), int(ArchiveError::PermissionDenied));
        }
        // Gives the write permission back, so that the temporary folder can be removed at the end.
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
        // Both files are remembered: the working one must have changed after the load, the archive
        // must not.
        const QByteArray workingBefore = bytesOf(working);
        const QByteArray oldBefore = bytesOf(old);

        // The return value is the path of the safety copy, which holds the database as it was
        // before the load. Hence the two Smiths are found in `kept` and the three Olders in the
        // working file.
        const QString kept = loadInto(working, old, dir.filePath("archives"), kWhen);
        QCOMPARE(kept, dir.filePath("archives/KivoRuzaSafetyCopy_050326_090712.mdb"));
        QCOMPARE(surnames(kept), QStringList({"Smith", "Smith"}));
        QCOMPARE(surnames(working), QStringList({"Older", "Older", "Older"}));
        QVERIFY(kivo::Is_Version51_Database(kivo::connectionStringFor(working)));
        // Three columns joined for each person: group "Universal", then 1 and 1 for the two login
        // columns, which the old file did not have.
        QCOMPARE(scalarOf(working, "SELECT group_concat(GroupName || Dob_as_pw || Show_Name) FROM People").toString(),
                 QStringLiteral("Universal11,Universal11,Universal11"));
        QCOMPARE(bytesOf(old), oldBefore); // the archive itself is not upgraded
        QVERIFY(workingBefore != bytesOf(working));
        // The copy that was upgraded on the way must not stay behind next to the working database.
        QCOMPARE(filesIn(dir.path()), QStringList{"KIVORuzaData.mdb"});
    }

    void loadRefusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("fail");
        QTest::addColumn<int>("number");
        QTest::newRow("text file") << "text.mdb" << int(FailPoint::None) << int(ArchiveError::NotADatabase);
        QTest::newRow("the working database itself") << "KIVORuzaData.mdb" << int(FailPoint::None)
                                                      << int(ArchiveError::SameFile);
        // An injected failure comes back as the system's error number EIO, while the two refusals
        // above carry ArchiveError's own numbers.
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
        // Taken after the source files are built, so the list holds them as well and any
        // additional file shows as a difference.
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
        // In the other rows the archives folder must be empty or absent, so a refused load leaves
        // no safety copy. The row in which replacing fails makes no claim about that folder.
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
        // Takes the write lock and keeps it with an uncommitted insert, so loadInto meets a
        // database in use.
        other.beginImmediate();
        other.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES ('X', 'Busy', 'B')");
        // Shortens the wait for the lock, so the test need not sit out the normal time-out. The
        // normal value is put back below, since later tests share it.
        setBusyWaitMs(200);
        try {
            loadInto(working, dir.filePath("good.mdb"), dir.filePath("archives"), kWhen);
            QFAIL("no error");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.number(), int(ArchiveError::InUse));
        }
        setBusyWaitMs(kivo::Connection::BusyTimeoutMs);
        // Undone before the check: the two Smiths then show that neither the Busy row nor the
        // Jones database got in.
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
        // The template has a password and an institution of its own, so the check below can tell
        // whether the product row was kept from the working database or came with the template.
        makeDatabase(empty, 0, "", "template-default", "");
        const QByteArray emptyBefore = bytesOf(empty);

        const QString kept = clearInto(working, empty, dir.filePath("archives"), kWhen);
        QCOMPARE(surnames(kept).size(), 3);
        QCOMPARE(surnames(working), QStringList());
        QCOMPARE(scalarOf(working, "SELECT Institution || '|' || Admin_Password || '|' || Xtra_Integer FROM "
                                   "Customer_Details")
                     .toString(),
                 QStringLiteral("Our college|secret-hash|1"));
        QCOMPARE(scalarOf(working, "SELECT count(*) FROM KIVO_Groups").toInt(), 1);
        // The template is only copied; it must remain usable for the next clear.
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
        // Armed only after both databases are built, so that building them does not use up the
        // count. It is cleared right after the load, before other statements can meet it.
        kivo::faults::failDataStatement(3);
        // A failed upgrade is not thrown as an ArchiveError: the load returns an empty path, and
        // the user learns of it from a single box.
        QCOMPARE(loadInto(working, old, dir.filePath("archives"), kWhen), QString());
        kivo::faults::clear();
        QCOMPARE(bytesOf(working), before);
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY(m_boxes.first().startsWith("Error with updating to v5.1 database: "));
        QCOMPARE(filesIn(dir.path()), QStringList({"KIVORuzaData.mdb", "old.mdb"}));
    }

private:
    QStringList m_boxes;
};

QTEST_GUILESS_MAIN(ArchiveStoreTest)
#include "tst_archivestore.moc"
