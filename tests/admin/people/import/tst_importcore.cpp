/*
 * Exercises the pupil import below the screen, from the bytes of a file to the rows in the
 * database. Small table-driven tests check one record or one date; others chain readImportFile,
 * scanImportLines and importRecords, as an import does, and then query the database. The tests
 * share one temporary directory, and init puts a fresh working database in it before each of them.
 * Further tests make the import fail, by an injected database fault or by a memory limit, and
 * check that no rows stay behind and no transaction stays open. Another traces SQL to prove that
 * reading and hashing are over before the write transaction starts.
 */
#include "admin/people/import/ImportFile.h"
#include "admin/people/import/ImportRules.h"
#include "admin/people/import/PupilImport.h"
#include "common/Password.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FaultInjection.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <stdexcept>

#include <sys/resource.h>

namespace {

// The scan and the record check take the current day as an argument. A fixed one keeps the
// verdicts that depend on age the same whenever the tests run: someone born on 12/05/2015 is 11 on
// this day.
const QDate kToday(2026, 6, 1);

// KIVO_TEST_DATA_DIR must be defined by the build as a string literal, because it is joined to
// "/import/" at compile time.
QString fixture(const char *name)
{
    return QStringLiteral(KIVO_TEST_DATA_DIR "/import/") + QString::fromLatin1(name);
}

} // namespace

class TestImportCore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each test function, and for a function with a
    // _data partner before and after each of its rows.
    void init();
    void cleanup();
    void recordRules_data();
    void recordRules();
    void datesReadDayFirst_data();
    void datesReadDayFirst();
    void textEncodingsAndLineEnds_data();
    void textEncodingsAndLineEnds();
    void unfitFilesAreRefused();
    void brokenFileListsEveryInvalidRecord();
    void longListOfInvalidRecordsIsCut();
    void importWritesPeopleResultRowsAndGroups();
    void secondImportMakesNewIdsAndNoSecondGroup();
    void failureLeavesNothingWritten();
    void slowWorkHappensBeforeTheWriteTransaction();
    void hashThatCannotBeMadeStopsTheImport();

private:
    // Gives one string per person in the order of insertion, so that a whole import can be
    // compared in one step.
    QStringList peopleRows(kivo::Connection &c);
    // Lives as long as the test object, so files written by one test are still there for the next.
    // A test that reuses a file name has to remove or truncate the file first.
    QTemporaryDir m_tmp;
    QString m_db;
};

// Starts each test from a new database whose single group is "Universal"; the group counts and
// group lists expected further down rely on that.
void TestImportCore::init()
{
    m_db = m_tmp.filePath(QStringLiteral("KIVORuzaData.mdb"));
    QFile::remove(m_db);
    // The temporary QFile is destroyed at the end of the statement, which closes the file again
    // and leaves it empty for the connection to open.
    QFile(m_db).open(QIODevice::WriteOnly);
    kivo::Connection c;
    c.openFile(m_db);
    kivo::schema::createWorkingDatabase(c, QString());
}

// Runs after a failed test as well, so a fault that was armed but not reached cannot hit a
// statement of the next test.
void TestImportCore::cleanup()
{
    kivo::faults::clear();
}

