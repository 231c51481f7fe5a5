/*
 * Runs the kivo-convert program as a process of its own on old databases built for the test, then
 * checks its exit code, both output streams and the files it leaves. The usual path is to take the
 * tables of oldProductDatabase(), change the tables or the bytes of the file made from them, write
 * the file to a temporary folder, call convert() and compare digests or converted rows. Tests that
 * must signal the program or give it a small disk start it themselves, and one forks and calls the
 * library directly. The signal test relies on initTestCase() having made this process the one that
 * inherits orphans.
 */
#include "JetFileWriter.h"
#include "LegacyFixtures.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "shell/legacy/ConvertedDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <functional>

#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using ValueOf = std::function<QVariant(const QString &column)>;

// A file that is missing or cannot be opened gives the same empty array as an empty file, so a
// caller that must tell these apart has to ask for the file's existence as well.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A missing file has the digest of empty input. Comparing digests from before and after a run
// therefore also works for a file that is absent both times, as the journal is in nearly all the
// refusal cases.
QByteArray digestOf(const QString &path)
{
    return QCryptographicHash::hash(contentsOf(path), QCryptographicHash::Sha256);
}

// What one run of the program gave.
struct Run
{
    // Stays -1 when the program did not start, did not finish in time or was ended by a signal.
    // The tests expect 0, 1 or 2, so such a run cannot pass for one of those.
    int exitCode = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for a minute at the most. Both streams are read after the end,
// from what QProcess has gathered, and are taken as UTF-8.
Run convert(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PROGRAM_DIR "/kivo-convert"), arguments);
    Run run;
    // Also false when the program could not be started. The texts then stay empty, and a process
    // still running is killed as the QProcess is destroyed.
    if (!process.waitForFinished(60000))
        return run;
    // After a crash exitCode() is no exit code of the program's, so it is taken only from a normal
    // end.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The old product's tables with three persons: one who took Rhymes (flag stored as 2), one who
// took the Junior Segments, and one with a test code of no test set.
QList<jetfile::Table> oldProductDatabase()
{
    // The rows come out in a fixed order that other tests index by place: O'Neil is row 0 of
    // People, Çelik row 1 and Smith row 2, and the first column of People and of the results
    // tables is the person's number.
    QList<jetfile::Table> tables = legacyfixtures::oldJetTables();
    // Asks the callback for a value for every column in the table's own order, so that a row has
    // as many values as the table has columns whatever the schema is. A name that matches no table
    // adds nothing and reports nothing.
    const auto addRow = [&](const QString &name, const ValueOf &value) {
        for (jetfile::Table &table : tables) {
            if (table.name != name)
                continue;
            QVariantList row;
            for (const jetfile::Column &column : table.columns)
                row << value(column.name);
            table.rows << row;
        }
    };
    // Holds just the values in which the persons differ. TestCode picks the test set: O'Neil's 1
    // goes with 1_Rhymes, Çelik's 2 with 2_Segments, and Smith's 4 needs no row of results.
    const QVariantMap people[] = {
        {{u"ID"_qs, 11}, {u"Surname"_qs, u"O'Neil"_qs}, {u"Forename"_qs, u"Al"_qs}, {u"TestCode"_qs, 1},
         {u"RhymesDovil"_qs, 2}, {u"RhymesDovil_Date"_qs, QDate(2003, 2, 1)}, {u"RhymesDovil_AgeM"_qs, 150.5}},
        {{u"ID"_qs, 12}, {u"Surname"_qs, u"Çelik"_qs}, {u"Forename"_qs, u"Zoë"_qs}, {u"TestCode"_qs, 2},
         {u"SegmentsJunior"_qs, 1}, {u"SegmentsJunior_Date"_qs, QDate(2004, 5, 6)}, {u"Comment"_qs, u"Left early"_qs}},
        {{u"ID"_qs, 13}, {u"Surname"_qs, u"Smith"_qs}, {u"Forename"_qs, u"Ann"_qs}, {u"TestCode"_qs, 4}},
    };
    for (const QVariantMap &person : people) {
        addRow(u"People"_qs, [&](const QString &column) {
            if (column == u"Sex"_qs)
                return QVariant(u"F"_qs);
            if (column == u"DOB"_qs)
                return QVariant(u"12/03/1990"_qs);
            if (column == u"ExportFlag"_qs)
                return QVariant(0);
            // A column that the person's map does not name gives an invalid QVariant, which stands
            // for Null: Smith has no RhymesDovil, for instance.
            return person.value(column);
        });
    }
    // The columns left over hold their own names as text, so that a converted value shows which
    // old column it came from: "Level 1-8 target" must turn up in Level_18_target. The time of
    // level 1-1 is 2.5 while the other times are 1.25, so a mix-up of levels shows too.
    addRow(u"1_Rhymes"_qs, [](const QString &column) {
        if (column == u"Pupil ID"_qs)
            return QVariant(11);
        if (column.endsWith(u"time taken"_qs))
            return QVariant(column == u"Level 1-1 time taken"_qs ? 2.5 : 1.25);
        if (column.endsWith(u"Count"_qs))
            return QVariant(1);
        return QVariant(column);
    });
    addRow(u"2_Segments"_qs, [](const QString &column) {
        if (column == u"Pupil ID"_qs)
            return QVariant(12);
        if (column == u"TestOverallTime"_qs)
            return QVariant(12.5);
        // The part of the name after its last underscore: a column ending in _41 holds the text
        // 41. A name without an underscore is taken whole.
        return QVariant(u"%1"_qs.arg(column.section(u'_', -1)));
    });
    return tables;
}

// Installed on every connection of a child process: the process is killed as a transaction commits.
int killOnCommit(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    // SQLite calls the hook before the commit is carried out, and SIGKILL lets no handler or
    // destructor run. The files on the disk are thus left as they stand in the middle of a
    // transaction, with the journal still there.
    sqlite3_commit_hook(db, [](void *) { return ::raise(SIGKILL); }, nullptr);
    return SQLITE_OK;
}

// The whole standard output of a run that succeeds, so that the tests can compare it as one text.
// The lines in copied come without their indent and line end, and must be in the order in which
// the program reports the tables.
QString expectedReport(const QString &old, const QString &format, const QString &folder, bool made,
                       const QStringList &copied, int persons)
{
    QString text;
    if (made)
        text += u"Made the empty converted database from the program's copy of its schema\n"_qs;
    // The first arg() call puts in the path and the format in one pass; the number of persons then
    // takes the place that is left, %3.
    text += u"Read %1 (%2)\nPersons converted: %3\n"_qs.arg(old, format).arg(persons);
    for (const QString &line : copied)
        text += u"  "_qs + line + u'\n';
    text += u"Converted database: %1/system/Ostra05ConversionDB.mdb\nNew data file: %1/system/Ostra05Data.mdb\n"_qs.arg(folder);
    return text;
}

