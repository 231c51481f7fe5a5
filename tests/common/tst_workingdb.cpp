// The working database: the generated templates, person creation, the version 5.1 check and
// upgrade, password hashing and the administrator password tool.

#include "DbTestSupport.h"

#include "common/AdoHelpers.h"
#include "common/Password.h"
#include "common/PersonCreation.h"
#include "common/VersionUpgrade.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kivo;

namespace {

// Turns a whole result into one text so that a test can compare it at a glance: cells are joined
// by | and rows by line breaks. NULL is written out and an empty string leaves its cell blank, so
// "A||NULL" is a text, an empty string and a NULL. No rows at all and a single row with one empty
// cell both give an empty text.
QString rowText(Connection &connection, const QString &sql, const QVariantMap &params = {})
{
    Recordset rs;
    rs.open(connection, sql, LockType::ReadOnly, params);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList cells;
        for (const QString &name : rs.fieldNames()) {
            const QVariant v = rs.field(name);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

qint64 count(Connection &connection, const QString &table)
{
    // A table name cannot be bound as a parameter, so it is put into the statement as it stands;
    // pass only names from the schema.
    return connection.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toLongLong();
}

// Runs a command-line tool with the given input and returns its exit code, or -1 if it could not
// start or crashed. Its error output is handed back when errors is given.
int runTool(const QString &program, const QStringList &args, const QByteArray &input = {}, QString *errors = nullptr)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted())
        return -1;
    process.write(input);
    // Closing the channel gives the tool an end of input; without it, a tool that reads to the end
    // would wait on.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    if (errors)
        *errors = QString::fromLocal8Bit(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // On failure QVERIFY leaves only this helper: the test is marked as failed, but its remaining
    // lines still run. The file is closed, and its buffer written, when the function returns.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

NewPerson person(const char *code, const char *surname, const char *forename, const char *sex, const char *dob)
{
    NewPerson p;
    p.StudentCode = QString::fromLatin1(code);
    p.Surname = QString::fromLatin1(surname);
    p.Forename = QString::fromLatin1(forename);
    p.Sex = QString::fromLatin1(sex);
    p.DOB = QString::fromLatin1(dob);
    return p;
}

const QString kGenerator = QStringLiteral(KIVO_BINARY_DIR "/tools/kivo-templatedb");
const QString kSetPassword = QStringLiteral(KIVO_BINARY_DIR "/tools/kivo-set-admin-password");

} // namespace

// Every test works on its own database path in a fresh temporary folder, with a connection string
// to match. Boxes the code under test would show are collected in m_boxes, and
// faults::failDataStatement makes a chosen statement fail. Both are set for the whole process, so
// init and cleanup have to put them back around each test.
class TestWorkingDb : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void builtTemplatesHoldTheSchemaAndFirstRows();
    void generatorLoadsTsvFilesInFileOrder();
    void generatorRefusesAFaultyTsvFile();
    void generatorOutputIsTheSameEveryTime();

    void creatingAPersonWritesSevenRows();
    void creatingAPersonWritesAllOrNothing_data();
    void creatingAPersonWritesAllOrNothing();
    void studentCodeIsUnique();

    void checkOnCurrentDatabaseChangesNothing();
    void pre51DatabaseUpgrades();
    void failedUpgradeLeavesTheFileAsItWas_data();
    void failedUpgradeLeavesTheFileAsItWas();
    void halfUpgradedDatabaseFailsAtOnce();
    void checkWithoutPeopleTableReportsAnError();

    void passwordHashes();
    void passwordLists_data();
    void passwordLists();
    void setAdminPasswordTool();
    void firstInstallStoresTheInstitution_data();
    void firstInstallStoresTheInstitution();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_cs;
    test::DbBoxes m_boxes;
};

void TestWorkingDb::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Points the common data folder at the temporary one, so that nothing is read from or written
    // to the real place.
    qputenv("KIVO_COMMON_APPDATA", m_dir->path().toUtf8());
    m_path = m_dir->filePath(QStringLiteral("KIVORuzaData.mdb"));
    m_cs = connectionStringFor(m_path);
    // Emptied before it is installed, so texts collected by an earlier test cannot turn up in this
    // one.
    m_boxes = {};
    m_boxes.install();
    faults::clear();
}