// Each rejected row names the one message expected, so the rows also fix the order of the checks:
// the header line has both a wrong sex and a wrong date, and the sex is reported. For accepted
// rows the last column holds the rewritten sex and date.
void TestImportCore::recordRules_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("lineNumber");
    QTest::addColumn<QString>("verdict");
    QTest::addColumn<QString>("sexAndDob"); // fields 3 and 4 after a valid check

    // The trailing comma opens an empty fifth field, so this line has five. Six and seven fields
    // are accepted, as "FEMALE" and "male, seven fields" show; five and eight are not.
    QTest::newRow("five fields") << "Smith,John,M,1/3/1985," << 1 << "Record 1 has an incorrect number of fields." << "";
    QTest::newRow("eight fields") << "Smith,John,M,1/3/1985,,,x,y" << 4 << "Record 4 has an incorrect number of fields." << "";
    // Quotes protect nothing: the comma still splits, and the forename lands in the sex field.
    QTest::newRow("quoted comma") << "\"Smith, Jr\",John,M,1/3/1985,," << 2 << "Record 2 has an invalid or missing gender indicator." << "";
    QTest::newRow("no surname") << ",John,M,1/3/1985,," << 3 << "Record 3 has a missing surname." << "";
    QTest::newRow("no forename") << "Smith,,M,1/3/1985,," << 1 << "Record 1 has a missing forename." << "";
    QTest::newRow("sex X") << "Smith,John,X,1/3/1985,," << 1 << "Record 1 has an invalid or missing gender indicator." << "";
    // The sex field is not trimmed: " M" is refused although "M", "male" and "f" are accepted.
    QTest::newRow("sex leading blank") << "Smith,John, M,1/3/1985,," << 1 << "Record 1 has an invalid or missing gender indicator." << "";
    QTest::newRow("header line") << "Surname,Forename,Sex,DOB,Password,Group" << 1 << "Record 1 has an invalid or missing gender indicator." << "";
    QTest::newRow("31 February") << "Smith,John,M,31/02/1985,," << 1 << "Record 1 has an invalid or missing date of birth." << "";
    QTest::newRow("year 1925") << "Smith,John,M,12/05/1925,," << 1 << "Record 1 has an invalid or missing date of birth." << "";
    QTest::newRow("too young") << "Smith,John,M,12/05/2015,," << 1 << "Record 1 has an invalid or missing date of birth." << "";
    QTest::newRow("no year") << "Smith,John,M,12/05,," << 1 << "Record 1 has an invalid or missing date of birth." << "";
    // 51 characters is one more than the limit, the smallest length that must fail. The next row
    // does the same for the group, the last field checked here.
    QTest::newRow("long surname") << QString(51, u'a') + ",John,M,1/3/1985,," << 1 << "Record 1 has a field longer than 50 characters." << "";
    QTest::newRow("long group") << "Smith,John,M,1/3/1985,," + QString(51, u'g') << 1 << "Record 1 has a field longer than 50 characters." << "";
    QTest::newRow("male, seven fields") << "Smith,John,male,1/3/1985,,,note" << 1 << "OK" << "M 01/03/85";
    QTest::newRow("FEMALE") << "Smith,Jane,FEMALE,1/3/1985,pw,Year 7" << 1 << "OK" << "F 01/03/85";
    QTest::newRow("f") << "Smith,Jo,f,05-11-1990,," << 1 << "OK" << "F 05/11/90";
    // A time of midnight after the date is dropped, so 14/07/1990 00:00 is kept as 14/07/90.
    QTest::newRow("spreadsheet date cell") << "Smith,Jo,F,14/07/1990 00:00,," << 1 << "OK" << "F 14/07/90";
}

// ValidatePupil returns the verdict and also rewrites the list it is given: "male" becomes "M" and
// "1/3/1985" becomes "01/03/85". That is why the test keeps the list in a variable and looks into
// it after the call.
void TestImportCore::recordRules()
{
    QFETCH(QString, line);
    QFETCH(int, lineNumber);
    QFETCH(QString, verdict);
    QFETCH(QString, sexAndDob);
    // split keeps empty parts, so "Smith,John,M,1/3/1985,," gives six fields, the last two empty.
    // Skipping empty parts would make the field counts wrong.
    QStringList fields = line.split(u',');
    QCOMPARE(ValidatePupil(fields, lineNumber, kToday), verdict);
    // Rejected rows leave the expected value empty, and the state of their fields is not checked.
    if (verdict == u"OK")
        QCOMPARE(fields.at(2) + u' ' + fields.at(3), sexAndDob);
}