// The process that the command runs to read the old file, once it has spent a third of a second
// of processor time on it (the catalog's readers are done in a few milliseconds); 0 when none
// turns up.
pid_t lastingReaderOf(qint64 command)
{
    // Clock ticks in a second, the unit in which the system counts a process's processor time.
    const qint64 ticks = ::sysconf(_SC_CLK_TCK);
    const QDeadlineTimer deadline(10000);
    // A reader may not have started yet, or may not have used enough time yet, so the children are
    // listed afresh every 20 ms for up to ten seconds.
    while (!deadline.hasExpired()) {
        for (pid_t pid : legacyfixtures::childrenOf(command)) {
            const QList<QByteArray> fields = legacyfixtures::statOf(pid); // utime and stime are fields 14 and 15
            // Field 14 is at index 11, so the list starts at field 3. Multiplying by 3 avoids a
            // division: at 100 ticks a second, 33 ticks give 99 and do not count yet, while 34
            // give 102 and do. A list too short to hold both times is passed over.
            if (fields.size() > 13 && (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 3 >= ticks)
                return pid;
        }
        QThread::msleep(20);
    }
    return 0;
}

// Tests the condition before it looks at the deadline, so the condition is asked at least once and
// one that holds already costs no wait. The result is false only when the time ran out with the
// condition still unmet.
bool waitFor(const std::function<bool()> &condition, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The old product's database with ten thousand persons more, of no test set, whose comments are
// each kept in a chain of 4,000 parts: reading the persons takes far longer than a test waits.
QList<jetfile::Table> slowPeople()
{
    QList<jetfile::Table> tables = oldProductDatabase();
    // Dereferenced without a check: the tables must include People. The reference stays good
    // because no table is added to or taken from the list below.
    jetfile::Table &people = *std::find_if(tables.begin(), tables.end(),
                                           [](const jetfile::Table &table) { return table.name == u"People"_qs; });
    // The names in column order, so that the values below are set by name and do not depend on
    // where a column stands.
    const QStringList columns = [&] {
        QStringList names;
        for (const jetfile::Column &column : people.columns)
            names << column.name;
        return names;
    }();
    // IDs from 100 up keep clear of 11 to 13, which the three ordinary persons have. Those three
    // stay first in the table.
    for (int id = 100; id < 10'100; ++id) {
        // Starts with every value Null; the five columns set below are the ones that matter here.
        QVariantList row(columns.size());
        row[columns.indexOf(u"ID"_qs)] = id;
        row[columns.indexOf(u"Surname"_qs)] = u"Slow"_qs;
        row[columns.indexOf(u"Forename"_qs)] = u"Reader"_qs;
        // A code of no test set, so that none of these persons needs a row in a results table.
        row[columns.indexOf(u"TestCode"_qs)] = 4;
        row[columns.indexOf(u"Comment"_qs)] = QVariant::fromValue(jetfile::ManyPartsMemo{});
        people.rows << row;
    }
    return tables;
}

// An SQLite file of the old tables with six persons whose page of persons holds a copy of a
// page of the schema: read as it stands it gives persons named after tables.
void writeDamagedSqlite(const QString &path)
{
    // The damage is made in two steps: SQLite writes sound rows first, then the file is changed as
    // bytes once the connection is gone. The result still has well-formed pages, so it takes a
    // check of the values to tell that it is damaged.
    legacyfixtures::createOldSqliteDatabase(path);
    int peoplePage = 0;
    {
        // Lives in a block of its own, so that the connection is gone before the file is read and
        // rewritten as bytes below.
        kivo::Connection db;
        db.openFile(path);
        for (int id = 1; id <= 6; ++id)
            db.execute(u"INSERT INTO People (ID, Surname, Forename, TestCode, ExportFlag) VALUES (?id, 'Real', 'Person', 4, 0)"_qs,
                       {{u"id"_qs, id}});
        // Six short rows fit on one page, so the table's root page is also the leaf that holds
        // them all, and overwriting this one page hits every person.
        peoplePage = db.scalar(u"SELECT rootpage FROM sqlite_schema WHERE name = 'People'"_qs).toInt();
    }
    QByteArray bytes = contentsOf(path);
    // SQLite numbers pages from 1, so page n starts at byte (n - 1) * 4096.
    const int pageSize = 4096;
    // Page 1 is an interior page of the schema: its first cell starts with the page of the first leaf.
    QVERIFY(bytes.at(100) == 0x05);
    // SQLite stores its numbers with the highest byte first: the bytes 0x0F 0xF0 give 4080.
    const auto be = [&](int at, int size) {
        quint32 v = 0;
        for (int i = 0; i < size; ++i)
            v = (v << 8) | quint8(bytes.at(at + i));
        return v;
    };
    // An interior page's header takes 12 bytes, so the list of cell offsets starts at 100 + 12 =
    // 112. The first offset, two bytes long, leads to a cell whose first four bytes are the number
    // of the child page. An offset of 4080 would have the page number in bytes 4080 to 4083. On
    // page 1 offsets count from the start of the file, so nothing has to be added.
    const int leaf = int(be(int(be(112, 2)), 4));
    // A leaf of the schema is laid out as any table leaf, so it can be read as rows of People.
    // With leaf 3, the bytes 8192 to 12287 are the ones copied.
    bytes.replace((peoplePage - 1) * pageSize, pageSize, bytes.mid((leaf - 1) * pageSize, pageSize));
    QVERIFY(jetfile::writeFile(path, bytes));
}

// An SQLite file of the old tables with a journal beside it that holds a change not finished:
// the writer's process was gone before it committed.
void writeSqliteWithHotJournal(const QString &path)
{
    // The change is made in a second file and copied from there while it is under way. The copy
    // then has a journal but no process that holds a lock on it, which is what makes SQLite take
    // the journal as one left behind.
    const QString source = path + u".source"_qs;
    legacyfixtures::createOldSqliteDatabase(source);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(source).constData(), &db), SQLITE_OK);
    // A cache of one page spills the change into the file, after the journal is made whole.
    QCOMPARE(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; INSERT INTO People (ID, Surname) VALUES (1, 'Ann');"
                              "INSERT INTO \"1_Friends\" (\"Pupil ID\") VALUES (1);"
                              "INSERT INTO \"2_Segments\" (\"Pupil ID\") VALUES (1);",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // Both copies have to be made before the ROLLBACK below, which undoes the change in the source
    // and removes its journal. The copy's journal must be named after the copy, as SQLite finds a
    // journal by the name of its database.
    QVERIFY(QFile::copy(source, path));
    QVERIFY(QFile::copy(source + u"-journal"_qs, path + u"-journal"_qs));
    // Ends the transaction in the source alone; the copied pair keeps the unfinished change. The
    // rollback takes the source's journal with it, so just the source is left to remove.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    QFile::remove(source);
}

} // namespace

// Qt Test runs initTestCase() first and then the other slots in the order declared. A slot whose
// name ends in _data makes the table of rows for the slot of the same name without that ending,
// which then runs once for each row.
class TestConvertCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void installedConvertedDatabaseIsEmpty();
    void convertsAJetFile_data();
    void convertsAJetFile();
    void convertsTheSqliteFixture();
    void jetAndSqliteOfOneDataConvertAlike_data();
    void jetAndSqliteOfOneDataConvertAlike();
    void refusedOldFileLeavesEverythingAsItWas_data();
    void refusedOldFileLeavesEverythingAsItWas();
    void failedCopySaysWhatWasWritten();
    void oldFileThatIsATargetIsRefused_data();
    void oldFileThatIsATargetIsRefused();
    void killWhileMakingTheConvertedDatabaseLeavesNoneBehind();
    void signalsWhileReadingEndTheReader_data();
    void signalsWhileReadingEndTheReader();
    void fullDiskLeavesTheFolderAsItWas_data();
    void fullDiskLeavesTheFolderAsItWas();
    void pupilIdsCompareAsNumbers_data();
    void pupilIdsCompareAsNumbers();
    void wrongCommandLineShowsUsage();
};