void TestWorkingDb::cleanup()
{
    // A fault that was set but never reached would otherwise hit a statement in the next test.
    faults::clear();
    setDbUi({});
    m_dir.reset();
}

void TestWorkingDb::builtTemplatesHoldTheSchemaAndFirstRows()
{
    const QString templatePath = QStringLiteral(KIVO_PROGRAM_DIR "/Data/KIVORuzaEmptyDatabase.mdb");
    const QString imagePath = QStringLiteral(KIVO_PROGRAM_DIR "/Data/image_database.mdb");
    QVERIFY2(QFile::exists(templatePath), qPrintable(templatePath));
    // Work on a copy: the template in the program folder stays as built.
    QVERIFY(QFile::copy(templatePath, m_path));
    Connection connection;
    connection.openFile(m_path);
    QCOMPARE(connection.tableNames(), schema::workingDatabaseTables());
    QCOMPARE(connection.columnNames(QStringLiteral("People")),
             (QStringList{"StudentCode", "Surname", "Forename", "Sex", "DOB", "Reasoning", "VerbalIQ", "Reading",
                          "Spelling", "Memory", "Reasoning_Date", "VerbalIQ_Date", "Reading_Date", "Spelling_Date",
                          "Memory_Date", "Comment", "Show_Name", "GroupName", "password", "Dob_as_pw"}));
    // The User ID and two sets of 102 columns, 205 in all.
    QCOMPARE(connection.columnNames(QStringLiteral("VerbalIQ")).size(), 1 + 102 + 102);
    QCOMPARE(connection.columnNames(QStringLiteral("DigitSpan")).last(), QStringLiteral("Number_of_practices"));
    QVERIFY(connection.columnNames(QStringLiteral("VerbalIQ_Items")).contains(QStringLiteral("Link word")));
    QCOMPARE(count(connection, QStringLiteral("People")), 0);
    QCOMPARE(rowText(connection, QStringLiteral("SELECT Product_Name, Institution, Xtra_Integer FROM Customer_Details")),
             QStringLiteral("KIVOPLUS||0"));
    // A template may be built with or without an administrator password, so both an empty value
    // and a hash are accepted here.
    const QString admin = connection.scalar(QStringLiteral("SELECT Admin_Password FROM Customer_Details")).toString();
    QVERIFY2(admin.isEmpty() || isPasswordHash(admin), "the administrator password is never stored in clear");
    QCOMPARE(rowText(connection, QStringLiteral("SELECT * FROM KIVO_Groups")), QStringLiteral("1|Universal||1|1|"));
    // In this mode SQLite deletes its journal at the end of each transaction, so the closed
    // database is one single file that can be copied as it is.
    QCOMPARE(connection.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    connection.close();
    QVERIFY(Is_Version51_Database(m_cs));

    Connection image;
    image.openFile(imagePath);
    QCOMPARE(image.tableNames(), (QStringList{"VIQ_Indeces_Table", "images"}));
}

void TestWorkingDb::generatorLoadsTsvFilesInFileOrder()
{
    const QString content = m_dir->filePath(QStringLiteral("content"));
    const QString media = m_dir->filePath(QStringLiteral("media"));
    const QString out = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(content) && QDir().mkpath(media));
    // The score 30 stands twice and out of order, to show that rows are neither sorted nor merged.
    // The last cell of the second row is empty and becomes NULL in this table.
    writeFile(content + QStringLiteral("/Age16_Norms.tsv"), "Score\tCentile\tSS\n30\t5\t76\n12\t1\t\n30\t9\t99\n");
    // This file has Windows line ends and escapes. After the C++ compiler it holds back\\slash and
    // tab\there, which the generator turns into one backslash and a real tab. Empty cells in these
    // text columns come out as empty strings, not NULL.
    writeFile(content + QStringLiteral("/VerbalIQ_Items.tsv"),
              "bmp_1\tbmp_2\tLink word\tDist1\tDist2\tDist3\tDist4\tDist5\r\n"
              "a.bmp\tb.bmp\tBark\tSkin\tCold\tYellow\tChocolate\tSharp\r\n"
              "\t\tback\\\\slash\ttab\\there\t\t\t\t\r\n");
    writeFile(content + QStringLiteral("/images.tsv"), "id\tdata\n5\tpic5.png\n6\t\n");
    // The bytes include a zero, at which a plain literal would end, so the length is given. The
    // data cell of the images table names this file, and its bytes are what gets stored.
    writeFile(media + QStringLiteral("/pic5.png"), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));

    QString errors;
    QCOMPARE(runTool(kGenerator, {"--out", out, "--content", content, "--files", media}, {}, &errors), 0);
    QVERIFY2(errors.isEmpty(), qPrintable(errors));

    Connection working;
    working.openFile(out + QStringLiteral("/KIVORuzaEmptyDatabase.mdb"));
    // Here rowid follows the order of insertion, so sorting by it shows the order in which the
    // lines were loaded.
    QCOMPARE(rowText(working, QStringLiteral("SELECT * FROM Age16_Norms ORDER BY rowid")),
             QStringLiteral("30|5|76\n12|1|NULL\n30|9|99"));
    QCOMPARE(rowText(working, QStringLiteral("SELECT [Link word], Dist1, Dist5, bmp_1 FROM VerbalIQ_Items ORDER BY rowid")),
             QStringLiteral("Bark|Skin|Sharp|a.bmp\nback\\slash|tab\there||"));
    Connection image;
    image.openFile(out + QStringLiteral("/image_database.mdb"));
    Recordset rs;
    rs.open(image, QStringLiteral("SELECT id, data FROM images ORDER BY rowid"), LockType::ReadOnly);
    QCOMPARE(rs.field(QStringLiteral("data")).toByteArray(), QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11));
    rs.moveNext();
    QCOMPARE(rs.field(QStringLiteral("id")).toInt(), 6);
    QVERIFY(rs.field(QStringLiteral("data")).isNull());
}