// An empty "stored" value means that the text is refused. Accepted dates come out as dd/MM/yy
// whatever form they had.
void TestImportCore::datesReadDayFirst_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("d/m/yyyy") << "1/3/1985" << "01/03/85";
    QTest::newRow("d/m/yy") << "1/3/85" << "01/03/85";
    QTest::newRow("dots") << "24.12.2001" << "24/12/01";
    QTest::newRow("iso") << "1985-03-01" << "01/03/85";
    QTest::newRow("month name") << "12 May 1990" << "12/05/90";
    QTest::newRow("short month") << " 3 sep 1977 " << "03/09/77";
    // 1988 is a leap year and 1987 is not, so the same day and month is accepted once and refused
    // once.
    QTest::newRow("leap day") << "29/02/1988" << "29/02/88";
    QTest::newRow("no leap day") << "29/02/1987" << "";
    // There is no month 13, and the date is not tried again with the month first, which would have
    // made it 13 March.
    QTest::newRow("month first") << "3/13/1985" << "";
    QTest::newRow("mixed separators") << "1/3-1985" << "";
    QTest::newRow("words") << "yesterday" << "";
    QTest::newRow("midnight time") << "14/07/1990 00:00" << "14/07/90";
    QTest::newRow("midnight with seconds") << "1985-03-01 00:00:00" << "01/03/85";
    QTest::newRow("short midnight") << "14/07/1990 0:00" << "14/07/90";
    // Only midnight counts as an empty time. Any other time, such as 13:45, makes the whole text
    // invalid instead of being cut off.
    QTest::newRow("afternoon time") << "14/07/1990 13:45" << "";
    QTest::newRow("time only") << "00:00" << "";
}

// Check_Date_Format gets no current day, unlike ValidatePupil, so these rows test the form of the
// text and the calendar but no age.
void TestImportCore::datesReadDayFirst()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QCOMPARE(Check_Date_Format(text), stored);
}

// The same line is written in several encodings and must come back as the same text; the later
// rows cover line ends and special characters.
void TestImportCore::textEncodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    const QString line = QStringLiteral("Müller,Jürgen,M,1/3/1985,,");
    // In Windows-1252 the single byte FC is "ü". In UTF-8 that byte cannot occur, so such a file
    // cannot be read as UTF-8 without loss.
    QTest::newRow("Windows-1252") << QByteArray("M\xfcller,J\xfcrgen,M,1/3/1985,,\r\n") << QStringList{line};
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFM\xC3\xBCller,J\xC3\xBCrgen,M,1/3/1985,,\r\n") << QStringList{line};
    // utf16() gives 16-bit units in the byte order of the machine, hence two bytes a character;
    // they are little-endian, as the row's name says, on a little-endian machine. This text has no
    // line end and must still give one line.
    QTest::newRow("UTF-16 LE") << (QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(line.utf16()), line.size() * 2))
                               << QStringList{line};
    // "Ł" is U+0141, so its high byte is 01 and not zero. The two rows without a mark thus hold a
    // letter outside the range where each second byte is zero.
    const QString lines2 = line + QStringLiteral("\r\nŁukasz,Øberg,F,2/4/1990,,\r\n");
    QTest::newRow("UTF-16 LE without mark") << QByteArray(reinterpret_cast<const char *>(lines2.utf16()), lines2.size() * 2)
                                            << QStringList{line, QStringLiteral("Łukasz,Øberg,F,2/4/1990,,")};
    // Built byte by byte with the high byte first, so the result is big-endian on any machine: "Ł"
    // becomes 01 41.
    QByteArray be;
    for (const QChar c : lines2)
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    QTest::newRow("UTF-16 BE without mark") << be << QStringList{line, QStringLiteral("Łukasz,Øberg,F,2/4/1990,,")};
    // An empty line in the middle is kept, because messages count lines by their place in the
    // file. The line end after the last record does not add a further empty line.
    QTest::newRow("LF only") << QByteArray("a,b\n\nc,d\n") << QStringList{"a,b", "", "c,d"};
    QTest::newRow("CR only") << QByteArray("a,b\r\rc,d") << QStringList{"a,b", "", "c,d"};
    // The bytes 80, 93 and 94 are the euro sign and the curly quotes in Windows-1252 but control
    // characters in Latin-1, so this row tells the two apart.
    QTest::newRow("euro sign") << QByteArray("\x80,\x93x\x94\r\n") << QStringList{QStringLiteral("€,“x”")};
}