// Needed by signalsWhileReadingEndTheReader(): without it a reader whose command was killed would
// go to another process, and waitpid() here could not tell that SIGKILL ended it.
void TestConvertCommand::initTestCase()
{
    // A reading process whose command is gone comes to this process, which can tell how it ended.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

// The copy that stands beside the program is the starting point for other tests, which put it in
// the folder as an earlier converted database and count the persons in it afterwards. A row
// already in it would upset those counts.
void TestConvertCommand::installedConvertedDatabaseIsEmpty()
{
    const QString installed = QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb");
    kivo::Connection db;
    db.openFile(installed);
    QStringList tables = db.tableNames();
    // Sorted because the comparison is of the names and not of the order in which the connection
    // lists them.
    tables.sort();
    QCOMPARE(tables, (QStringList{u"Dovil_Friends_Data"_qs, u"Dovil_Races_Data"_qs, u"Dovil_Rhymes_Data"_qs,
                                  u"Jun_Mobile_Data"_qs, u"Jun_NonWords_Data"_qs, u"Jun_Segments_Data"_qs,
                                  u"Ostra_People"_qs, u"Sec_Mobile_Data"_qs, u"Sec_NonWords_Data"_qs,
                                  u"Sec_Segments_Data"_qs}));
    for (const QString &table : tables)
        QCOMPARE(db.scalar(u"SELECT count(*) FROM %1"_qs.arg(kivo::quoteIdentifier(table))).toInt(), 0);
    // That is 84 columns: two for each of 41 numbered items, and two more.
    QCOMPARE(db.columnNames(u"Jun_Segments_Data"_qs).size(), 2 * 41 + 2);
}

void TestConvertCommand::convertsAJetFile_data()
{
    QTest::addColumn<bool>("olderRows");
    QTest::newRow("rows of every column") << false;
    // O'Neil and Çelik were written before the Secondary set's columns were added to People.
    QTest::newRow("older rows short of the columns added since") << true;
}

void TestConvertCommand::convertsAJetFile()
{
    // Checks a whole conversion from a Jet 4 file: the report, the values of the three persons and
    // their results, the copy made as the new data file, and what a second run into the same
    // folder does.
    QFETCH(bool, olderRows);
    QTemporaryDir dir;
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    const QString folder = dir.filePath(u"data"_qs);
    QVERIFY(QDir().mkpath(folder));
    QList<jetfile::Table> tables = oldProductDatabase();
    if (olderRows) {
        // The cases below rely on People being the first table, which the next line checks.
        jetfile::Table &people = tables[0];
        QCOMPARE(people.name, u"People"_qs);
        // Covers rows 0 and 1, O'Neil and Çelik; Smith's row keeps all the columns.
        people.olderRows = 2;
        // The place of SegmentsSecondary, counted from 0, is also the number of columns that stand
        // before it, and so the number that the older rows have.
        people.olderColumns = int(std::find_if(people.columns.cbegin(), people.columns.cend(),
                                               [](const jetfile::Column &c) { return c.name == u"SegmentsSecondary"_qs; })
                                  - people.columns.cbegin());
        // If the column were not found, the count would equal the number of columns, the older
        // rows would lack nothing and the case would test the same as the first one.
        QVERIFY(people.olderColumns < people.columns.size());
    }
    QVERIFY(jetfile::writeJet4File(old, tables));
    // Taken before the first run and compared after both: converting must not change a byte of the
    // old file.
    const QByteArray before = digestOf(old);

    const Run run = convert({old, folder});
    // Compared before the exit code, so that a run that fails shows its message and not just a
    // number.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expectedReport(old, u"Jet 4"_qs, folder, true,
                                     {u"1_Rhymes to Dovil_Rhymes_Data, results copied: 1"_qs,
                                      u"2_Segments to Jun_Segments_Data, results copied: 1"_qs},
                                     3));
    QCOMPARE(digestOf(old), before);

    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    const QList<QVariantMap> people = legacyfixtures::tableRows(converted, u"Ostra_People"_qs);
    QCOMPARE(people.size(), 3);
    // The code begins with OXN from O'Neil, with an X where the apostrophe stands, and AL from Al.
    // The rest is matched by its pattern alone: a letter, three digits from 0 to 8 and three
    // letters.
    QVERIFY(QRegularExpression(u"^OXNAL[A-Z][0-8]{3}[A-Z]{3}$"_qs)
                .match(people.at(0).value(u"StudentCode"_qs).toString()).hasMatch());
    // The old flag is 2 and the converted one 1, so the value is not simply carried over.
    QCOMPARE(people.at(0).value(u"RhymesDovil"_qs).toInt(), 1);
    // Dates become text with the day first: 1 February 2003 gives 01/02/2003, and Çelik's 6 May
    // 2004 gives 06/05/2004.
    QCOMPARE(people.at(0).value(u"RhymesDovil_Date"_qs).toString(), u"01/02/2003"_qs);
    QCOMPARE(people.at(0).value(u"RhymesDovil_AgeM"_qs).toDouble(), 150.5);
    QCOMPARE(people.at(1).value(u"Surname"_qs).toString(), u"Çelik"_qs);
    QCOMPARE(people.at(1).value(u"Forename"_qs).toString(), u"Zoë"_qs);
    QCOMPARE(people.at(1).value(u"Comment"_qs).toString(), u"Left early"_qs);
    QCOMPARE(people.at(1).value(u"SegmentsJunior_Date"_qs).toString(), u"06/05/2004"_qs);
    QCOMPARE(people.at(2).value(u"TestCode"_qs).toInt(), 4);

    // value(0) gives an empty map when the table has no row, so the checks below then fail in the
    // ordinary way and do not read past the end of the list.
    const QVariantMap rhymes = legacyfixtures::tableRows(converted, u"Dovil_Rhymes_Data"_qs).value(0);
    // The new tables are joined by StudentCode, where the old ones were joined by the person's ID.
    QCOMPARE(rhymes.value(u"StudentCode"_qs), people.at(0).value(u"StudentCode"_qs));
    QCOMPARE(rhymes.value(u"Level_11_time"_qs), QVariant(2.5));
    QCOMPARE(rhymes.value(u"Level_18_target"_qs), QVariant(u"Level 1-8 target"_qs));
    QCOMPARE(rhymes.value(u"RepeatCount"_qs), QVariant(qlonglong(1)));
    // Every column of the old row holds a value, so a Null here means that nothing of that row was
    // put into this column.
    QVERIFY(rhymes.value(u"Level_21_time"_qs).isNull());
    const QVariantMap segments = legacyfixtures::tableRows(converted, u"Jun_Segments_Data"_qs).value(0);
    QCOMPARE(segments.value(u"Syllable_chosen_41"_qs), QVariant(u"41"_qs));
    QCOMPARE(segments.value(u"TestOverallTime"_qs), QVariant(12.5));

    // The new data file is the converted database; a second run adds to it and replaces the copy.
    QCOMPARE(contentsOf(folder + u"/system/Ostra05Data.mdb"_qs), contentsOf(converted));
    const Run again = convert({old, folder});
    QCOMPARE(again.exitCode, 0);
    // The converted database exists by now, so the report must not say that it was made.
    QVERIFY(!again.out.startsWith(u"Made"_qs));
    // Three persons from each run: the second run does not recognise the first run's persons and
    // adds them again.
    QCOMPARE(legacyfixtures::tableRows(folder + u"/system/Ostra05Data.mdb"_qs, u"Ostra_People"_qs).size(), 6);
    QCOMPARE(digestOf(old), before);
}

void TestConvertCommand::convertsTheSqliteFixture()
{
    QTemporaryDir dir;
    // The file has the ending of a Jet database but is an SQLite file, and the report expected
    // below says SQLite: the format is told by the content and not by the name.
    const QString old = dir.filePath(u"old.mdb"_qs);
    legacyfixtures::createOldSqliteDatabase(old);
    {
        kivo::Connection db;
        db.openFile(old);
        // The third test set: TestCode 3 and the flag MobileSecondary send the program to 3_Mobile
        // for the results.
        db.execute(u"INSERT INTO People (ID, Surname, Forename, TestCode, ExportFlag, MobileSecondary) "
                   "VALUES (5, 'Secon', 'Dee', 3, 1, 1)"_qs);
        QStringList columns;
        QStringList values;
        // Gives every column a value without listing them: 5 for the pupil's ID, to match the
        // person above, 40.25 for the overall time and 7 for the others. Column names such as
        // Pupil ID hold a space, so they have to be quoted.
        for (const QString &column : db.columnNames(u"3_Mobile"_qs)) {
            columns << kivo::quoteIdentifier(column);
            values << (column == u"Pupil ID"_qs ? u"5"_qs : column == u"TestOverallTime"_qs ? u"40.25"_qs : u"7"_qs);
        }
        db.execute(u"INSERT INTO \"3_Mobile\" (%1) VALUES (%2)"_qs.arg(columns.join(u','), values.join(u',')));
    }
    const QByteArray before = digestOf(old);
    const QString folder = dir.path();

    const Run run = convert({old, folder});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expectedReport(old, u"SQLite"_qs, folder, true,
                                     {u"3_Mobile to Sec_Mobile_Data, results copied: 1"_qs}, 1));
    QCOMPARE(digestOf(old), before);
    const QVariantMap mobile = legacyfixtures::tableRows(folder + u"/system/Ostra05Data.mdb"_qs, u"Sec_Mobile_Data"_qs).value(0);
    // The 7 is expected back as text, whereas the overall time stays a number.
    QCOMPARE(mobile.value(u"Item_72_chosen"_qs), QVariant(u"7"_qs));
    QCOMPARE(mobile.value(u"TestOverallTime"_qs), QVariant(40.25));
}

void TestConvertCommand::jetAndSqliteOfOneDataConvertAlike_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("codePage"); // 0 for a Jet 4 file
    // Two formats with six layouts each make twelve rows. All twelve are compared with an SQLite
    // file written from the same tables.
    for (const int codePage : {0, 1252}) {
        const char *format = codePage ? "Jet 3" : "Jet 4";
        // In Jet 3 the results' rows take more than 256 bytes, so that their offsets need a jump table.
        QTest::addRow("%s, as written", format) << u"as written"_qs << codePage;
        QTest::addRow("%s, two result rows for one pupil", format) << u"two rows"_qs << codePage;
        QTest::addRow("%s, a fixed column dropped and another added", format) << u"dropped and added"_qs << codePage;
        QTest::addRow("%s, a memo of 72,000 characters in parts", format) << u"long memo"_qs << codePage;
        QTest::addRow("%s, empty texts", format) << u"empty texts"_qs << codePage;
        QTest::addRow("%s, all of these at once", format) << u"all"_qs << codePage;
    }
}

