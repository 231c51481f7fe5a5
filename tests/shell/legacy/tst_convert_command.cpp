#include "JetFileWriter.h"
#include "LegacyFixtures.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "shell/legacy/ConvertedDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

using ValueOf = std::function<QVariant(const QString &column)>;

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray digestOf(const QString &path)
{
    return QCryptographicHash::hash(contentsOf(path), QCryptographicHash::Sha256);
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run convert(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(KIVO_PROGRAM_DIR "/kivo-convert"), arguments);
    Run run;
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The old product's tables with three persons: one who took Rhymes (flag stored as 2), one who
// took the Junior Segments, and one with a test code of no test set.
QList<jetfile::Table> oldProductDatabase()
{
    QList<jetfile::Table> tables = legacyfixtures::oldJetTables();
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
            return person.value(column);
        });
    }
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
        return QVariant(u"%1"_qs.arg(column.section(u'_', -1)));
    });
    return tables;
}

// Installed on every connection of a child process: the process is killed as a transaction commits.
int killOnCommit(sqlite3 *db, char **, const sqlite3_api_routines *)
{
    sqlite3_commit_hook(db, [](void *) { return ::raise(SIGKILL); }, nullptr);
    return SQLITE_OK;
}

QString expectedReport(const QString &old, const QString &format, const QString &folder, bool made,
                       const QStringList &copied, int persons)
{
    QString text;
    if (made)
        text += u"Made the empty converted database from the program's copy of its schema\n"_qs;
    text += u"Read %1 (%2)\nPersons converted: %3\n"_qs.arg(old, format).arg(persons);
    for (const QString &line : copied)
        text += u"  "_qs + line + u'\n';
    text += u"Converted database: %1/system/Ostra05ConversionDB.mdb\nNew data file: %1/system/Ostra05Data.mdb\n"_qs.arg(folder);
    return text;
}

} // namespace

class TestConvertCommand : public QObject
{
    Q_OBJECT

private slots:
    void installedConvertedDatabaseIsEmpty();
    void convertsAJetFile();
    void convertsTheSqliteFixture();
    void refusedOldFileLeavesEverythingAsItWas_data();
    void refusedOldFileLeavesEverythingAsItWas();
    void failedCopySaysWhatWasWritten();
    void oldFileThatIsATargetIsRefused_data();
    void oldFileThatIsATargetIsRefused();
    void killWhileMakingTheConvertedDatabaseLeavesNoneBehind();
    void wrongCommandLineShowsUsage();
};

void TestConvertCommand::installedConvertedDatabaseIsEmpty()
{
    const QString installed = QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb");
    kivo::Connection db;
    db.openFile(installed);
    QStringList tables = db.tableNames();
    tables.sort();
    QCOMPARE(tables, (QStringList{u"Dovil_Friends_Data"_qs, u"Dovil_Races_Data"_qs, u"Dovil_Rhymes_Data"_qs,
                                  u"Jun_Mobile_Data"_qs, u"Jun_NonWords_Data"_qs, u"Jun_Segments_Data"_qs,
                                  u"Ostra_People"_qs, u"Sec_Mobile_Data"_qs, u"Sec_NonWords_Data"_qs,
                                  u"Sec_Segments_Data"_qs}));
    for (const QString &table : tables)
        QCOMPARE(db.scalar(u"SELECT count(*) FROM %1"_qs.arg(kivo::quoteIdentifier(table))).toInt(), 0);
    QCOMPARE(db.columnNames(u"Jun_Segments_Data"_qs).size(), 2 * 41 + 2);
}