// All rows write to the same file name; Truncate removes what the row before left there.
void TestImportCore::textEncodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    const QString path = m_tmp.filePath(QStringLiteral("in.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    // The bytes may still be in the buffer of the QFile until it is closed, and readImportFile
    // opens the file by its path.
    f.close();
    const kivo::ImportFileText text = kivo::readImportFile(path);
    QVERIFY2(text.ok, qPrintable(text.error));
    QCOMPARE(text.lines, lines);
}

// Three files are refused, each with its own message: one with binary content, one that is too big
// and one that does not exist. An empty file is no error; it yields no lines, no records and no
// errors.
void TestImportCore::unfitFilesAreRefused()
{
    kivo::ImportFileText text = kivo::readImportFile(fixture("nul.txt"));
    QVERIFY(!text.ok);
    QCOMPARE(text.error, QStringLiteral("The file is not a text file."));

    const QString big = m_tmp.filePath(QStringLiteral("big.txt"));
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray line("Smith,John,M,1/3/1985,,\r\n");
    // Each line is 25 bytes. The loop goes on while the count is still at the limit or below, so
    // the file ends at most 25 bytes above it, close to the smallest size that must be refused.
    for (qint64 written = 0; written <= kivo::maxImportFileBytes; written += line.size())
        f.write(line);
    f.close();
    text = kivo::readImportFile(big);
    QVERIFY(!text.ok);
    QCOMPARE(text.error, QStringLiteral("The file is too large to import (over 1 MB)."));

    const QString missing = m_tmp.filePath(QStringLiteral("missing.txt"));
    text = kivo::readImportFile(missing);
    QVERIFY(!text.ok);
    QCOMPARE(text.error, QStringLiteral("The file could not be read: ") + missing);

    text = kivo::readImportFile(fixture("empty.txt"));
    QVERIFY(text.ok);
    const kivo::ImportScan scan = kivo::scanImportLines(text.lines, kToday);
    QCOMPARE(scan.lineCount, 0);
    QCOMPARE(scan.errorCount(), 0);
}

// With 30,000 bad records the summary still gives the full count but lists the first 20 and then
// the rest as a number: 30000 - 20 = 29980.
void TestImportCore::longListOfInvalidRecordsIsCut()
{
    QStringList lines;
    for (int i = 0; i < 30000; ++i)
        lines << QStringLiteral("Smith,John,X,1/3/1985,,");
    const kivo::ImportScan scan = kivo::scanImportLines(lines, kToday);
    QString expected = QStringLiteral("30000 record(s) could not be imported because of invalid data.\n\n"
                                      "Erroneous records are:\n\n");
    for (int n = 1; n <= 20; ++n)
        expected += QStringLiteral("Record %1 has an invalid or missing gender indicator.\n").arg(n);
    expected += QStringLiteral("... and 29980 more erroneous record(s).\n");
    QCOMPARE(kivo::invalidRecordsSummary(scan), expected);
}

// The five lines are one empty, one good and three bad. The empty line is neither a record nor an
// error, but it takes a line number, so the first bad record is number 3.
void TestImportCore::brokenFileListsEveryInvalidRecord()
{
    const kivo::ImportFileText text = kivo::readImportFile(fixture("broken.txt"));
    QVERIFY(text.ok);
    const kivo::ImportScan scan = kivo::scanImportLines(text.lines, kToday);
    QCOMPARE(scan.lineCount, 5);
    QCOMPARE(scan.records.size(), 1);
    QCOMPARE(scan.records.at(0).lineNumber, 2); // the empty first line is counted
    QCOMPARE(scan.records.at(0).group, QString()); // no CR left on the last field
    QCOMPARE(kivo::invalidRecordsSummary(scan),
             QStringLiteral("3 record(s) could not be imported because of invalid data.\n\nErroneous records are:\n\n"
                            "Record 3 has an invalid or missing date of birth.\n"
                            "Record 4 has an invalid or missing gender indicator.\n"
                            "Record 5 has an incorrect number of fields.\n"));
}

// scalar returns a single value, so the columns are joined into one string and each person is
// fetched by a query of its own, with OFFSET counting up in rowid order. In SQL a NULL makes the
// whole joined string NULL, so a NULL in any of these columns shows as an empty row.
QStringList TestImportCore::peopleRows(kivo::Connection &c)
{
    QStringList rows;
    const QVariant n = c.scalar(QStringLiteral("SELECT COUNT(*) FROM People"));
    for (int i = 0; i < n.toInt(); ++i) {
        const QString sql = QStringLiteral("SELECT Surname || '|' || Forename || '|' || Sex || '|' || DOB || '|' || "
                                           "GroupName || '|' || Dob_as_pw || '|' || Show_Name || '|' || "
                                           "(Reasoning + VerbalIQ + Reading + Spelling + Memory) "
                                           "FROM People ORDER BY rowid LIMIT 1 OFFSET %1").arg(i);
        rows << c.scalar(sql).toString();
    }
    return rows;
}

// Follows three records into each table they touch. Names with quotes and SQL in them must arrive
// unchanged, an empty group must become "Universal", and Dob_as_pw must be 0 for the person with a
// password and 1 for those without.
void TestImportCore::importWritesPeopleResultRowsAndGroups()
{
    const kivo::ImportFileText text = kivo::readImportFile(fixture("valid.txt"));
    QVERIFY(text.ok);
    const kivo::ImportScan scan = kivo::scanImportLines(text.lines, kToday);
    QCOMPARE(scan.errorCount(), 0);
    QCOMPARE(scan.records.size(), 3);

    kivo::Connection c;
    c.openFile(m_db);
    QList<int> progress;
    const QList<kivo::ImportedPerson> done = kivo::importRecords(c, scan.records, [&](int n) { progress << n; });
    QCOMPARE(done.size(), 3);
    // A step is reported for each password hashed and each person written: 1 + 3 = 4.
    QCOMPARE(progress.last(), 4); // one hash and three rows

    QCOMPARE(peopleRows(c), (QStringList{
                                "O'Neill|D'Arcy|M|01/03/85|St. Mary's|0|1|0",
                                "Robert'); DROP TABLE People;--|Bob|F|02/03/85|Universal|1|1|0",
                                "Carter-Jones|Amy Jo|F|12/05/90|Year 7|1|1|0",
                            }));
    // Six letters, three digits from 0 to 8 and three more letters. The start OONDOA checked below
    // is "O'N" and "D'A" with an O in the place of each apostrophe.
    static const QRegularExpression idRule(QStringLiteral("^[A-Z]{6}[0-8]{3}[A-Z]{3}$"));
    QVERIFY(done.at(0).studentCode.startsWith(QStringLiteral("OONDOA")));
    for (const kivo::ImportedPerson &p : done) {
        QVERIFY2(idRule.match(p.studentCode).hasMatch(), qPrintable(p.studentCode));
        for (const QString &table : kivo::schema::resultTables()) {
            // A table name cannot be a bound parameter, so it is put into the SQL text; the names
            // come from the schema. The code is bound as ?c.
            const QVariant rows = c.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE StudentCode = ?c").arg(table),
                                           {{QStringLiteral("c"), p.studentCode}});
            QCOMPARE(rows.toInt(), 1);
        }
    }
    // The password is kept only as a hash; empty passwords stay empty.
    const QString stored = c.scalar(QStringLiteral("SELECT password FROM People WHERE StudentCode = ?c"),
                                    {{QStringLiteral("c"), done.at(0).studentCode}}).toString();
    QVERIFY(kivo::isPasswordHash(stored));
    // Each hash has its own random salt, so it cannot be compared with a fixed string and has to
    // be verified against the password.
    QVERIFY(kivo::verifyPassword(QStringLiteral("it's"), stored));
    QCOMPARE(c.scalar(QStringLiteral("SELECT password FROM People WHERE StudentCode = ?c"),
                      {{QStringLiteral("c"), done.at(1).studentCode}}).toString(), QString());

    // Two new groups; "Universal" was already there.
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(GroupName || ':' || Show_Name || ':' || "
                                     "ifnull(Dob_as_pw, 'null'), '|') FROM KIVO_Groups")).toString(),
             QStringLiteral("Universal:1:1|St. Mary's:1:null|Year 7:1:null"));
}