// Builds one set of tables, changes it by the layout, writes it both as a Jet file and as an
// SQLite file, converts the two into folders of their own and compares the results value by value.
void TestConvertCommand::jetAndSqliteOfOneDataConvertAlike()
{
    QFETCH(QString, layout);
    QFETCH(int, codePage);
    QList<jetfile::Table> tables = oldProductDatabase();
    // Gives a reference, so that the changes below go into the tables that are written later. The
    // name must be that of a table in the list.
    const auto table = [&](const QString &name) -> jetfile::Table & {
        return *std::find_if(tables.begin(), tables.end(), [&](const jetfile::Table &t) { return t.name == name; });
    };
    // The place of a column in its table. A name that is not there gives the number of columns,
    // which is one past the last place.
    const auto column = [&](const QString &tableName, const QString &name) {
        const QList<jetfile::Column> &columns = table(tableName).columns;
        return int(std::find_if(columns.cbegin(), columns.cend(), [&](const jetfile::Column &c) { return c.name == name; })
                   - columns.cbegin());
    };
    // The layout "all" switches on every change below, so the changes must be able to stand
    // together in one file.
    const auto applies = [&](const QString &name) { return layout == name || layout == u"all"_qs; };
    jetfile::Table &people = table(u"People"_qs);
    QString comment;
    // The numbers make each stretch of the text different, so that parts lost, repeated or joined
    // in the wrong order show. The loop may run past 72,000 characters; the cut afterwards makes
    // the length exact.
    for (int n = 1; comment.size() < 72000; ++n)
        comment += u"Word %1 of a long comment, café. "_qs.arg(n);
    comment.truncate(72000);
    if (applies(u"two rows"_qs)) {
        // A second row for each pupil, after the first: only the first is read.
        for (const QString &name : {u"1_Rhymes"_qs, u"2_Segments"_qs}) {
            jetfile::Table &results = table(name);
            QVariantList second = results.rows.at(0);
            // Starts at 1 so that column 0 keeps the pupil's ID. The other values all differ from
            // the first row's: if this row were read, Level_11_time would be 9.75 and not the 2.5
            // checked at the end.
            for (qsizetype c = 1; c < second.size(); ++c)
                second[c] = second.at(c).typeId() == QMetaType::QString ? QVariant(u"second"_qs)
                            : second.at(c).typeId() == QMetaType::Double ? QVariant(9.75)
                                                                          : QVariant(9);
            results.rows << second;
        }
    }
    if (applies(u"dropped and added"_qs)) {
        // Year stood before TestCode until it was dropped after O'Neil's and Çelik's rows were
        // written; Extra was added at the end since, before Smith's.
        people.dropped << jetfile::DroppedColumn{{u"Year"_qs, jetfile::Type::Integer}, column(u"People"_qs, u"TestCode"_qs),
                                                 2, 1999};
        people.olderRows = 2;
        // Must be counted before Extra is appended below; otherwise the two older rows would be
        // taken to have that column as well.
        people.olderColumns = int(people.columns.size());
        people.columns << jetfile::Column{u"Extra"_qs, jetfile::Type::LongInteger};
        // Every row still needs a value for every column, the older ones too.
        for (QVariantList &row : people.rows)
            row << 7;
    }
    if (applies(u"long memo"_qs)) {
        people.rows[1][column(u"People"_qs, u"Comment"_qs)] =
            QVariant::fromValue(jetfile::ApartMemo{comment, codePage ? 40 : 19});
    }
    if (applies(u"empty texts"_qs)) {
        // Put in Smith's row, where Sex and Forename held text and Comment was Null.
        for (const QString &name : {u"Sex"_qs, u"Forename"_qs, u"Comment"_qs})
            people.rows[2][column(u"People"_qs, name)] = u""_qs;
    }
    QTemporaryDir dir;
    const QString jet = dir.filePath(u"ostra_data.mdb"_qs);
    const QString sqlite = dir.filePath(u"ostra_data.sqlite"_qs);
    const QByteArray bytes = codePage ? jetfile::jet3File(tables, codePage) : jetfile::jet4File(tables);
    QVERIFY(jetfile::writeFile(jet, bytes));
    legacyfixtures::writeOldSqliteDatabase(sqlite, tables);
    // The Jet helpers name a table by its place in the list, found here as the distance from the
    // first table.
    const int rhymes = int(&table(u"1_Rhymes"_qs) - tables.data());
    // Makes sure of what the Jet 3 rows are there to test: with a shorter row no offset would go
    // past one byte, and the test would pass without having read a jump table.
    QVERIFY(jetfile::rowOf(bytes, jetfile::dataPages(bytes, rhymes).at(0), 0).length > 256);

    // Every converted table, each person's code replaced by the person's place in Ostra_People.
    const auto converted = [&](const QString &old, const QString &folder) {
        QMap<QString, QList<QVariantMap>> tablesRead;
        QDir().mkpath(folder);
        const Run run = convert({old, folder});
        // QCOMPARE leaves its function with a bare return, which a lambda that returns a map
        // cannot have. The checks therefore stand in an inner lambda, and currentTestFailed()
        // tells afterwards whether one of them failed.
        [&] {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.exitCode, 0);
        }();
        if (QTest::currentTestFailed())
            return tablesRead;
        const QString database = folder + u"/system/Ostra05Data.mdb"_qs;
        QStringList codes;
        for (const QVariantMap &person : legacyfixtures::tableRows(database, u"Ostra_People"_qs))
            codes << person.value(u"StudentCode"_qs).toString();
        kivo::Connection db;
        db.openFile(database);
        for (const QString &name : db.tableNames()) {
            // Taken as a copy because the code in the row is replaced.
            for (QVariantMap row : legacyfixtures::tableRows(database, name)) {
                row[u"StudentCode"_qs] = codes.indexOf(row.value(u"StudentCode"_qs).toString());
                tablesRead[name] << row;
            }
        }
        return tablesRead;
    };
    const QMap<QString, QList<QVariantMap>> fromJet = converted(jet, dir.filePath(u"from-jet"_qs));
    // A check that failed inside the lambda ended the lambda alone; this is what stops the test.
    QVERIFY(!QTest::currentTestFailed());
    const QMap<QString, QList<QVariantMap>> fromSqlite = converted(sqlite, dir.filePath(u"from-sqlite"_qs));
    QVERIFY(!QTest::currentTestFailed());
    for (auto it = fromSqlite.cbegin(); it != fromSqlite.cend(); ++it) {
        // Equal numbers of rows are needed before the loop, which takes the Jet rows with at(r).
        QCOMPARE(fromJet.value(it.key()).size(), it.value().size());
        for (qsizetype r = 0; r < it.value().size(); ++r) {
            const QVariantMap jetRow = fromJet.value(it.key()).at(r);
            for (auto value = it.value().at(r).cbegin(); value != it.value().at(r).cend(); ++value) {
                const QVariant fromJetFile = jetRow.value(value.key());
                // Cuts the value to 40 characters but gives its full length, so that a long memo
                // that lost its end can be told from a whole one. Null is written without quotes,
                // which sets it apart from an empty text.
                const auto shown = [](const QVariant &v) {
                    return v.isNull() ? u"Null"_qs
                                      : u"'%1' (%2 characters)"_qs.arg(v.toString().left(40)).arg(v.toString().size());
                };
                // Qt holds a null string equal to an empty one, so equality alone could let Null
                // pass for an empty text. The second comparison rules that out.
                QVERIFY2(fromJetFile == value.value() && fromJetFile.isNull() == value.value().isNull(),
                         qPrintable(u"%1 row %2 %3: %4 from the Jet file, %5 from the SQLite file"_qs.arg(
                             it.key(), QString::number(r), value.key(), shown(fromJetFile), shown(value.value()))));
            }
        }
    }

    // And what each layout is about, as both give it.
    const QList<QVariantMap> persons = fromSqlite.value(u"Ostra_People"_qs);
    QCOMPARE(persons.size(), 3);
    // 2.5 is the first row's value, also in the layout that adds a second row for the pupil.
    QCOMPARE(fromSqlite.value(u"Dovil_Rhymes_Data"_qs).value(0).value(u"Level_11_time"_qs), QVariant(2.5));
    QCOMPARE(fromSqlite.value(u"Jun_Segments_Data"_qs).value(0).value(u"Syllable_chosen_41"_qs), QVariant(u"41"_qs));
    QCOMPARE(persons.at(1).value(u"Comment"_qs).toString(), applies(u"long memo"_qs) ? comment : u"Left early"_qs);
    // In the layout with empty texts Sex must come out empty and yet not Null; in the others it is
    // F.
    const QVariant sex = persons.at(2).value(u"Sex"_qs);
    QCOMPARE(sex.toString(), applies(u"empty texts"_qs) ? QString() : u"F"_qs);
    QVERIFY(!sex.isNull());
}