void TestWorkingDb::generatorRefusesAFaultyTsvFile()
{
    struct Case { const char *file; QByteArray text; const char *message; };
    const QList<Case> cases{
        {"Age16_Norms.tsv", "Score\tPercent\n1\t2\n", "Age16_Norms.tsv:1: Age16_Norms has no column named Percent"},
        {"Age16_Norms.tsv", "Score\tCentile\n1\t2\t3\n", "Age16_Norms.tsv:2: 3 cells where the header names 2"},
        {"Norms.tsv", "Score\n1\n", "Norms.tsv:0: no table named Norms"},
        {"images.tsv", "id\tdata\n1\tnothere.png\n", "images.tsv:2: file nothere.png not found"},
    };
    for (const Case &c : cases) {
        const QString content = m_dir->filePath(QStringLiteral("bad"));
        const QString out = m_dir->filePath(QStringLiteral("badout"));
        // The file of the case before would otherwise be loaded again along with the new one.
        QDir(content).removeRecursively();
        QVERIFY(QDir().mkpath(content));
        writeFile(content + QLatin1Char('/') + QLatin1String(c.file), c.text);
        QString errors;
        QCOMPARE(runTool(kGenerator, {"--out", out, "--content", content}, {}, &errors), 1);
        QVERIFY2(errors.contains(QLatin1String(c.message)), qPrintable(errors));
        // A refused file must leave no database behind, not even one with the tables filled so
        // far.
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
    }
}