// Both lines have the same name and are imported twice, so four people compete for codes with the
// same letters. The second import has to avoid the codes that the first one stored.
void TestImportCore::secondImportMakesNewIdsAndNoSecondGroup()
{
    const QStringList lines{"Brown,Amy,F,5/3/1985,,year 7", "Brown,Amy,F,5/3/1985,,YEAR 7"};
    const kivo::ImportScan scan = kivo::scanImportLines(lines, kToday);
    kivo::Connection c;
    c.openFile(m_db);
    const QList<kivo::ImportedPerson> first = kivo::importRecords(c, scan.records);
    const QList<kivo::ImportedPerson> second = kivo::importRecords(c, scan.records);
    QSet<QString> codes;
    for (const auto &p : first + second)
        codes.insert(p.studentCode);
    QCOMPARE(codes.size(), 4);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 4);
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(GroupName, '|') FROM KIVO_Groups")).toString(),
             QStringLiteral("Universal|year 7"));
    // The group is matched without regard to case, so one group row is made, with the first
    // spelling. The People rows keep the spelling of their own line.
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(GroupName, '|') FROM People")).toString(),
             QStringLiteral("year 7|YEAR 7|year 7|YEAR 7"));
}

// The fault comes at data statement 3 + 7 + 7 + 5 = 22, when the groups and two whole people have
// been written, so the rollback has real work to undo. The one group left is "Universal", made by
// init.
void TestImportCore::failureLeavesNothingWritten()
{
    const kivo::ImportScan scan = kivo::scanImportLines(
        {"Able,Ann,F,1/1/1990,,A", "Baker,Ben,M,2/2/1990,,B", "Cole,Cat,F,3/3/1990,,C"}, kToday);
    kivo::Connection c;
    c.openFile(m_db);
    // Three group rows, then seven inserts a person: fail the fifth insert of the third person.
    kivo::faults::failDataStatement(3 + 7 + 7 + 5);
    QVERIFY_THROWS_EXCEPTION(kivo::DbError, kivo::importRecords(c, scan.records));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM Reasoning")).toInt(), 0);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM KIVO_Groups")).toInt(), 1);
    // The same connection must be usable after the failure, with no transaction left open on it.
    QVERIFY(!c.inTransaction());
}