void TestConvertCommand::refusedOldFileLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folderHasDatabases");
    // The %1 left in a message becomes the path of the old file. A message with a %2 as well has
    // its first place filled by the branch of the test that writes the file, where the detail is
    // known.
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("traced"); // raised inside the conversion, not while the old file is first opened
    const QString noPeople = u"The old database has no table People: %1"_qs;
    const QString damaged = u"The old database is damaged: the table 1_Rhymes of the Jet file cannot be read: %1"_qs;
    QTest::newRow("shop's Jet file, fresh folder") << u"shop"_qs << false << noPeople << true;
    QTest::newRow("shop's Jet file, converted database there") << u"shop"_qs << true << noPeople << true;
    QTest::newRow("old file without a taken test's table")
        << u"no rhymes"_qs << false << u"The old database has no table 1_Rhymes: %1"_qs << true;
    // Null equals nothing: a person without an ID finds no old row, not even one whose pupil id is Null.
    QTest::newRow("person without an ID") << u"null id"_qs << false << u"No row for pupil Null in 1_Rhymes"_qs << true;
    // A usage map that sends mdbtools reading outside its memory.
    QTest::newRow("damaged Jet file, fresh folder") << u"damaged"_qs << false << damaged << true;
    QTest::newRow("damaged Jet file, converted database there") << u"damaged"_qs << true << damaged << true;
    // Table properties that send mdbtools taking memory without end, as a Jet file cut short can.
    const QString endless =
        u"The old database is damaged: reading the catalog of the Jet file stopped at its limit of 512 MB of memory: %1"_qs;
    QTest::newRow("Jet file taking memory without end, fresh folder") << u"endless"_qs << false << endless << false;
    QTest::newRow("Jet file taking memory without end, converted database there")
        << u"endless"_qs << true << endless << false;
    // Cut short as a copy off an old machine can be, or with the page of persons zeroed: read as
    // it stands, each gives fewer persons, or persons without names.
    QTest::newRow("Jet file cut short, converted database there")
        << u"cut short"_qs << true
        << u"The old database is damaged: the Jet file is cut short: its 20000 bytes are not a whole number of "
           "4096-byte pages: %1"_qs
        << false;
    QTest::newRow("Jet file with its page of persons zeroed, fresh folder")
        << u"persons zeroed"_qs << false
        << u"The old database is damaged: the table People of the Jet file holds 3 rows by its definition, but 0 "
           "could be read: %1"_qs
        << true;
    QTest::newRow("Jet file with a person's column count lowered")
        << u"count lowered"_qs << false
        << u"The old database is damaged: row 1 of the table People of the Jet file %1: %2"_qs << true;
    // Several rows of one pupil are read as the first: the copy shows as the row it hid.
    QTest::newRow("Jet file with a page of results copied over another of as many rows")
        << u"results page copied"_qs << false << u"No row for pupil 11 in 1_Rhymes"_qs << true;
    QTest::newRow("Jet file with a column's name damaged")
        << u"name damaged"_qs << false
        << u"The old database is damaged: its table People has no column Surname, but a column Surnbme, that name "
           "with one character changed: %1"_qs
        << true;
    QTest::newRow("Jet file whose results table's definition goes on at a zeroed page")
        << u"definition zeroed"_qs << true
        << u"The old database is damaged: the definition of the table 1_Rhymes of the Jet file goes on at page %1, "
           "which is no further page of it: %2"_qs
        << true;
    QTest::newRow("SQLite file with a page of persons overwritten")
        << u"damaged sqlite"_qs << false
        << u"The old database is damaged: the SQLite file fails its check (NUMERIC value in People.Sex): %1"_qs << false;
    QTest::newRow("SQLite file with an unfinished change beside it")
        << u"hot journal"_qs << true
        << u"The old database has an unfinished change beside it, in %1-journal; both are left as they are, and the "
           "file converts once a program that may write to it has finished or undone that change: %1"_qs
        << false;
}