void TestConvertCommand::convertsAJetFile()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    const QString folder = dir.filePath(u"data"_qs);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(jetfile::writeJet4File(old, oldProductDatabase()));
    const QByteArray before = digestOf(old);

    const Run run = convert({old, folder});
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
    QVERIFY(QRegularExpression(u"^OXNAL[A-Z][0-8]{3}[A-Z]{3}$"_qs)
                .match(people.at(0).value(u"StudentCode"_qs).toString()).hasMatch());
    QCOMPARE(people.at(0).value(u"RhymesDovil"_qs).toInt(), 1);
    QCOMPARE(people.at(0).value(u"RhymesDovil_Date"_qs).toString(), u"01/02/2003"_qs);
    QCOMPARE(people.at(0).value(u"RhymesDovil_AgeM"_qs).toDouble(), 150.5);
    QCOMPARE(people.at(1).value(u"Surname"_qs).toString(), u"Çelik"_qs);
    QCOMPARE(people.at(1).value(u"Forename"_qs).toString(), u"Zoë"_qs);
    QCOMPARE(people.at(1).value(u"Comment"_qs).toString(), u"Left early"_qs);
    QCOMPARE(people.at(1).value(u"SegmentsJunior_Date"_qs).toString(), u"06/05/2004"_qs);
    QCOMPARE(people.at(2).value(u"TestCode"_qs).toInt(), 4);

    const QVariantMap rhymes = legacyfixtures::tableRows(converted, u"Dovil_Rhymes_Data"_qs).value(0);
    QCOMPARE(rhymes.value(u"StudentCode"_qs), people.at(0).value(u"StudentCode"_qs));
    QCOMPARE(rhymes.value(u"Level_11_time"_qs), QVariant(2.5));
    QCOMPARE(rhymes.value(u"Level_18_target"_qs), QVariant(u"Level 1-8 target"_qs));
    QCOMPARE(rhymes.value(u"RepeatCount"_qs), QVariant(qlonglong(1)));
    QVERIFY(rhymes.value(u"Level_21_time"_qs).isNull());
    const QVariantMap segments = legacyfixtures::tableRows(converted, u"Jun_Segments_Data"_qs).value(0);
    QCOMPARE(segments.value(u"Syllable_chosen_41"_qs), QVariant(u"41"_qs));
    QCOMPARE(segments.value(u"TestOverallTime"_qs), QVariant(12.5));

    // The new data file is the converted database; a second run adds to it and replaces the copy.
    QCOMPARE(contentsOf(folder + u"/system/Ostra05Data.mdb"_qs), contentsOf(converted));
    const Run again = convert({old, folder});
    QCOMPARE(again.exitCode, 0);
    QVERIFY(!again.out.startsWith(u"Made"_qs));
    QCOMPARE(legacyfixtures::tableRows(folder + u"/system/Ostra05Data.mdb"_qs, u"Ostra_People"_qs).size(), 6);
    QCOMPARE(digestOf(old), before);
}

void TestConvertCommand::convertsTheSqliteFixture()
{
    QTemporaryDir dir;
    const QString old = dir.filePath(u"old.mdb"_qs);
    legacyfixtures::createOldSqliteDatabase(old);
    {
        kivo::Connection db;
        db.openFile(old);
        db.execute(u"INSERT INTO People (ID, Surname, Forename, TestCode, ExportFlag, MobileSecondary) "
                   "VALUES (5, 'Secon', 'Dee', 3, 1, 1)"_qs);
        QStringList columns;
        QStringList values;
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
    QCOMPARE(mobile.value(u"Item_72_chosen"_qs), QVariant(u"7"_qs));
    QCOMPARE(mobile.value(u"TestOverallTime"_qs), QVariant(40.25));
}

void TestConvertCommand::refusedOldFileLeavesEverythingAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("folderHasDatabases");
    QTest::addColumn<QString>("message");
    const QString noPeople = u"The old database has no table People: %1"_qs;
    const QString damaged = u"The old database is damaged: the table 1_Rhymes of the Jet file cannot be read: %1"_qs;
    QTest::newRow("shop's Jet file, fresh folder") << u"shop"_qs << false << noPeople;
    QTest::newRow("shop's Jet file, converted database there") << u"shop"_qs << true << noPeople;
    QTest::newRow("old file without a taken test's table")
        << u"no rhymes"_qs << false << u"The old database has no table 1_Rhymes: %1"_qs;
    // Null equals nothing: a person without an ID finds no old row, not even one whose pupil id is Null.
    QTest::newRow("person without an ID") << u"null id"_qs << false << u"No row for pupil Null in 1_Rhymes"_qs;
    // A usage map that sends mdbtools reading outside its memory.
    QTest::newRow("damaged Jet file, fresh folder") << u"damaged"_qs << false << damaged;
    QTest::newRow("damaged Jet file, converted database there") << u"damaged"_qs << true << damaged;
}