namespace {

// Passed to SQLite as the context of the trace callback, which has no other way to reach the
// test's data.
struct TraceLog
{
    // Not owned; needed to ask whether a transaction is open at the moment a statement starts.
    sqlite3 *db = nullptr;
    QStringList readsInTransaction;
};

// SQLite calls this as each statement starts and, for this kind of event, passes the SQL text as
// the last argument. Autocommit is off between BEGIN and the end of the transaction, so a SELECT
// seen then is a read made while the transaction is open.
int traceStatement(unsigned, void *context, void *, void *sql)
{
    auto *log = static_cast<TraceLog *>(context);
    const QString text = QString::fromUtf8(static_cast<const char *>(sql)).trimmed();
    if (!sqlite3_get_autocommit(log->db) && text.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
        log->readsInTransaction << text;
    return 0;
}

} // namespace

// Of the 40 lines, every fourth has a password (i = 0, 4, ... 36), which makes 10 hashes. Odd
// lines go to the new group "Year 9", even ones to "UNIVERSAL", which must be matched with the
// existing "Universal".
void TestImportCore::slowWorkHappensBeforeTheWriteTransaction()
{
    // Names that share their User ID letters, passwords, a new group and the existing one in
    // other letters.
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Brown,Amy,F,5/3/1985,%1,%2").arg(i % 4 ? QString() : QStringLiteral("pw%1").arg(i),
                                                                 i % 2 ? QStringLiteral("Year 9") : QStringLiteral("UNIVERSAL"));
    const kivo::ImportScan scan = kivo::scanImportLines(lines, kToday);
    kivo::Connection c;
    c.openFile(m_db);
    TraceLog log;
    log.db = c.handle();
    sqlite3_trace_v2(c.handle(), SQLITE_TRACE_STMT, &traceStatement, &log);
    QList<bool> lockedWhileHashing;
    // The 10 hashes are reported before the rows, so steps below 10 are reported while hashing is
    // still going on. No transaction may be open then, since it would lock the database for the
    // whole of the slow work.
    const QList<kivo::ImportedPerson> done = kivo::importRecords(c, scan.records, [&](int n) {
        if (n < 10)
            lockedWhileHashing << c.inTransaction();
    });
    // The trace holds a pointer to log, which is destroyed before c because it was declared later.
    // It has to be switched off while log still exists.
    sqlite3_trace_v2(c.handle(), 0, nullptr, nullptr);