void TestWorkingDb::generatorOutputIsTheSameEveryTime()
{
    const QString content = m_dir->filePath(QStringLiteral("content"));
    QVERIFY(QDir().mkpath(content));
    writeFile(content + QStringLiteral("/WordRecognitionItems.tsv"),
              "Target_word\tDistractor1\tDistractor2\tDistractor3\tDistractor4\nhouse\thowse\thous\thoose\thause\n");
    const QString a = m_dir->filePath(QStringLiteral("a"));
    const QString b = m_dir->filePath(QStringLiteral("b"));
    // Two runs on the same content go to separate folders and are compared byte by byte, so a time
    // stamp or random value in the output would show up.
    QCOMPARE(runTool(kGenerator, {"--out", a, "--content", content}), 0);
    QCOMPARE(runTool(kGenerator, {"--out", b, "--content", content}), 0);
    for (const QString &name : {QStringLiteral("KIVORuzaEmptyDatabase.mdb"), QStringLiteral("image_database.mdb")}) {
        const QByteArray first = test::fileBytes(a + QLatin1Char('/') + name);
        // Two empty results would be equal as well, so the first must hold something.
        QVERIFY(!first.isEmpty());
        QVERIFY2(first == test::fileBytes(b + QLatin1Char('/') + name), qPrintable(name));
    }
}

void TestWorkingDb::creatingAPersonWritesSevenRows()
{
    test::createWorkingDatabase(m_path);
    Connection connection;
    connection.open(m_cs);
    QList<int> steps;
    createPersonWithResultRows(connection, person("CARANN345QRS", "Carter-Jones", "Anne - Marie", "F", "29/02/84"),
                               [&steps](int step) { steps << step; });
    // The callback is told how many rows are written, and only at three points: after the People
    // row, after the fourth and after the seventh. Seven is the People row and one row in each of
    // the six result tables.
    QCOMPARE(steps, (QList<int>{1, 4, 7}));
    // The person given sets only the first five columns. The rest are the starting values of a new
    // row: scores 0, no date, the group Universal and an empty password that is not NULL.
    QCOMPARE(rowText(connection, QStringLiteral("SELECT StudentCode, Surname, Forename, Sex, DOB, Reasoning, VerbalIQ, Reading, "
                                                "Spelling, Memory, Reasoning_Date, Show_Name, Dob_as_pw, password, GroupName "
                                                "FROM People")),
             QStringLiteral("CARANN345QRS|Carter-Jones|Anne - Marie|F|29/02/84|0|0|0|0|0|NULL|1|1||Universal"));
    for (const QString &table : schema::resultTables()) {
        // Only the User ID: every other cell empty.
        const qsizetype columns = connection.columnNames(table).size();
        // The expected text grows with the table: four columns give the code followed by three
        // times |NULL.
        QCOMPARE(rowText(connection, QStringLiteral("SELECT * FROM ") + table),
                 QStringLiteral("CARANN345QRS") + QStringLiteral("|NULL").repeated(columns - 1));
    }
}

void TestWorkingDb::creatingAPersonWritesAllOrNothing_data()
{
    QTest::addColumn<int>("failing");
    // The numbers count the data statements of one creation. People is 1 and the result tables
    // follow in order, so the fifth of them is statement 6.
    QTest::newRow("People row") << 1;
    QTest::newRow("Reasoning row") << 2;
    QTest::newRow("VerbalIQ_Times row") << 4;
    QTest::newRow("Word_Recognition row (fifth)") << 6;
    QTest::newRow("DigitSpan row (sixth)") << 7;
}

void TestWorkingDb::creatingAPersonWritesAllOrNothing()
{
    QFETCH(int, failing);
    test::createWorkingDatabase(m_path);
    Connection connection;
    connection.open(m_cs);
    // This person is stored before the fault is set. The row must survive, which shows that
    // undoing the second creation takes back nothing else.
    createPersonWithResultRows(connection, person("FIRST1234ABC", "First", "Person", "M", "01/01/90"));
    QList<int> steps;
    // Counting starts here, so statement 1 is the People row of the second person.
    faults::failDataStatement(failing);
    QVERIFY_THROWS_EXCEPTION(DbError, createPersonWithResultRows(connection, person("SECOND123ABC", "Second", "Person", "F", "02/02/92"),
                                                                 [&steps](int step) { steps << step; }));
    QVERIFY(!steps.contains(7));
    // A transaction left open would keep its lock on the file and draw later statements on this
    // connection into it.
    QVERIFY(!connection.inTransaction());
    QCOMPARE(rowText(connection, QStringLiteral("SELECT StudentCode FROM People")), QStringLiteral("FIRST1234ABC"));
    for (const QString &table : schema::resultTables())
        QCOMPARE(rowText(connection, QStringLiteral("SELECT StudentCode FROM ") + table), QStringLiteral("FIRST1234ABC"));
}