void TestConvertCommand::refusedOldFileLeavesEverythingAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(bool, folderHasDatabases);
    QFETCH(QString, message);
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
        QVERIFY(jetfile::writeFile(old, jetfile::withLostUsageMap(jetfile::jet4File(tables),
                                                                  int(rhymes - tables.cbegin()))));
    } else if (kind == u"null id"_qs) {
        QList<jetfile::Table> tables = oldProductDatabase();
        for (jetfile::Table &table : tables) {
            if (table.name == u"People"_qs || table.name == u"1_Rhymes"_qs)
                table.rows[0][0] = QVariant(); // the ID of O'Neil, who took Rhymes, and his row's pupil id
        }
        QVERIFY(jetfile::writeJet4File(old, tables));
    } else {
        QList<jetfile::Table> tables = oldProductDatabase();
        tables.removeIf([](const jetfile::Table &table) { return table.name == u"1_Rhymes"_qs; });
        QVERIFY(jetfile::writeJet4File(old, tables));
    }
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    const QString newData = folder + u"/system/Ostra05Data.mdb"_qs;
    if (folderHasDatabases) {
        QVERIFY(QDir(folder).mkpath(u"system"_qs));
        QVERIFY(QFile::copy(QStringLiteral(KIVO_PROGRAM_DIR "/system/Ostra05ConversionDB.mdb"), converted));
        QFile earlier(newData);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier data");
    }
    const QByteArray oldBefore = digestOf(old);
    const QByteArray convertedBefore = digestOf(converted);

    const Run run = convert({old, folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QString());
    const QString firstLine = message.contains(u"%1"_qs) ? message.arg(old) : message;
    QVERIFY2(run.err.startsWith(u"kivo-convert: "_qs + firstLine + u'\n'), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(u"  at KivoShell.Legacy.Convert_Old_DataBase\nNothing was converted.\n"_qs),
             qPrintable(run.err));

    QCOMPARE(digestOf(old), oldBefore);
    if (folderHasDatabases) {
        QCOMPARE(QDir(folder + u"/system"_qs).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{u"Ostra05ConversionDB.mdb"_qs, u"Ostra05Data.mdb"_qs}));
        QCOMPARE(digestOf(converted), convertedBefore);
        QCOMPARE(contentsOf(newData), QByteArray("earlier data"));
    } else {
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
}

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
    QCOMPARE(run.err, u"kivo-convert: Path/File access error: %2\n"
                      "  at KivoShell.Legacy.Convert_Old_DataBase\n"
                      "The 3 persons and their results were written to %1, but %2 was not made from it.\n"
                      "Copy that file to %2 by hand: converting again would add the persons a second time.\n"_qs
                          .arg(converted, newData));
    QCOMPARE(legacyfixtures::tableRows(converted, u"Ostra_People"_qs).size(), 3);
}

void TestConvertCommand::oldFileThatIsATargetIsRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("the new data file, spelled another way") << u"Ostra05Data.mdb"_qs;
    QTest::newRow("the converted database, through a hard link") << u"Ostra05ConversionDB.mdb"_qs;
}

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
        db.close();
        old = dir.filePath(u"old.mdb"_qs);
        QCOMPARE(::link(QFile::encodeName(system + target).constData(), QFile::encodeName(old).constData()), 0);
    }
    const QByteArray before = digestOf(system + target);

    const Run run = convert({old, folder});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, u"kivo-convert: The old database is a file that the conversion writes: %1 is %2\n"
                      "  at KivoShell.Legacy.Convert_Old_DataBase\nNothing was converted.\n"_qs
                          .arg(old, system + target));
    QCOMPARE(digestOf(system + target), before);
}

void TestConvertCommand::killWhileMakingTheConvertedDatabaseLeavesNoneBehind()
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString converted = folder + u"/system/Ostra05ConversionDB.mdb"_qs;
    QVERIFY(QDir(folder).mkpath(u"system"_qs));
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(killOnCommit));
        kivo::legacy::createConvertedDatabase(converted);
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    QVERIFY(!QFileInfo::exists(converted));

    // The next run makes the converted database afresh.
    const QString old = dir.filePath(u"ostra_data.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(old, oldProductDatabase()));
    const Run run = convert({old, folder});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.startsWith(u"Made the empty converted database"_qs));
    QCOMPARE(legacyfixtures::tableRows(converted, u"Ostra_People"_qs).size(), 3);
}

void TestConvertCommand::wrongCommandLineShowsUsage()
{
    const Run run = convert({});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith(u"Usage: kivo-convert OLD-DATABASE [FOLDER]\n"_qs));
    QCOMPARE(run.out, QString());
}

QTEST_GUILESS_MAIN(TestConvertCommand)
#include "tst_convert_command.moc"