    QCOMPARE(log.readsInTransaction, QStringList());
    QVERIFY(!lockedWhileHashing.isEmpty());
    QVERIFY(!lockedWhileHashing.contains(true));
    QSet<QString> codes;
    for (const kivo::ImportedPerson &p : done)
        codes.insert(p.studentCode);
    // All 40 people have the same name, so 40 different codes show that codes are also kept apart
    // within one import.
    QCOMPARE(codes.size(), 40);
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(DISTINCT StudentCode) FROM DigitSpan")).toInt(), 40);
    QCOMPARE(c.scalar(QStringLiteral("SELECT group_concat(GroupName, '|') FROM KIVO_Groups")).toString(),
             QStringLiteral("Universal|Year 9"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM People WHERE password LIKE '$argon2id$%'")).toInt(), 10);
    // Each hash, made by whichever worker took it, is stored with its own person.
    for (int i = 0; i < 40; i += 4) {
        const QString stored = c.scalar(QStringLiteral("SELECT password FROM People WHERE StudentCode = ?c"),
                                        {{QStringLiteral("c"), done.at(i).studentCode}}).toString();
        QVERIFY2(kivo::verifyPassword(QStringLiteral("pw%1").arg(i), stored), qPrintable(done.at(i).studentCode));
        // pw(i + 4) is the password of the next person who has one; for i = 36 it is pw40, which
        // nobody has. A hash stored with the wrong person would fail one of these two checks.
        QVERIFY(!kivo::verifyPassword(QStringLiteral("pw%1").arg(i + 4), stored));
    }
}

namespace {

// The address space this process has mapped now, in bytes.
rlim_t mappedBytes()
{
    // The line reads like "VmSize:  123456 kB": the first 7 characters are the label, the number
    // before the blank is taken and multiplied by 1024. The result is 0 if there is no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    }
    return 0;
}

} // namespace

// Two of the three people have passwords, so hashing must be tried, and its failure must stop the
// import before any row is written, also for the person without a password.
void TestImportCore::hashThatCannotBeMadeStopsTheImport()
{
    const kivo::ImportScan scan = kivo::scanImportLines(
        {"Able,Ann,F,1/1/1990,secret1,A", "Baker,Ben,M,2/2/1990,,B", "Cole,Cat,F,3/3/1990,secret3,C"}, kToday);
    kivo::Connection c;
    c.openFile(m_db);
    // Leave too little address space for a hash's 19 MiB: the hashing workers inherit the limit.
    rlimit before{};
    QCOMPARE(getrlimit(RLIMIT_AS, &before), 0);
    // The limit is what is mapped now plus 8 MiB: enough for small allocations, too little for the
    // 19 MiB of one hash. Only the soft limit is lowered; with the hard limit unchanged the
    // process may raise it again.
    const rlimit tight{mappedBytes() + 8 * 1024 * 1024, before.rlim_max};
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    QString error;
    // The exception is caught here so that the limit can be put back before anything is compared.
    // A failing QCOMPARE returns from the function at once and would leave the later code short of
    // memory.
    try {
        kivo::importRecords(c, scan.records);
    } catch (const std::runtime_error &e) {
        error = QString::fromUtf8(e.what());
    }
    setrlimit(RLIMIT_AS, &before);
    QCOMPARE(error, QStringLiteral("Out of memory while hashing a password"));
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM People")).toInt(), 0);
    QVERIFY(!c.inTransaction());
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestImportCore)
#include "tst_importcore.moc"