void TestWorkingDb::studentCodeIsUnique()
{
    test::createWorkingDatabase(m_path);
    Connection connection;
    connection.open(m_cs);
    createPersonWithResultRows(connection, person("SMIJOH123ABC", "Smith", "John", "M", "05/03/85"));
    try {
        createPersonWithResultRows(connection, person("SMIJOH123ABC", "Smith", "Jane", "F", "06/03/85"));
        // Reached only if the second creation did not throw; without it the test would pass with
        // no check of the error.
        QFAIL("a second person took the same User ID");
    } catch (const DbError &error) {
        QCOMPARE(error.number(), 19); // constraint
    }
    QCOMPARE(rowText(connection, QStringLiteral("SELECT Forename FROM People")), QStringLiteral("John"));
    // One row in each table shows that the refused person left nothing behind there.
    for (const QString &table : schema::resultTables())
        QCOMPARE(count(connection, table), 1);

    // A deleted person's result rows keep the code in use.
    QVERIFY(!studentCodeInUse(connection, QStringLiteral("NEWONE111AAA")));
    // Only the People row goes; the result rows stay and still hold the code. The question below
    // is put in small letters, so the comparison must not depend on case.
    connection.execute(QStringLiteral("DELETE FROM People"));
    QVERIFY(studentCodeInUse(connection, QStringLiteral("smijoh123abc")));
}

void TestWorkingDb::checkOnCurrentDatabaseChangesNothing()
{
    test::createWorkingDatabase(m_path);
    // The checks open the file through their own connections. Comparing the bytes before and after
    // shows that looking at a current database does not write to it.
    const QByteArray before = test::fileBytes(m_path);
    QVERIFY(Groups_Table_Exists(m_cs));
    QVERIFY(DobAsPw_Field_Exists(m_cs));
    QVERIFY(Is_Version51_Database(m_cs));
    QCOMPARE(test::fileBytes(m_path), before);
}