// Each kind makes one sort of old file that must be refused. The digests are taken after all files
// are in place and right before the run, and everything is compared again after it: the old file,
// its journal and the folder.
void TestConvertCommand::refusedOldFileLeavesEverythingAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(bool, folderHasDatabases);
    QFETCH(QString, message);
    QFETCH(bool, traced);
    QTemporaryDir dir;
    const QString old = dir.filePath(u"other.mdb"_qs);
    const QString folder = dir.filePath(u"data"_qs);
    QVERIFY(QDir().mkpath(folder));
    if (kind == u"shop"_qs) {
        QVERIFY(jetfile::writeJet4File(old, {{u"Customers"_qs, {{u"Name"_qs, jetfile::Type::Text, 40}}, {{u"Acme"_qs}}},
                                             {u"Orders"_qs, {{u"Number"_qs, jetfile::Type::LongInteger}}, {{1}}}}));
    } else if (kind == u"damaged"_qs) {
        const QList<jetfile::Table> tables = oldProductDatabase();
        const auto rhymes = std::find_if(tables.cbegin(), tables.cend(),
                                         [](const jetfile::Table &table) { return table.name == u"1_Rhymes"_qs; });
        // The helper is given the place of 1_Rhymes among the tables, so that the damage falls on
        // the table that the message names.
        QVERIFY(jetfile::writeFile(old, jetfile::withLostUsageMap(jetfile::jet4File(tables),
                                                                  int(rhymes - tables.cbegin()))));
    } else if (kind == u"cut short"_qs || kind == u"persons zeroed"_qs) {
        QByteArray bytes = jetfile::jet4File(oldProductDatabase());
        if (kind == u"cut short"_qs) {
            // truncate() does nothing to a shorter array, so a small file would stay whole. 20,000
            // bytes are four pages of 4096, which make 16,384, and 3,616 bytes of a fifth.
            QVERIFY(bytes.size() > 20000);
            bytes.truncate(20000);
        } else {
            const QList<int> pages = jetfile::dataPages(bytes, 0); // People comes first
            // All three persons are on this one page, which is why the message says that 0 of 3
            // rows could be read.
            QCOMPARE(pages.size(), 1);
            bytes.replace(pages.at(0) * 4096, 4096, QByteArray(4096, '\0'));
        }
        QVERIFY(jetfile::writeFile(old, bytes));
    } else if (kind == u"count lowered"_qs || kind == u"results page copied"_qs || kind == u"definition zeroed"_qs) {
        QList<jetfile::Table> tables = oldProductDatabase();
        const int rhymes = int(std::find_if(tables.cbegin(), tables.cend(),
                                            [](const jetfile::Table &table) { return table.name == u"1_Rhymes"_qs; })
                               - tables.cbegin());
        // Results of pupils no person names, over pages of as many rows each.
        for (int id = 100; id < 140; ++id) {
            QVariantList row = tables[rhymes].rows.at(0);
            row[0] = id;
            tables[rhymes].rows << row;
        }
        QByteArray bytes = jetfile::jet4File(tables);
        if (kind == u"results page copied"_qs) {
            // O'Neil's row first on the second page, which a copy of the first then hides.
            const int onFirst = jetfile::rowsOnPage(bytes, jetfile::dataPages(bytes, rhymes).at(0));
            tables[rhymes].rows.move(0, onFirst);
            bytes = jetfile::jet4File(tables);
        }
        if (kind == u"count lowered"_qs) {
            // O'Neil's row says it holds 8 of the 35 columns its bytes hold.
            const jetfile::Place row = jetfile::rowOf(bytes, jetfile::dataPages(bytes, 0).at(0), 0);
            bytes[row.at] = 8;
            // Fills in the detail and turns %2 into %1, so that the path can be put in further
            // down as for the other kinds. The byte numbers come from O'Neil's row as
            // oldProductDatabase() builds it, so a change to his texts can move them.
            message = message.arg(u"ends its variable columns at byte 1919, not where its data ends (byte 177)"_qs, u"%1"_qs);
        } else if (kind == u"results page copied"_qs) {
            const QList<int> pages = jetfile::dataPages(bytes, rhymes);
            QVERIFY(pages.size() >= 3);
            // With as many rows on both pages, the table still holds the number of rows that its
            // definition gives. The damage then does not show as a wrong count, but as O'Neil's
            // results not being found.
            QCOMPARE(jetfile::rowsOnPage(bytes, pages.at(1)), jetfile::rowsOnPage(bytes, pages.at(0)));
            bytes.replace(pages.at(1) * 4096, 4096, bytes.mid(pages.at(0) * 4096, 4096));
        } else {
            const QList<int> pages = jetfile::definitionPages(bytes, rhymes);
            QVERIFY(pages.size() >= 2);
            bytes.replace(pages.at(1) * 4096, 4096, QByteArray(4096, '\0'));
            // The number of the page takes %1, and %2 becomes the %1 that the path of the old file
            // fills later.
            message = message.arg(pages.at(1)).arg(u"%1"_qs);
        }
        QVERIFY(jetfile::writeFile(old, bytes));
    } else if (kind == u"name damaged"_qs) {
        // One byte of People's column names: its Surname becomes Surnbme.
        QByteArray bytes = jetfile::jet4File(oldProductDatabase());
        // Seven letters of two bytes each, the low byte first. The length is given because the
        // text has zero bytes in it, at the first of which a plain C string would end.
        const QByteArray surname("S\0u\0r\0n\0a\0m\0e\0", 14);
        // The search starts at the page of People's definition, so that an earlier occurrence of
        // the same bytes cannot be hit.
        const qsizetype at = bytes.indexOf(surname, jetfile::definitionPages(bytes, 0).at(0) * 4096);
        QVERIFY(at > 0);
        // Two bytes to a letter put the fifth letter, the a, at byte 8.
        bytes[at + 8] = 'b';
        QVERIFY(jetfile::writeFile(old, bytes));
    } else if (kind == u"endless"_qs) {
        QList<jetfile::Table> tables = oldProductDatabase();
        tables[0].properties = jetfile::endlessProperties(true);
        QVERIFY(jetfile::writeJet4File(old, tables));
    } else if (kind == u"damaged sqlite"_qs) {
        writeDamagedSqlite(old);
    } else if (kind == u"hot journal"_qs) {
        writeSqliteWithHotJournal(old);
    } else if (kind == u"null id"_qs) {
        QList<jetfile::Table> tables = oldProductDatabase();
        for (jetfile::Table &table : tables) {
            // Both are Null, so a comparison that took Null as equal to Null would find the row
            // and convert the person.
            if (table.name == u"People"_qs || table.name == u"1_Rhymes"_qs)
                table.rows[0][0] = QVariant(); // the ID of O'Neil, who took Rhymes, and his row's pupil id
        }
        QVERIFY(jetfile::writeJet4File(old, tables));
    } else {
        QList<jetfile::Table> tables = oldProductDatabase();
        // The kind "no rhymes", the one that the branches above leave over.
        tables.removeIf([](const jetfile::Table &table) { return table.name == u"1_Rhymes"_qs; });
        QVERIFY(jetfile::writeJet4File(old, tables));
    }
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    const QString newData = folder + u"/system/Ostra05Data.mdb"_qs;
    if (folderHasDatabases) {
        QVERIFY(QDir(folder).mkpath(u"system"_qs));
        QVERIFY(QFile::copy(QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb"), converted));
        // Plain text and no database: just its bytes matter here, as a refused run must not
        // replace it.
        QFile earlier(newData);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier data");
    }
    // The two helpers that write SQLite files use QVERIFY and QCOMPARE, which on failure return
    // from the helper only. Without this line the test would go on with a file half made.
    QVERIFY(!QTest::currentTestFailed());
    const QString journal = old + u"-journal"_qs;
    const QByteArray oldBefore = digestOf(old);
    const QByteArray journalBefore = digestOf(journal);
    const QByteArray convertedBefore = digestOf(converted);

    const Run run = convert({old, folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    // Two of the messages name a pupil and no file. They have no %1, and arg() would warn about
    // the missing place.
    const QString firstLine = message.contains(u"%1"_qs) ? message.arg(old) : message;
    // Refusals raised inside the conversion end in a trace. Its first and last lines are fixed
    // here and the calls between them are left open; without a trace the whole text is compared.
    if (traced) {
        QVERIFY2(run.err.startsWith(u"kivo-convert: "_qs + firstLine + u'\n'), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(u"  at KivoShell.Legacy.Convert_Old_DataBase\nNothing was converted.\n"_qs),
                 qPrintable(run.err));
    } else {
        QCOMPARE(run.err, u"kivo-convert: "_qs + firstLine + u"\nNothing was converted.\n"_qs);
    }

    QCOMPARE(digestOf(old), oldBefore);
    // Asked separately because digestOf() gives the same for a missing journal and an empty one.
    QCOMPARE(QFileInfo::exists(journal), kind == u"hot journal"_qs);
    QCOMPARE(digestOf(journal), journalBefore);
    if (folderHasDatabases) {
        // The exact list also shows that no unfinished part or journal was left beside the two
        // databases.
        QCOMPARE(QDir(folder + u"/system"_qs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"Ostra05ConversionDB.mdb"_qs, u"Ostra05Data.mdb"_qs}));
        QCOMPARE(digestOf(converted), convertedBefore);
        QCOMPARE(contentsOf(newData), QByteArray("earlier data"));
    } else {
        // Not even the system folder may stay behind when this run made it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

// A folder that stands where the new data file should go makes the last step fail, after the
// persons have been written to the converted database. This is the one failure tested here that
// leaves something converted, so the message must say so.
void TestConvertCommand::failedCopySaysWhatWasWritten()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    const QString folder = dir.path();
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    const QString newData = folder + u"/system/Ostra05Data.mdb"_qs;
    QVERIFY(jetfile::writeJet4File(old, oldProductDatabase()));
    QVERIFY(QDir(folder).mkpath(u"system"_qs));
    QVERIFY(QFile::copy(QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb"), converted));
    QVERIFY(QDir(folder).mkpath(u"system/Ostra05Data.mdb"_qs)); // a folder where the copy should go

    const Run run = convert({old, folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    // Both paths go in by one arg() call, which fills every place with the same number, so %2 may
    // stand in the text three times.
    QCOMPARE(run.err, u"kivo-convert: Path/File access error: %2\n"
                      "  at KivoShell.Legacy.Convert_Old_DataBase\n"
                      "The 3 persons and their results were written to %1, but %2 was not made from it.\n"
                      "Copy that file to %2 by hand: converting again would add the persons a second time.\n"_qs
                          .arg(converted, newData));
    // Shows that the message is true: the installed database starts empty, and the three persons
    // are in it now.
    QCOMPARE(legacyfixtures::tableRows(converted, u"Ostra_People"_qs).size(), 3);
}

void TestConvertCommand::oldFileThatIsATargetIsRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the new data file, spelled another way") << u"Ostra05Data.mdb"_qs;
    QTest::newRow("the converted database, through a hard link") << u"Ostra05ConversionDB.mdb"_qs;
}

// The old file and one of the two files written are the same file under two names. Converting
// would overwrite what is being read, so the run has to stop before it writes.
void TestConvertCommand::oldFileThatIsATargetIsRefused()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString system = folder + u"/system/"_qs;
    QVERIFY(QDir(folder).mkpath(u"system"_qs));
    QVERIFY(QFile::copy(QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb"),
                        system + u"Ostra05ConversionDB.mdb"_qs));
    QString old;
    if (target == u"Ostra05Data.mdb"_qs) {
        QVERIFY(jetfile::writeJet4File(system + target, oldProductDatabase()));
        // Leads to the same file by another text, so comparing the paths as they are written would
        // not catch it.
        old = folder + u"/system/../system/Ostra05Data.mdb"_qs;
    } else {
        // The converted database holds the old tables with a person too, so that it would convert.
        kivo::Connection db;
        db.openFile(system + target);
        QFile script(QStringLiteral(KIVO_TEST_DATA_DIR "/legacy/old.sql"));
        QVERIFY(script.open(QIODevice::ReadOnly));
        kivo::legacy::runSqlScript(db, QString::fromUtf8(script.readAll()));
        db.execute(u"INSERT INTO People (ID, Surname, Forename, TestCode, ExportFlag) "
                   "VALUES (1, 'Smith', 'Ann', 4, 0)"_qs);
        // Closed by hand, since the connection would otherwise stay open to the end of this block,
        // past the making of the link.
        db.close();
        old = dir.filePath(u"old.mdb"_qs);
        // A hard link is a second name for the same file and not a pointer to the first. Resolving
        // the path would still give a different name, so the files themselves have to be compared.
        QCOMPARE(::link(QFile::encodeName(system + target).constData(), QFile::encodeName(old).constData()), 0);
    }
    const QByteArray before = digestOf(system + target);

    const Run run = convert({old, folder});
    QCOMPARE(run.exitCode, 1);
    // The message gives both names, the one from the command line and the one the conversion
    // writes to.
    QCOMPARE(run.err, u"kivo-convert: The old database is a file that the conversion writes: %1 is %2\n"
                      "  at KivoShell.Legacy.Convert_Old_DataBase\nNothing was converted.\n"_qs
                          .arg(old, system + target));
    QCOMPARE(digestOf(system + target), before);
}

// Calls the library directly in a forked child, because the commit hook has to be set inside the
// process that is killed. The second half then runs the program on what the child left.
void TestConvertCommand::killWhileMakingTheConvertedDatabaseLeavesNoneBehind()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    QVERIFY(QDir(folder).mkpath(u"system"_qs));
    const pid_t child = ::fork();
    if (child == 0) {
        // Affects the connections opened in this process from now on. It is set in the child, so
        // the connections of the tests themselves have no hook. Should no commit come, _exit()
        // ends the child without running the destructors copied from the test, such as the one
        // that removes the temporary folder.
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(killOnCommit));
        kivo::legacy::createConvertedDatabase(converted);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    // Proves that the child was killed at a commit; had it come through, it would have ended
    // normally with 0.
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QVERIFY(!QFileInfo::exists(converted));
    // What the killed run left: its part and the part's journal, beside a file of the user's.
    QStringList left = QDir(folder + u"/system"_qs).entryList(QDir::Files);
    left.sort();
    // Just two files. Sorted, the part comes first, as its name is the beginning of the journal's.
    QCOMPARE(left.size(), 2);
    QVERIFY2(QRegularExpression(u"^Ostra05ConversionDB\\.mdb\\.[^.]{6}\\.part$"_qs).match(left.at(0)).hasMatch(),
             qPrintable(left.join(u' ')));
    QCOMPARE(left.at(1), left.at(0) + u"-journal"_qs);
    // It ends in .part as well, so a tidy-up that went by the ending alone would remove it. The
    // list at the end of the test shows that it stays.
    QFile notes(folder + u"/system/notes.part"_qs);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();

    // The next run removes them and makes the converted database afresh.
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(old, oldProductDatabase()));
    const Run run = convert({old, folder});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    // A converted database left half made would have been taken as an earlier one, and this line
    // would be missing from the report.
    QVERIFY(run.out.startsWith(u"Made the empty converted database"_qs));
    QCOMPARE(legacyfixtures::tableRows(converted, u"Ostra_People"_qs).size(), 3);
    QStringList after = QDir(folder + u"/system"_qs).entryList(QDir::Files);
    after.sort();
    QCOMPARE(after, (QStringList{u"Ostra05ConversionDB.mdb"_qs, u"Ostra05Data.mdb"_qs, u"notes.part"_qs}));
}

void TestConvertCommand::signalsWhileReadingEndTheReader_data()
{
    QTest::addColumn<QString>("target"); // "command" or "reader"
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM to the command") << u"command"_qs << SIGTERM;
    QTest::newRow("SIGINT to the command") << u"command"_qs << SIGINT;
    QTest::newRow("SIGKILL to the command") << u"command"_qs << SIGKILL;
    // As the system's out-of-memory killer would.
    QTest::newRow("SIGKILL to the reading process") << u"reader"_qs << SIGKILL;
}

// Starts the program on a file that takes very long to read, waits until it is reading the
// persons, sends the signal and checks what is left of the reader, the folder and the messages.
void TestConvertCommand::signalsWhileReadingEndTheReader()
{
    QFETCH(QString, target);
    QFETCH(int, signal);
    QTemporaryDir dir;
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    const QString folder = dir.filePath(u"data"_qs);
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(jetfile::writeJet4File(old, slowPeople()));
    const QByteArray oldBefore = digestOf(old);

    // convert() waits for the end of the run, so the process is started here to be signalled while
    // it works.
    QProcess command;
    command.start(QStringLiteral(KIVO_PROGRAM_DIR "/kivo-convert"), {old, folder});
    QVERIFY(command.waitForStarted());
    // The run has made the converted database and reads the persons, without end.
    QVERIFY(waitFor([&] { return QFileInfo::exists(converted); }));
    const pid_t reader = lastingReaderOf(command.processId());
    QVERIFY(reader > 0);
    // A failed check returns from the test early and could leave the reader running; this ends it
    // on every way out. WNOHANG keeps the guard from blocking when there is nothing to collect.
    const auto cleanUp = qScopeGuard([&] {
        ::kill(reader, SIGKILL);
        ::waitpid(reader, nullptr, WNOHANG);
    });

    QCOMPARE(::kill(target == u"reader"_qs ? reader : pid_t(command.processId()), signal), 0);
    QVERIFY(command.waitForFinished(10000));
    const QString err = QString::fromUtf8(command.readAllStandardError());
    QCOMPARE(QString::fromUtf8(command.readAllStandardOutput()), QString());
    QCOMPARE(digestOf(old), oldBefore);

    if (signal == SIGKILL && target == u"command"_qs) {
        // Nothing could tidy up, but the reader went with the command.
        int status = 0;
        // The reader becomes a child of this process when the command dies. Before that waitpid()
        // gives -1, and 0 while the reader still runs; both differ from its process ID, so the
        // wait goes on.
        QVERIFY(waitFor([&] { return ::waitpid(reader, &status, WNOHANG) == reader; }));
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGKILL);
        return;
    }
    // The command took the reader down and waited for it: it is gone, not left to this process.
    QCOMPARE(::waitpid(reader, nullptr, WNOHANG), -1);
    // Signal 0 sends nothing and just asks whether the process exists. An ended process that
    // nobody has collected still counts as existing, so the failure shows that the command did
    // wait for it.
    QCOMPARE(::kill(reader, 0), -1);
    QCOMPARE(errno, ESRCH);
    // The converted database was there before the signal, so the empty folder shows that the run
    // removed it, and the system folder with it.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    const QString trace = u"  at KivoShell.Legacy.Load_Old_People\n  at KivoShell.Legacy.Convert_Old_DataBase\n"_qs;
    if (target == u"reader"_qs) {
        // Losing its reader is an ordinary failure for the command: it ends by itself with code 1
        // and names the signal that ended the reader.
        QCOMPARE(command.exitStatus(), QProcess::NormalExit);
        QCOMPARE(command.exitCode(), 1);
        QCOMPARE(err, u"kivo-convert: Reading the old database stopped: the process reading the table People of the "
                      "Jet file was ended from outside by SIGKILL: %1\n"_qs.arg(old)
                          + trace + u"Nothing was converted.\n"_qs);
    } else {
        // It ends as the signal would have ended it, once it has tidied up.
        QCOMPARE(command.exitStatus(), QProcess::CrashExit);
        QCOMPARE(command.exitCode(), signal);
        QCOMPARE(err, u"kivo-convert: Stopped by %1\n"_qs.arg(signal == SIGTERM ? u"SIGTERM"_qs : u"SIGINT"_qs) + trace
                          + u"Removed what this run had made: %1, %2\nNothing was converted.\n"_qs.arg(
                              converted, folder + u"/system"_qs));
    }
}

void TestConvertCommand::fullDiskLeavesTheFolderAsItWas_data()
{
    // The room the disk has beyond the empty converted database, or beyond the earlier converted
    // database and its copy: the writing of the persons runs out of it on the way, or when it is
    // committed.
    QTest::addColumn<bool>("earlier");
    QTest::addColumn<int>("persons"); // who took Rhymes
    QTest::addColumn<int>("roomKb");
    QTest::newRow("fresh folder, full while the persons are written") << false << 300 << 32;
    QTest::newRow("fresh folder, full as they are committed") << false << 300 << 96;
    QTest::newRow("earlier conversion there, full while the persons are written") << true << 300 << 32;
    QTest::newRow("earlier conversion there, full as they are committed") << true << 300 << 96;
    // More than SQLite keeps in memory: it writes some into the file before the commit.
    QTest::newRow("earlier conversion there, full as the rows are spilled") << true << 2400 << 512;
}

// Converts onto a small disk that fills up at a chosen moment, then compares a listing of the disk
// with what was on it before. The room is counted from the size of the files already there, so the
// cases do not depend on how large these are.
void TestConvertCommand::fullDiskLeavesTheFolderAsItWas()
{
    QFETCH(bool, earlier);
    QFETCH(int, persons);
    QFETCH(int, roomKb);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"data"_qs);
    QVERIFY(QDir().mkpath(folder));

    // The folder is a small disk of its own: a tmpfs, mounted in a user and mount namespace of
    // the command's own. Where the system refuses either, there is no such disk to test on.
    const auto ownDisk = [&](const QString &script, const QStringList &arguments, QProcess &process) {
        process.start(u"unshare"_qs, QStringList{u"--user"_qs, u"--map-root-user"_qs, u"--mount"_qs, u"sh"_qs,
                                                 u"-c"_qs, script, u"sh"_qs, folder} + arguments);
        return process.waitForFinished(60000);
    };
    QProcess probe;
    // Tries the namespace, the mount and the writing of a file before anything else is built, so
    // that a system without them skips the test and does not fail it.
    const bool probed = ownDisk(u"mount -t tmpfs -o size=64k tmpfs \"$1\" && touch \"$1/probe\""_qs, {}, probe);
    if (!probed || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0) {
        const QString reason = probe.error() == QProcess::FailedToStart
                                   ? u"unshare cannot be run"_qs
                                   : QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        QSKIP(qPrintable(u"no disk of its own for the test (a user namespace with a tmpfs mount): %1"_qs.arg(reason)));
    }
    // The probe wrote a file to its disk; that it does not show here proves that the mount stayed
    // out of this process's view.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    QList<jetfile::Table> tables = oldProductDatabase();
    for (jetfile::Table &table : tables) {
        // Taken before the rows are cleared. value(0) is used because this line also runs for
        // tables that have no rows.
        const QVariantList first = table.rows.value(0);
        if (table.name != u"People"_qs && table.name != u"1_Rhymes"_qs)
            continue;
        table.rows = {};
        // Copies of O'Neil under the IDs 1 to persons. People and 1_Rhymes get the same IDs, so
        // each person has a row of results.
        for (int id = 1; id <= persons; ++id) {
            table.rows << first;
            table.rows.last()[0] = id;
        }
    }
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(old, tables));

    // An earlier conversion of the three persons, made beside the disk and copied onto it.
    const QString before = dir.filePath(u"before"_qs);
    // Made in every case, as the script copies from it also when it is empty.
    QVERIFY(QDir().mkpath(before));
    QString expectedLeft;
    // For a fresh folder this is the size of the empty converted database, which the run itself
    // puts on the disk.
    qint64 used = QFileInfo(QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb")).size();
    if (earlier) {
        const QString three = dir.filePath(u"three.mdb"_qs);
        QVERIFY(jetfile::writeJet4File(three, oldProductDatabase()));
        QCOMPARE(convert({three, before}).exitCode, 0);
        used = 0;
        expectedLeft = u"system\n"_qs;
        for (const QString &name : {u"Ostra05ConversionDB.mdb"_qs, u"Ostra05Data.mdb"_qs}) {
            const QString path = before + u"/system/"_qs + name;
            // A tmpfs hands out whole pages, so each file is rounded up on its own: 5,000 bytes
            // take 8,192.
            used += (QFileInfo(path).size() + 4095) / 4096 * 4096;
            // Has to follow the form and the sorted order of the script's listing. For a fresh
            // folder the text stays empty, and so must the disk.
            expectedLeft += u"system/%1 %2\n"_qs.arg(name, QString::fromLatin1(digestOf(path).toHex()));
        }
    }

    // What the run leaves on the disk is listed, with the digest of each file, before the disk goes away.
    QProcess command;
    // In the script $2 is the earlier conversion, $3 the program and $4 the old file. The codes 99
    // and 98 mark a failed mount or copy and keep these apart from the program's own code, which
    // the script passes on at the end. The size is in KB: 100,000 bytes in use make 25 pages, so
    // 100 KB, and with a room of 32 the disk has 132 KB.
    QVERIFY(ownDisk(u"mount -t tmpfs -o size=%1k tmpfs \"$1\" || exit 99; cp -R \"$2\"/. \"$1\" || exit 98; "
                    "\"$3\" \"$4\" \"$1\"; code=$?; echo '--- left:'; cd \"$1\"; find . -mindepth 1 | sort | "
                    "while read -r f; do if [ -f \"$f\" ]; then echo \"${f#./} $(sha256sum < \"$f\" | cut -c1-64)\"; "
                    "else echo \"${f#./}\"; fi; done; exit $code"_qs
                        .arg((used + 4095) / 4096 * 4 + roomKb),
                    {before, QStringLiteral(KIVO_PROGRAM_DIR "/kivo-convert"), old}, command));
    const QString out = QString::fromUtf8(command.readAllStandardOutput());
    const QString err = QString::fromUtf8(command.readAllStandardError());
    QVERIFY2(command.exitCode() != 99 && command.exitCode() != 98, qPrintable(err));
    QCOMPARE(command.exitCode(), 1);
    // This is SQLite's own text for a write that found no room, passed on after the program's
    // name.
    QVERIFY2(err.startsWith(u"kivo-convert: database or disk is full\n"_qs), qPrintable(err));
    QVERIFY2(err.endsWith(u"  at KivoShell.Legacy.Convert_Old_DataBase\nNothing was converted.\n"_qs), qPrintable(err));
    // The listing starts right at the beginning of the output, so the program itself printed
    // nothing. The digests show that the earlier files are unchanged, not merely still there.
    QCOMPARE(out, u"--- left:\n"_qs + expectedLeft);
}

void TestConvertCommand::pupilIdsCompareAsNumbers_data()
{
    // O'Neil's ID in People and his pupil id in 1_Rhymes, each a Long Integer or a Text.
    QTest::addColumn<QVariant>("personId");
    QTest::addColumn<QVariant>("pupilId");
    QTest::addColumn<bool>("found");
    // Texts that read as numbers are compared by value, so leading zeros, a decimal part of zero
    // and spaces around them do not matter. Texts that do not are compared as they stand: A7 is
    // not a7, and 7b is not 7.
    QTest::newRow("text 007, number 7") << QVariant(u"007"_qs) << QVariant(7) << true;
    QTest::newRow("number 7, text 7.0") << QVariant(7) << QVariant(u"7.0"_qs) << true;
    QTest::newRow("text 007, text  7 ") << QVariant(u"007"_qs) << QVariant(u" 7 "_qs) << true;
    QTest::newRow("number 7, number 7") << QVariant(7) << QVariant(7) << true;
    QTest::newRow("text A7, text A7") << QVariant(u"A7"_qs) << QVariant(u"A7"_qs) << true;
    QTest::newRow("text A7, text a7") << QVariant(u"A7"_qs) << QVariant(u"a7"_qs) << false;
    QTest::newRow("number 7, text 7b") << QVariant(7) << QVariant(u"7b"_qs) << false;
    QTest::newRow("number 7, number 70") << QVariant(7) << QVariant(70) << false;
}

// Gives O'Neil one ID in People and another in 1_Rhymes and checks whether the program brings the
// two together.
void TestConvertCommand::pupilIdsCompareAsNumbers()
{
    QFETCH(QVariant, personId);
    QFETCH(QVariant, pupilId);
    QFETCH(bool, found);
    QList<jetfile::Table> tables = oldProductDatabase();
    for (jetfile::Table &table : tables) {
        if (table.name != u"People"_qs && table.name != u"1_Rhymes"_qs)
            continue;
        // The two tables are treated apart, so one can hold its IDs as text while the other keeps
        // numbers.
        const QVariant id = table.name == u"People"_qs ? personId : pupilId;
        if (id.typeId() == QMetaType::QString)
            table.columns[0].type = jetfile::Type::Text;
        // In a column of texts the other rows must hold texts as well: Çelik's 12 becomes "12". In
        // the cases where People is changed this way, her ID also has to find the number 12 in
        // 2_Segments, or the run would fail.
        for (QVariantList &row : table.rows)
            row[0] = id.typeId() == QMetaType::QString ? QVariant(row[0].toString()) : row[0];
        table.rows[0][0] = id; // O'Neil, who took Rhymes, and his row
    }
    QTemporaryDir dir;
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(old, tables));

    const Run run = convert({old, dir.path()});
    if (found) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(u"  1_Rhymes to Dovil_Rhymes_Data, results copied: 1\n"_qs), qPrintable(run.out));
        const QVariantMap rhymes =
            legacyfixtures::tableRows(dir.filePath(u"system/Ostra05Data.mdb"_qs), u"Dovil_Rhymes_Data"_qs).value(0);
        QCOMPARE(rhymes.value(u"Level_11_time"_qs), QVariant(2.5));
    } else {
        QCOMPARE(run.exitCode, 1);
        // The message shows the ID as People holds it, so 7 and not 7b when the pupil's ID is the
        // text 7b.
        QVERIFY2(run.err.startsWith(u"kivo-convert: No row for pupil %1 in 1_Rhymes\n"_qs.arg(personId.toString())),
                 qPrintable(run.err));
    }
}

// A wrong command line has an exit code of its own, 2, where a conversion that fails gives 1. The
// usage goes to the error stream and leaves the output empty.
void TestConvertCommand::wrongCommandLineShowsUsage()
{
    const Run run = convert({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(u"Usage: kivo-convert OLD-DATABASE [FOLDER]\n"_qs));
    QCOMPARE(run.out, QString());
}

// Makes a main() with a QCoreApplication, enough for QProcess and without need of a display. The
// .moc file included after it holds the meta-object code that Q_OBJECT needs, because the class is
// declared in a source file and not in a header.
QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convert_command.moc"