void TestWorkingDb::pre51DatabaseUpgrades()
{
    // Builds the older layout from a script. All three checks must say no before the upgrade, or
    // its success would prove nothing.
    test::createDatabaseFromSqlFile(m_path, QStringLiteral(KIVO_TEST_DATA_DIR "/db/pre51.sql"));
    QVERIFY(!Groups_Table_Exists(m_cs));
    QVERIFY(!DobAsPw_Field_Exists(m_cs));
    QVERIFY(!Is_Version51_Database(m_cs));

    QVERIFY(Upgrade_To_Version51(m_cs));
    // The upgrade reports a failure in a box, so an empty list means it ran without complaint.
    QCOMPARE(m_boxes.okTexts, QStringList());
    QVERIFY(Is_Version51_Database(m_cs));

    Connection connection;
    connection.open(m_cs);
    QCOMPARE(connection.columnNames(QStringLiteral("KIVO_Groups")),
             (QStringList{"GroupID", "GroupName", "Password", "Dob_as_pw", "Show_Name", "XtraField"}));
    QCOMPARE(rowText(connection, QStringLiteral("SELECT * FROM KIVO_Groups")), QStringLiteral("1|Universal||1|1|"));
    // The older table has 16 columns; the four new ones are added behind them, from index 16 on,
    // so the old columns keep their places.
    QCOMPARE(connection.columnNames(QStringLiteral("People")).mid(16),
             (QStringList{"Show_Name", "GroupName", "password", "Dob_as_pw"}));
    // Upgraded people get the group Universal and 1 for Show_Name and Dob_as_pw, and their
    // password is NULL. Scores, dates and comments stay as they were.
    QCOMPARE(rowText(connection, QStringLiteral("SELECT * FROM People ORDER BY rowid")),
             QStringLiteral("SMIJOH123ABC|Smith|John|M|05/03/85|1|0|0|0|0|2014-06-02|NULL|NULL|NULL|NULL|Read slowly|1|Universal|NULL|1\n"
                            "OBRANN456XYZ|O'Brien|Ann|F|17/11/01|0|0|0|0|0|NULL|NULL|NULL|NULL|NULL|NULL|1|Universal|NULL|1"));
    QCOMPARE(rowText(connection, QStringLiteral("SELECT Product_Name, Institution, Xtra_Integer FROM Customer_Details")),
             QStringLiteral("KIVOPLUS|Old College|1"));
    // The clear-text administrator password of the older version is now its hash.
    const QString admin = connection.scalar(QStringLiteral("SELECT Admin_Password FROM Customer_Details")).toString();
    QVERIFY2(isPasswordHash(admin), qPrintable(admin));
    // The old password must still open the program, so the hash has to be made from the stored
    // clear text and not from a new value.
    QVERIFY(verifyPassword(QStringLiteral("oldpass"), admin));
    QCOMPARE(rowText(connection, QStringLiteral("SELECT * FROM DigitSpan")), QStringLiteral("SMIJOH123ABC|58|58|31"));

    // A person added afterwards can have an empty password.
    connection.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, password) VALUES ('NEWPER111AAA', 'New', '')"));
    QCOMPARE(rowText(connection, QStringLiteral("SELECT password FROM People WHERE StudentCode = 'NEWPER111AAA'")), QString());
    // The two upgraded people have NULL, while the person added above has an empty string and is
    // not counted.
    QCOMPARE(rowText(connection, QStringLiteral("SELECT count(*) FROM People WHERE password IS NULL")), QStringLiteral("2"));
}

void TestWorkingDb::failedUpgradeLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("failing");
    // The numbers count the data statements of the upgrade from its first one. The rows pick
    // points at the start, in the middle and late, so that ever more finished work has to be
    // undone.
    QTest::newRow("creating the groups table") << 1;
    QTest::newRow("the Universal row") << 2;
    QTest::newRow("adding GroupName") << 4;
    QTest::newRow("adding Dob_as_pw") << 6;
    QTest::newRow("setting Show_Name") << 7;
    QTest::newRow("clearing the passwords") << 10;
}

void TestWorkingDb::failedUpgradeLeavesTheFileAsItWas()
{
    QFETCH(int, failing);
    test::createDatabaseFromSqlFile(m_path, QStringLiteral(KIVO_TEST_DATA_DIR "/db/pre51.sql"));
    // Read before the upgrade, because the test asks for the identical file afterwards and not
    // only for the same tables.
    const QByteArray before = test::fileBytes(m_path);
    faults::failDataStatement(failing);
    QVERIFY(!Upgrade_To_Version51(m_cs));
    // 10 is SQLite's number for a disk I/O error. Comparing the whole list also shows that the
    // user sees one box and not several.
    QCOMPARE(m_boxes.okTexts, QStringList{QStringLiteral("Error with updating to v5.1 database: disk I/O error (injected) - "
                                                         "Error number 10")});
    QVERIFY(test::fileBytes(m_path) == before);
    // A journal left beside the file would be taken by SQLite as unfinished work and rolled back
    // at the next opening.
    QVERIFY(!QFile::exists(m_path + QStringLiteral("-journal")));
    QVERIFY(!Is_Version51_Database(m_cs));
}

void TestWorkingDb::halfUpgradedDatabaseFailsAtOnce()
{
    test::createDatabaseFromSqlFile(m_path, QStringLiteral(KIVO_TEST_DATA_DIR "/db/half-upgraded.sql"));
    const QByteArray before = test::fileBytes(m_path);
    // The check compares the name exactly, but SQLite ignores case in table names. So the table
    // counts as missing here, and creating it fails further down because it already exists.
    QVERIFY(!Groups_Table_Exists(m_cs)); // "kivo_groups" in small letters does not count
    QVERIFY(!Is_Version51_Database(m_cs));
    // The second attempt stands for the next start of the program: it must fail in the same way,
    // as the first one changed nothing.
    for (int start = 0; start < 2; ++start)
        QVERIFY(!Upgrade_To_Version51(m_cs));
    const QString box = QStringLiteral("Error with updating to v5.1 database: table KIVO_Groups already exists - Error number 1");
    QCOMPARE(m_boxes.okTexts, (QStringList{box, box}));
    QVERIFY(test::fileBytes(m_path) == before);
}

void TestWorkingDb::checkWithoutPeopleTableReportsAnError()
{
    test::createDatabaseFromSql(m_path, QStringLiteral("CREATE TABLE KIVO_Groups (GroupID NUMBER);"));
    // The groups table alone satisfies the first check, so the version check goes on to People and
    // throws there; it does not answer with a plain no.
    QVERIFY(Groups_Table_Exists(m_cs));
    QVERIFY_THROWS_EXCEPTION(DbError, Is_Version51_Database(m_cs));
    QVERIFY_THROWS_EXCEPTION(DbError, Is_Version51_Database(connectionStringFor(m_dir->filePath(QStringLiteral("none.mdb")))));
    // SQLite can create a missing file on opening. A mere check must not leave an empty database
    // behind.
    QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("none.mdb"))));
}

void TestWorkingDb::passwordHashes()
{
    const QString hash = hashPassword(QStringLiteral("Tr0ub4dor, & 3"));
    // The fixed start gives the method and its costs: 19456 KiB of memory, two passes and one
    // lane. Hashes already stored carry their own values in the same place.
    QVERIFY2(hash.startsWith(QStringLiteral("$argon2id$v=19$m=19456;t=2;p=1$")), qPrintable(hash));
    // Stored passwords can be a list divided by commas. The usual Argon2 text has commas between
    // its costs; here they are semicolons, so a hash stays in one piece when the list is split.
    QVERIFY(!hash.contains(QLatin1Char(',')));
    QVERIFY(isPasswordHash(hash));
    QVERIFY(hash != hashPassword(QStringLiteral("Tr0ub4dor, & 3"))); // salted
    QVERIFY(verifyPassword(QStringLiteral("Tr0ub4dor, & 3"), hash));
    QVERIFY(!verifyPassword(QStringLiteral("tr0ub4dor, & 3"), hash));
    QVERIFY(!verifyPassword(QString(), hash));
    // The stored text is not itself a password: typing it in must fail.
    QVERIFY(!verifyPassword(hash, hash));
}

void TestWorkingDb::passwordLists_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("accepted");
    static const QString hashed = hashPassword(QStringLiteral("letmein"));
    QTest::newRow("clear text, exact") << "oldpass" << "oldpass" << true;
    QTest::newRow("clear text, other case") << "OldPass" << "oldpass" << false;
    QTest::newRow("second entry of a list") << "two" << "one,two,three" << true;
    // Clear text and hashes can stand side by side in one list, and each entry is compared in its
    // own way.
    QTest::newRow("hash in a list") << "letmein" << QStringLiteral("one,") + hashed << true;
    // The list is split before anything is compared, so the entries are one and two, and a typed
    // text with a comma matches neither.
    QTest::newRow("whole list is no entry") << "one,two" << "one,two" << false;
    // Splitting an empty text could yield one empty entry; an empty typed password must not match
    // it.
    QTest::newRow("empty list accepts nothing") << "" << "" << false;
}

void TestWorkingDb::passwordLists()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);
    QCOMPARE(verifyPasswordInList(typed, stored), accepted);
}

void TestWorkingDb::setAdminPasswordTool()
{
    test::createWorkingDatabase(m_path);
    QString errors;
    // The password comes in as a line on standard input. The line end is not part of it, as the
    // check against the bare text below shows.
    QCOMPARE(runTool(kSetPassword, {m_path}, "Assessor 1\n", &errors), 0);
    Connection connection;
    connection.open(m_cs);
    const QString stored = connection.scalar(QStringLiteral("SELECT Admin_Password FROM Customer_Details")).toString();
    QVERIFY(isPasswordHash(stored));
    QVERIFY(verifyPassword(QStringLiteral("Assessor 1"), stored));
    // Closed before the tool runs again, so that this connection does not stand in its way.
    connection.close();

    QCOMPARE(runTool(kSetPassword, {m_path}, "\n", &errors), 1);
    QVERIFY2(errors.contains(QLatin1String("the password is empty")), qPrintable(errors));
    const QString missing = m_dir->filePath(QStringLiteral("missing.mdb"));
    QCOMPARE(runTool(kSetPassword, {missing}, "x\n", &errors), 1);
    QVERIFY(!QFile::exists(missing));
    connection.open(m_cs);
    // Hashes are salted, so even storing the same password again would change this text. Equality
    // shows that neither refused run wrote to the database.
    QCOMPARE(connection.scalar(QStringLiteral("SELECT Admin_Password FROM Customer_Details")).toString(), stored);
}

void TestWorkingDb::firstInstallStoresTheInstitution_data()
{
    QTest::addColumn<QString>("institution");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stored");
    // Blanks around the name are cut off, and the accented letter must come through the
    // environment and the script unharmed.
    QTest::newRow("a name") << QStringLiteral("  Hill School, Année 2  ") << 0 << QStringLiteral("Hill School, Année 2");
    QTest::newRow("none given") << QString() << 0 << QString();
    // 256 characters are refused with exit code 1 and not shortened to fit.
    QTest::newRow("too long") << QString(256, QLatin1Char('x')) << 1 << QString();
}

// The install script, as scripts/run starts it without a terminal: the password and the
// institution come from the environment, and the installed template holds both.
void TestWorkingDb::firstInstallStoresTheInstitution()
{
    QFETCH(QString, institution);
    QFETCH(int, exitCode);
    QFETCH(QString, stored);
    QProcess install;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIVO_BUILD_DIR"), QStringLiteral(KIVO_BINARY_DIR));
    env.insert(QStringLiteral("KIVO_COMMON_APPDATA"), m_dir->path());
    env.insert(QStringLiteral("KIVO_ADMIN_PASSWORD"), QStringLiteral("Assessor 1"));
    // A null string stands for a variable that is not set at all. It is removed explicitly, since
    // the environment copied above may hold one.
    if (institution.isNull())
        env.remove(QStringLiteral("KIVO_INSTITUTION"));
    else
        env.insert(QStringLiteral("KIVO_INSTITUTION"), institution);
    install.setProcessEnvironment(env);
    // With the null device as input, a prompt would meet the end of input at once instead of
    // waiting for someone to type.
    install.setStandardInputFile(QProcess::nullDevice());
    install.start(QStringLiteral(KIVO_TEST_DATA_DIR "/../../scripts/install-data"), {});
    QVERIFY(install.waitForFinished(60000));
    QCOMPARE(install.exitCode(), exitCode);
    const QString installed = m_dir->filePath(QStringLiteral("Vamor Research/KIVO Vavu/5.0/KIVORuzaEmptyDatabase.mdb"));
    // A refused installation must leave neither the template nor the hidden .new file beside it,
    // so that a later run finds no half-made data.
    if (exitCode != 0) {
        QVERIFY(!QFile::exists(installed));
        QVERIFY(!QFile::exists(m_dir->filePath(QStringLiteral("Vamor Research/KIVO Vavu/5.0/.KIVORuzaEmptyDatabase.mdb.new"))));
        return;
    }
    Connection connection;
    connection.openFile(installed);
    // For the row without an institution, stored is a null string, which Qt treats as equal to the
    // empty text in the database.
    QCOMPARE(connection.scalar(QStringLiteral("SELECT Institution FROM Customer_Details")).toString(), stored);
    QVERIFY(verifyPassword(QStringLiteral("Assessor 1"),
                           connection.scalar(QStringLiteral("SELECT Admin_Password FROM Customer_Details")).toString()));
}

QTEST_GUILESS_MAIN(TestWorkingDb)
#include "tst_workingdb.moc"
