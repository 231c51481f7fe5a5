/*
 * Checks how databases of the old product are read: values, text encodings, refusal of damaged
 * files, limits on runaway reading, and that the files themselves stay unchanged. A test typically
 * writes a Jet or SQLite file into a temporary directory, opens it through openOldDatabase or
 * OldJetDatabase, and compares the OldTable it gets, or the description and number of the
 * TracedError thrown instead. The damage tests build a sound file first, find the bytes to alter
 * with the jetfile helpers, and work out the expected refusal from the same positions. QTest's
 * checks return from the test function when they fail, so cleanup hangs on destructors and scope
 * guards.
 */
#include "JetFileWriter.h"
#include "LegacyFixtures.h"

#include "library/TracedError.h"
#include "platform/db/Connection.h"
#include "shell/legacy/OldDatabase.h"
#include "shell/legacy/OldJetDatabase.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>

using jetfile::Column;
using jetfile::Type;
using kivo::legacy::OldTable;
using kivo::legacy::ReadingLimits;

// Lets QVariant carry the limits, which QTest::addColumn and QFETCH need in
// runawayReadingIsStopped. The macro has to stand at global scope, ahead of its first use.
Q_DECLARE_METATYPE(kivo::legacy::ReadingLimits)

namespace {

// Tests take this hash before opening a database and again once the reader is gone; equal hashes
// show that reading left the file's bytes as they were. A file that cannot be opened gives an
// empty array.
QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A table with a column of each type the old databases use, and the rows that test them.
jetfile::Table everyType()
{
    // The values sit where a wrong conversion would show: 70000 does not fit in 16 bits, 255 is
    // the largest Byte, 12.3f has no exact binary form while 150.5f has, and two dates differ in
    // whether they carry a time. The last row is Null throughout but for its ID and its Yes/No,
    // which is read back as 0 and not as Null. headerDecidesTheReader relies on the first ID being
    // 70000.
    return {u"Pupils"_qs,
            {{u"ID"_qs, Type::LongInteger}, {u"Surname"_qs, Type::Text, 50}, {u"TestCode"_qs, Type::Integer},
             {u"AgeM"_qs, Type::Single}, {u"Score"_qs, Type::Double}, {u"Seen"_qs, Type::DateTime},
             {u"Done"_qs, Type::YesNo}, {u"Comment"_qs, Type::Memo}, {u"Level"_qs, Type::Byte},
             {u"Fee"_qs, Type::Currency}},
            {{70000, u"O'Neil"_qs, 2, 150.5f, 0.1, QDateTime(QDate(2003, 2, 1), QTime(0, 0)), true, u"first"_qs, 7, 12.34},
             {2, u"Çelik Łódź"_qs, -3, 12.3f, -2.5e10, QDateTime(QDate(1990, 3, 12), QTime(14, 5, 9)), false,
              u"naïve ♥ text"_qs, 255, -0.5},
             {3, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant(), QVariant()}}};
}

// Persons as the old product keeps them, the second with a comment kept apart from its row.
jetfile::Table persons()
{
    // Positions in this table are used as plain numbers further down: the second row is the one
    // that gets damaged, and column 5 is its Comment. Surname, Forename, Sex and Comment are the
    // variable columns 0 to 3, in that order, while ID, TestCode and AgeM have fixed places in the
    // row. A change of order here shifts the byte arithmetic and the expected messages of those
    // tests.
    return {u"People"_qs,
            {{u"ID"_qs, Type::LongInteger}, {u"Surname"_qs, Type::Text, 50}, {u"Forename"_qs, Type::Text, 50},
             {u"Sex"_qs, Type::Text, 1}, {u"TestCode"_qs, Type::Integer}, {u"Comment"_qs, Type::Memo},
             {u"AgeM"_qs, Type::Single}, {u"Done"_qs, Type::YesNo}},
            {{1, u"Older"_qs, u"Bob"_qs, u"M"_qs, 1, u"in the row"_qs, 150.5f, true},
             {2, u"Newer"_qs, u"Ann"_qs, u"F"_qs, 2, QVariant::fromValue(jetfile::ApartMemo{u"kept apart"_qs}), 99.25f,
              true},
             {3, u"Third"_qs, u"Cy"_qs, QVariant(), 3, QVariant(), QVariant(), false}}};
}

// The first list names the columns that a row may not leave out, the second value the column in
// which no two rows may agree. The cases "older without names" and "same id" break one of these
// rules each.
const kivo::legacy::RowRules personRules{{u"ID"_qs, u"Surname"_qs, u"Forename"_qs}, u"ID"_qs};

// This process's largest address space so far, in bytes (VmPeak), or -1.
qint64 peakAddressSpace()
{
    // The kernel gives the figure in kB, as in "VmPeak:   204800 kB": the text after the seven
    // characters of the label is trimmed, its first word taken, and 204800 * 1024 = 209715200
    // returned.
    QFile status(u"/proc/self/status"_qs);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration. A slot whose name ends in
// _data is not run as a test: it fills the table of rows for the slot of the same name without the
// ending, which then runs once per row.
class TestOldDatabase : public QObject
{
    Q_OBJECT

private slots:
    void jetTablesColumnsAndValues();
    void jetTablesSpanningPages();
    void jet3TextInItsCodePage_data();
    void jet3TextInItsCodePage();
    void textWhateverTheEnvironmentSays_data();
    void textWhateverTheEnvironmentSays();
    void singlesKeepEveryDigit();
    void headerDecidesTheReader_data();
    void headerDecidesTheReader();
    void missingTableIsNamed();
    void damagedJetFileIsRefused_data();
    void damagedJetFileIsRefused();
    void olderRowsShortOfLaterColumnsAreRead_data();
    void olderRowsShortOfLaterColumnsAreRead();
    void rowsOrDefinitionAtOddsWithTheirBytesAreRefused_data();
    void rowsOrDefinitionAtOddsWithTheirBytesAreRefused();
    void jet3LongRowsEndWhereTheirJumpTableSays_data();
    void jet3LongRowsEndWhereTheirJumpTableSays();
    void runawayReadingIsStopped_data();
    void runawayReadingIsStopped();
    void memoryTooSmallFromOutsideIsNamed();
    void sqliteFileIsOnlyRead();
    void dateTexts_data();
    void dateTexts();
};

// Fixes the form in which values leave the reader: whole numbers as qlonglong, Yes as -1 and No as
// 0, dates as day/month/year text with the time added when it is not midnight. Table names are
// looked up whatever their case, while the table returned carries the name as the file spells it.
void TestOldDatabase::jetTablesColumnsAndValues()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {everyType(), {u"Empty"_qs, {{u"X"_qs, Type::Text, 10}}, {}}}));
    const QByteArray before = digestOf(path);

    {
        // The inner block destroys the reader before the second digest is taken, so a change made
        // while closing would show as well.
        const auto db = kivo::legacy::openOldDatabase(path);
        QCOMPARE(db->format(), u"Jet 4"_qs);
        QCOMPARE(db->tableNames(), (QStringList{u"Pupils"_qs, u"Empty"_qs})); // the catalog left out
        QVERIFY(db->hasTable(u"pupils"_qs));

        const OldTable table = db->readTable(u"PUPILS"_qs);
        QCOMPARE(table.name, u"Pupils"_qs);
        QCOMPARE(table.columns, (QStringList{u"ID"_qs, u"Surname"_qs, u"TestCode"_qs, u"AgeM"_qs, u"Score"_qs,
                                             u"Seen"_qs, u"Done"_qs, u"Comment"_qs, u"Level"_qs, u"Fee"_qs}));
        QCOMPARE(table.rows.size(), 3);
        const QVariantList expected[] = {
            {qlonglong(70000), u"O'Neil"_qs, qlonglong(2), 150.5, 0.1, u"01/02/2003"_qs, qlonglong(-1), u"first"_qs,
             qlonglong(7), 12.34},
            {qlonglong(2), u"Çelik Łódź"_qs, qlonglong(-3), 12.3, -2.5e10, u"12/03/1990 14:05:09"_qs, qlonglong(0),
             u"naïve ♥ text"_qs, qlonglong(255), -0.5},
            {qlonglong(3), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), qlonglong(0), QVariant(),
             QVariant(), QVariant()},
        };
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < table.columns.size(); ++c) {
                const QVariant actual = table.rows.at(r).at(c);
                const QVariant wanted = expected[r].at(c);
                // Equality of QVariants may convert between numeric types, so nullness is compared
                // on its own and the failure text names the type that was actually read.
                QVERIFY2(actual.isNull() == wanted.isNull() && actual == wanted,
                         qPrintable(u"row %1 column %2: %3 (%4)"_qs.arg(r).arg(table.columns.at(c),
                                                                          actual.toString(), actual.typeName())));
            }
        }
        QCOMPARE(table.column(u"comment"_qs), 7);
        QCOMPARE(db->readTable(u"Empty"_qs).rows.size(), 0);
    }
    QCOMPARE(digestOf(path), before);
}

void TestOldDatabase::jetTablesSpanningPages()
{
    // 90 columns with long names (a definition over two pages) and 400 rows (data over many).
    jetfile::Table wide{u"2_Segments"_qs, {{u"Pupil ID"_qs, Type::LongInteger}}, {}};
    // With the ID this makes 90 columns. Names and cell texts carry their row and column numbers,
    // so a value read from the wrong page or column is recognised by its text.
    for (int i = 1; i <= 89; ++i)
        wide.columns << Column{u"Syllable_requested_number_%1"_qs.arg(i), Type::Text, 20};
    for (int r = 0; r < 400; ++r) {
        QVariantList row = {r + 1};
        for (int i = 1; i <= 89; ++i)
            row << u"r%1c%2"_qs.arg(r + 1).arg(i);
        wide.rows << row;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wide.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {wide}));
    // Guards the premise of the test: a file of more than 20 pages of 4096 bytes, 81920 bytes,
    // cannot hold these rows on a single page.
    QVERIFY(QFileInfo(path).size() > 20 * 4096);

    const auto db = kivo::legacy::openOldDatabase(path);
    const OldTable table = db->readTable(u"2_Segments"_qs);
    QCOMPARE(table.columns.size(), 90);
    QCOMPARE(table.columns.last(), u"Syllable_requested_number_89"_qs);
    QCOMPARE(table.rows.size(), 400);
    // Looks at the first, a middle and the last row, and in each at the first and the last column,
    // the ends being where a page left out would be noticed. Row index 199 holds the ID 200.
    for (int r : {0, 199, 399}) {
        QCOMPARE(table.rows.at(r).at(0), QVariant(qlonglong(r + 1)));
        QCOMPARE(table.rows.at(r).at(89), QVariant(u"r%1c89"_qs.arg(r + 1)));
    }
}

// Each surname has letters that its own code page encodes and that another page would turn into
// different ones, so the reader must go by the code page stored in the file.
void TestOldDatabase::jet3TextInItsCodePage_data()
{
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("surname");
    QTest::newRow("Western European") << 1252 << u"Çelik-Müller"_qs;
    QTest::newRow("Cyrillic") << 1251 << u"Иванова"_qs;
    QTest::newRow("Greek") << 1253 << u"Παπαδόπουλος"_qs;
}

void TestOldDatabase::jet3TextInItsCodePage()
{
    // The Comment repeats the surname with a suffix because memos are read by another path than
    // short texts, yet need the same decoding. The second row checks that Null stays Null in the
    // Jet 3 layout too, with No as 0.
    QFETCH(int, codePage);
    QFETCH(QString, surname);
    const jetfile::Table people{u"People"_qs,
                                {{u"ID"_qs, Type::LongInteger}, {u"Surname"_qs, Type::Text, 50},
                                 {u"AgeM"_qs, Type::Single}, {u"Seen"_qs, Type::DateTime}, {u"Comment"_qs, Type::Memo},
                                 {u"Done"_qs, Type::YesNo}},
                                {{1, surname, 99.25f, QDate(1998, 7, 4), surname + u" ok"_qs, true},
                                 {2, QVariant(), QVariant(), QVariant(), QVariant(), false}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old97.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, jetfile::jet3File({people}, codePage)));
    const QByteArray before = digestOf(path);
    {
        const auto db = kivo::legacy::openOldDatabase(path);
        QCOMPARE(db->format(), u"Jet 3"_qs);
        const OldTable table = db->readTable(u"People"_qs);
        QCOMPARE(table.columns, (QStringList{u"ID"_qs, u"Surname"_qs, u"AgeM"_qs, u"Seen"_qs, u"Comment"_qs, u"Done"_qs}));
        QCOMPARE(table.rows.at(0), (QVariantList{qlonglong(1), surname, 99.25, u"04/07/1998"_qs, surname + u" ok"_qs,
                                                 qlonglong(-1)}));
        QCOMPARE(table.rows.at(1), (QVariantList{qlonglong(2), QVariant(), QVariant(), QVariant(), QVariant(),
                                                 qlonglong(0)}));
    }
    QCOMPARE(digestOf(path), before);
}

// Both variables steer the character conversion of mdbtools. With MDBICONV set to ISO-8859-1, ü
// would come out as the one byte FC and not as the UTF-8 bytes C3 BC; with CP1251 for a Jet 3
// file, the byte C7 would become З and not Ç. The surname has both letters.
void TestOldDatabase::textWhateverTheEnvironmentSays_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("codePage"); // 0 for a Jet 4 file
    QTest::newRow("MDBICONV, Jet 4") << QByteArray("MDBICONV") << QByteArray("ISO-8859-1") << 0;
    QTest::newRow("MDBICONV, Jet 3") << QByteArray("MDBICONV") << QByteArray("ISO-8859-1") << 1252;
    QTest::newRow("MDB_JET3_CHARSET, Jet 3") << QByteArray("MDB_JET3_CHARSET") << QByteArray("CP1251") << 1252;
}

void TestOldDatabase::textWhateverTheEnvironmentSays()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(int, codePage);
    const QString surname = u"Çelik-Müller"_qs;
    const jetfile::Table people{u"People"_qs, {{u"Surname"_qs, Type::Text, 50}}, {{surname}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, codePage ? jetfile::jet3File({people}, codePage) : jetfile::jet4File({people})));
    // Set after the file is written and before it is opened, so that it can act on the reading
    // alone.
    qputenv(variable.constData(), value);
    // Runs on a failed check too. Left set, the variable would still be there for the tests that
    // follow in this process.
    const auto restore = qScopeGuard([&] { qunsetenv(variable.constData()); });

    const auto db = kivo::legacy::openOldDatabase(path);
    QCOMPARE(db->readTable(u"People"_qs).rows.at(0).at(0).toString(), surname);
}

void TestOldDatabase::singlesKeepEveryDigit()
{
    // Widened directly to a double, 12.3f becomes 12.300000190734863. 100.000015f needs nine
    // significant digits to be told from its neighbours, and 16777215 is 2^24 - 1, the largest
    // whole number of 24 bits, which a single still holds exactly.
    const float singles[] = {12.3f, 150.5f, 100.000015f, 16777215.0f};
    const double doubles[] = {12.3, 150.5, 100.000015, 16777215.0};
    jetfile::Table ages{u"Ages"_qs, {{u"AgeM"_qs, Type::Single}}, {}};
    for (float single : singles)
        ages.rows << QVariantList{single};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ages.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {ages}));

    const OldTable table = kivo::legacy::openOldDatabase(path)->readTable(u"Ages"_qs);
    for (int i = 0; i < 4; ++i) {
        const double read = table.rows.at(i).at(0).toDouble();
        // QCOMPARE allows doubles a relative difference of about 1e-12. That is far finer than the
        // 1.5e-8 between 12.3 and the widened single, so a binary tail still fails here.
        QCOMPARE(read, doubles[i]); // the shortest text of the single, no binary tail
        // The other direction: narrowed again, the double must give the very single that was
        // stored, which shows that the shorter text lost nothing.
        QVERIFY2(static_cast<float>(read) == singles[i], qPrintable(QString::number(read, 'g', 17)));
    }
}

void TestOldDatabase::headerDecidesTheReader_data()
{
    // In a row, either format or error is empty: a file that opens has a format, a refused one has
    // an error whose %1 the test replaces by the path. The names carry extensions that contradict
    // the content in the first two rows.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("error");
    QTest::newRow("Jet file named .db") << u"jet"_qs << u"people.db"_qs << u"Jet 4"_qs << QString();
    QTest::newRow("SQLite file named .mdb") << u"sqlite"_qs << u"people.mdb"_qs << u"SQLite"_qs << QString();
    QTest::newRow("text file named .mdb")
        << u"text"_qs << u"notes.mdb"_qs << QString() << u"Unrecognized database format: %1 is neither a Jet 3/4 nor an SQLite database"_qs;
    QTest::newRow("later Access file") << u"ace"_qs << u"new.mdb"_qs << QString()
                                       << u"%1 is a database of a later Access version (ACE), not Jet 3 or Jet 4"_qs;
    QTest::newRow("no file") << u"none"_qs << u"gone.mdb"_qs << QString() << u"File not found: %1"_qs;
}

void TestOldDatabase::headerDecidesTheReader()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, format);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (kind == u"jet"_qs) {
        QVERIFY(jetfile::writeJet4File(path, {everyType()}));
    } else if (kind == u"sqlite"_qs) {
        // The connection goes out of scope at the end of this branch, before the file is opened as
        // an old database.
        kivo::Connection db;
        db.createFile(path);
        db.execute(u"CREATE TABLE Pupils (ID INTEGER, Surname TEXT)"_qs);
        db.execute(u"INSERT INTO Pupils VALUES (7, 'Ann')"_qs);
    } else if (kind != u"none"_qs) {
        // Starts from a sound Jet file. For "ace" the 15 bytes of the name at offset 4 are
        // exchanged for another 15, so the length and everything behind them stay as they were;
        // for "text" the whole content is replaced. The kind "none" skips this branch and leaves
        // no file at the path.
        QByteArray bytes = jetfile::jet4File({everyType()});
        if (kind == u"ace"_qs)
            bytes.replace(4, 15, "Standard ACE DB");
        else
            bytes = "Surname,Forename\nSmith,Ann\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Both outcomes are checked in one place. A file that opens must belong to a row without an
    // error, and a refusal must match the error text exactly, so a sound file that is refused
    // fails on the comparison with an empty text.
    try {
        const auto db = kivo::legacy::openOldDatabase(path);
        QVERIFY2(error.isEmpty(), "the file was not refused");
        QCOMPARE(db->format(), format);
        const OldTable table = db->readTable(u"Pupils"_qs);
        // 70000 is the first ID of everyType(), and 7 the one row inserted into the SQLite table.
        QCOMPARE(table.rows.at(0).at(0).toLongLong(), kind == u"jet"_qs ? 70000 : 7);
    } catch (const kivo::TracedError &e) {
        QCOMPARE(e.description(), error.arg(path));
    }
}

// Opening succeeds and hasTable answers false without throwing; it is readTable that refuses,
// naming the table asked for and the path.
void TestOldDatabase::missingTableIsNamed()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"shop.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {{u"Customers"_qs, {{u"Name"_qs, Type::Text, 40}}, {{u"Acme"_qs}}}}));
    const auto db = kivo::legacy::openOldDatabase(path);
    QVERIFY(!db->hasTable(u"People"_qs));
    try {
        db->readTable(u"People"_qs);
        QFAIL("a missing table was read");
    } catch (const kivo::TracedError &e) {
        QCOMPARE(e.description(), u"The old database has no table People: %1"_qs.arg(path));
    }
}

// The names drive the test: the beginning "jet 3" selects the format, and the ending "cut short"
// is shared by both formats.
void TestOldDatabase::damagedJetFileIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("sound file") << u"none"_qs;
    QTest::newRow("cut at a length of no whole pages") << u"cut short"_qs;
    QTest::newRow("Jet 3, cut at a length of no whole pages") << u"jet 3 cut short"_qs;
    QTest::newRow("cut within its first page") << u"cut in first page"_qs;
    QTest::newRow("cut at whole pages: the last page of persons gone") << u"cut at persons"_qs;
    QTest::newRow("cut at whole pages: the catalog's rows gone") << u"cut at catalog"_qs;
    QTest::newRow("a page of persons zeroed") << u"page zeroed"_qs;
    QTest::newRow("the rows of a page of persons zeroed") << u"rows zeroed"_qs;
    QTest::newRow("a page of persons spliced in twice") << u"page spliced"_qs;
}

void TestOldDatabase::damagedJetFileIsRefused()
{
    QFETCH(QString, damage);
    // 150 persons over three data pages, and a table whose rows come after theirs.
    const int persons = 150;
    jetfile::Table people{u"People"_qs,
                          {{u"ID"_qs, Type::LongInteger}, {u"Surname"_qs, Type::Text, 50}, {u"Forename"_qs, Type::Text, 50}},
                          {}};
    for (int id = 1; id <= persons; ++id)
        people.rows << QVariantList{id, u"Surname number %1 of a long list of persons"_qs.arg(id), u"Forename %1"_qs.arg(id)};
    const jetfile::Table results{u"Results"_qs, {{u"Pupil ID"_qs, Type::LongInteger}}, {{1}, {2}}};
    const bool jet3 = damage.startsWith(u"jet 3"_qs);
    QByteArray bytes = jet3 ? jetfile::jet3File({people, results}, 1252) : jetfile::jet4File({people, results});
    const int pageSize = jet3 ? 2048 : 4096;
    // Index 0 stands for the first table written, People; -1, used further down, stands for the
    // catalog. The row counts of the three pages are taken while the file is still sound, since
    // the expected messages are worked out from them.
    const QList<int> pages = jetfile::dataPages(bytes, 0);
    QVERIFY(pages.size() >= 3);
    const int first = jetfile::rowsOnPage(bytes, pages.at(0));
    const int second = jetfile::rowsOnPage(bytes, pages.at(1));
    const int third = jetfile::rowsOnPage(bytes, pages.at(2));
    const QString what = u"the table People of the Jet file"_qs;
    QString why; // what the refusal says of the damage
    // The message quotes the length after the cut, so it is put together once the bytes are gone.
    // Truncated to 1000 bytes, the file is named as 1000 bytes that are no whole number of
    // 4096-byte pages.
    if (damage.endsWith(u"cut short"_qs) || damage == u"cut in first page"_qs) {
        if (damage == u"cut in first page"_qs)
            bytes.truncate(1000);
        else
            bytes.chop(1000);
        why = u"the Jet file is cut short: its %1 bytes are not a whole number of %2-byte pages"_qs.arg(bytes.size()).arg(pageSize);
    } else if (damage == u"cut at persons"_qs) {
        // Pages count from 0, so page n starts at byte n * pageSize, and a file cut there has n
        // pages, 0 to n - 1. That is why the page needed and the page count in the message are the
        // same number: cut at page 7, the file keeps 28672 bytes and 7 pages.
        bytes.truncate(pages.at(2) * pageSize);
        why = u"%1 needs page %2, past the end of the file of %2 pages"_qs.arg(what).arg(pages.at(2));
    } else if (damage == u"cut at catalog"_qs) {
        // value(0) gives 0 when no page is found, and the check that follows stops the test before
        // it would truncate the file to nothing.
        const int catalogRows = jetfile::dataPages(bytes, -1).value(0);
        QVERIFY(catalogRows > 0);
        bytes.truncate(catalogRows * pageSize);
        why = u"the catalog of the Jet file needs page %1, past the end of the file of %1 pages"_qs.arg(catalogRows);
    } else if (damage == u"page zeroed"_qs) {
        // Nothing on a zeroed page speaks of rows, so the loss shows in the total: if the second
        // page held 50 of the 150 rows, 100 could be read against 150 in the definition.
        bytes.replace(pages.at(1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
        why = u"%1 holds %2 rows by its definition, but %3 could be read"_qs.arg(what).arg(persons).arg(persons - second);
    } else if (damage == u"rows zeroed"_qs) {
        // The page's header and its row offsets stay; the rows they point at hold nothing.
        const int rowsStart = 14 + 2 * second;
        bytes.replace(pages.at(1) * pageSize + rowsStart, pageSize - rowsStart, QByteArray(pageSize - rowsStart, '\0'));
        why = u"row %1 of %2 does not hold the table's columns (it has 0 of 3)"_qs.arg(first + 1).arg(what);
    } else if (damage == u"page spliced"_qs) {
        // The first page overwrites the third, so the file then yields persons - third + first
        // rows. Were the two counts equal, the total would still be 150 and the count could not
        // betray the splice.
        QVERIFY(first != third);
        bytes.replace(pages.at(2) * pageSize, pageSize, bytes.mid(pages.at(0) * pageSize, pageSize));
        why = u"%1 holds %2 rows by its definition, but %3 could be read"_qs.arg(what).arg(persons).arg(persons - third + first);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, bytes));

    // An empty reason means a sound file, which must give back its 150 rows with the last one
    // intact. A damaged file that reads without an exception fails on the first check inside, and
    // one that is refused must give both the exact text and the number 3049.
    try {
        const auto db = kivo::legacy::openOldDatabase(path);
        const OldTable table = db->readTable(u"People"_qs);
        QVERIFY2(why.isEmpty(), qPrintable(u"the damaged file gave %1 rows"_qs.arg(table.rows.size())));
        QCOMPARE(table.rows.size(), persons);
        QCOMPARE(table.rows.last(), (QVariantList{qlonglong(persons), u"Surname number %1 of a long list of persons"_qs.arg(persons),
                                                  u"Forename %1"_qs.arg(persons)}));
    } catch (const kivo::TracedError &e) {
        // The two-argument arg puts in both texts in one pass, so nothing within the reason or the
        // path is taken for a further placeholder.
        QCOMPARE(e.description(), u"The old database is damaged: %1: %2"_qs.arg(why, path));
        QCOMPARE(e.number(), 3049);
    }
}

void TestOldDatabase::olderRowsShortOfLaterColumnsAreRead_data()
{
    QTest::addColumn<bool>("jet3");
    QTest::addColumn<bool>("dropped");
    QTest::newRow("Jet 4") << false << false;
    QTest::newRow("Jet 3") << true << false;
    QTest::newRow("Jet 4, a fixed and a variable column dropped since") << false << true;
    QTest::newRow("Jet 3, a fixed and a variable column dropped since") << true << true;
}

void TestOldDatabase::olderRowsShortOfLaterColumnsAreRead()
{
    // The first two persons were written when People ended at TestCode: their rows hold only
    // the columns up to it, and the comment, age and Yes/No added since read as Null and No.
    // Dropped since, a Year before Surname and a Nickname before TestCode keep their bytes in
    // those rows, in the places that the columns after them still count from.
    QFETCH(bool, jet3);
    QFETCH(bool, dropped);
    // The first two fixture rows do have a comment, an age and a Yes. They are expected as Null,
    // Null and 0 because olderColumns = 5 makes the writer end those rows after ID, Surname,
    // Forename, Sex and TestCode. The third row is written in full and has these values empty in
    // the fixture itself.
    jetfile::Table people = persons();
    people.olderRows = 2;
    people.olderColumns = 5;
    if (dropped) {
        // Year goes in at column 1, ahead of Surname, and Nickname at column 4, ahead of TestCode.
        // One is fixed and the other variable, so a reader that counted places from the remaining
        // columns would take wrong bytes for both kinds.
        people.dropped = {{{u"Year"_qs, Type::Integer}, 1, 2, 1999}, {{u"Nickname"_qs, Type::Text, 20}, 4, 2, u"Bobby"_qs}};
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, jet3 ? jetfile::jet3File({people}, 1252) : jetfile::jet4File({people})));

    // The rules hold for the short rows as well, since ID, Surname and Forename lie within their
    // five columns. Rows that lack later columns are thus told apart from rows that leave out a
    // required one.
    const OldTable table = kivo::legacy::openOldDatabase(path)->readTable(u"People"_qs, personRules);
    QCOMPARE(table.rows.size(), 3);
    QCOMPARE(table.rows.at(0), (QVariantList{qlonglong(1), u"Older"_qs, u"Bob"_qs, u"M"_qs, qlonglong(1), QVariant(),
                                             QVariant(), qlonglong(0)}));
    QCOMPARE(table.rows.at(1), (QVariantList{qlonglong(2), u"Newer"_qs, u"Ann"_qs, u"F"_qs, qlonglong(2), QVariant(),
                                             QVariant(), qlonglong(0)}));
    QCOMPARE(table.rows.at(2), (QVariantList{qlonglong(3), u"Third"_qs, u"Cy"_qs, QVariant(), qlonglong(3), QVariant(),
                                             QVariant(), qlonglong(0)}));
}

void TestOldDatabase::rowsOrDefinitionAtOddsWithTheirBytesAreRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("why"); // what the refusal says; empty: the file reads whole
    // Messages count rows from 1, whereas the test finds the same row in the file under index 1,
    // counting from 0.
    const QString second = u"row 2 of the table People of the Jet file "_qs;
    QTest::newRow("whole") << u"none"_qs << QString();
    QTest::newRow("Jet 3 whole") << u"jet 3 none"_qs << QString();
    QTest::newRow("column count lowered") << u"count"_qs << second + u"says it holds 4 variable columns of its 3 columns"_qs;
    QTest::newRow("Jet 3, column count lowered")
        << u"jet 3 count"_qs << second + u"says it holds 4 variable columns of its 3 columns"_qs;
    // The sizes follow from the text: "Newer" is 5 bytes in a Jet 3 code page, and 7 in Jet 4,
    // where the two marks FF FE come before the five compressed letters.
    QTest::newRow("null mask") << u"null mask"_qs << second + u"marks its column Surname as Null, yet holds 7 bytes for it"_qs;
    QTest::newRow("Jet 3, null mask")
        << u"jet 3 null mask"_qs << second + u"marks its column Surname as Null, yet holds 5 bytes for it"_qs;
    QTest::newRow("offsets that fall") << u"offset falls"_qs
                                       << second + u"has offsets of its variable columns that do not rise within its bytes"_qs;
    QTest::newRow("offsets that end past the data")
        << u"offset past data"_qs << second + u"ends its variable columns at byte 42, not where its data ends (byte 39)"_qs;
    QTest::newRow("an offset moved within the texts")
        << u"offset moved"_qs << second + u"has 1 bytes in its column Sex, which are no text of it"_qs;
    QTest::newRow("fixed column outside the row") << u"fixed outside"_qs << second + u"has its column AgeM outside its bytes"_qs;
    QTest::newRow("a row that leaves out a name")
        << u"older without names"_qs
        << u"row 1 of the table People of the Jet file leaves out its column Forename, which every row of the table holds"_qs;
    QTest::newRow("two rows with one ID")
        << u"same id"_qs << u"rows 1 and 2 of the table People of the Jet file have the same ID, 1, which no two rows share"_qs;
    const QString memo = second + u"has a memo in its column Comment whose pointer leads to row %1 of page %2, %3"_qs;
    QTest::newRow("memo pointer past the end of the file") << u"memo past end"_qs << memo.arg(0).arg(999).arg(u"past the end of the file"_qs);
    // The page is not known until the file is built. Given several texts at once, arg replaces the
    // places in one pass, so the "%1" put in for the page survives for the test to fill; arg calls
    // in a chain would replace it again.
    QTest::newRow("memo pointer to a row its page does not hold")
        << u"memo row"_qs << memo.arg(u"3"_qs, u"%1"_qs, u"a row that the page does not hold"_qs);
    QTest::newRow("memo pointer to a definition") << u"memo definition"_qs << memo.arg(0).arg(3).arg(u"a page that holds no memo"_qs);
    // A memo in a chain of four parts of 901 bytes each.
    const QString chain = second + u"has a memo in its column Comment "_qs;
    const QString toPart = chain + u"whose pointer to its part %1 leads to row %2 of page %3, %4"_qs;
    QTest::newRow("memo in parts") << u"chain none"_qs << QString();
    QTest::newRow("Jet 3 memo in parts") << u"jet 3 chain none"_qs << QString();
    // The part counts come from following the altered pointers. The first part now leads straight
    // to the fourth, so two parts of 901 bytes are met, 1802 in all; with the second overwritten
    // by the third, the walk goes first, third, fourth and finds 3 * 901 = 2703.
    QTest::newRow("memo part's pointer to a later part")
        << u"chain skips"_qs << chain + u"of 3604 bytes, whose 2 parts hold 1802"_qs;
    QTest::newRow("memo part's pointer to a row its page does not hold")
        << u"chain row past"_qs << toPart.arg(u"3"_qs, u"9"_qs, u"%1"_qs, u"a row that the page does not hold"_qs);
    QTest::newRow("memo part's pointer to a definition")
        << u"chain definition"_qs << toPart.arg(u"4"_qs, u"3"_qs, u"3"_qs, u"a page that holds no memo"_qs);
    QTest::newRow("memo part's pointer back to an earlier part")
        << u"chain loop"_qs << toPart.arg(u"4"_qs, u"1"_qs, u"%1"_qs, u"a part that comes before it"_qs);
    QTest::newRow("memo part copied over the one before it")
        << u"chain copied"_qs << chain + u"of 3604 bytes, whose 3 parts hold 2703"_qs;
    QTest::newRow("Jet 3, memo part copied over the one before it")
        << u"jet 3 chain copied"_qs << chain + u"of 3604 bytes, whose 3 parts hold 2703"_qs;
    QTest::newRow("memo length lowered")
        << u"chain shorter"_qs << toPart.arg(u"4"_qs, u"3"_qs, u"%1"_qs, u"whose bytes run past the memo's 3603"_qs);
    QTest::newRow("memo length raised") << u"chain longer"_qs << chain + u"of 3605 bytes, whose 4 parts hold 3604"_qs;

    const QString definition = u"the definition of the table People of the Jet file contradicts itself: "_qs;
    QTest::newRow("two columns with one variable column number")
        << u"same slot"_qs << definition + u"its columns Surname and Forename have the same variable column number, 0"_qs;
    QTest::newRow("a variable column number past the table's")
        << u"slot past"_qs << definition + u"its column Sex has the variable column number 9, past the table's 4"_qs;
    QTest::newRow("a type Jet does not know") << u"type"_qs << definition + u"its column TestCode has a type that Jet does not know (13)"_qs;
    QTest::newRow("a definition going on at a zeroed page")
        << u"definition page zeroed"_qs
        << u"the definition of the table Wide of the Jet file goes on at page %1, which is no further page of it"_qs;
}

void TestOldDatabase::rowsOrDefinitionAtOddsWithTheirBytesAreRefused()
{
    QFETCH(QString, damage);
    QFETCH(QString, why);
    // The prefix chooses the format and is then cut off, its six characters including the space,
    // so that the comparisons below serve both formats.
    const bool jet3 = damage.startsWith(u"jet 3 "_qs);
    if (jet3)
        damage = damage.mid(6);
    jetfile::Table people = persons();
    // Tracks what the second person's Comment should read as. For Jet 3 the fixture's memo is
    // swapped for one within the row; the chained cases replace it in both formats.
    QString comment = jet3 ? u"in the row"_qs : u"kept apart"_qs;
    if (jet3)
        people.rows[1][5] = comment;
    const bool chained = damage.startsWith(u"chain"_qs);
    if (chained) {
        comment.clear();
        // Adds one digit per turn, 0 to 9 over and over, so that a part left out or read twice
        // changes the text as well as its length.
        while (comment.size() < (jet3 ? 3604 : 3602)) // 3604 bytes: Jet 4 compresses them after FF FE
            comment += QString::number(comment.size() % 10);
        people.rows[1][5] = QVariant::fromValue(jetfile::ApartMemo{comment, 4});
    }
    // The first row then ends after ID and Surname, so Forename, which personRules requires, is
    // lacking.
    if (damage == u"older without names"_qs) {
        people.olderRows = 1;
        people.olderColumns = 2;
    }
    // A table whose definition goes on over a second page.
    jetfile::Table wide{u"Wide"_qs, {}, {}};
    for (int i = 1; i <= 90; ++i)
        wide.columns << Column{u"A column with a long name, number %1"_qs.arg(i), Type::Text, 20};
    QByteArray bytes = jet3 ? jetfile::jet3File({people, wide}, 1252) : jetfile::jet4File({people, wide});
    const int pageSize = jet3 ? 2048 : 4096;
    const int countSize = jet3 ? 1 : 2;
    const jetfile::Place row = jetfile::rowOf(bytes, jetfile::dataPages(bytes, 0).at(0), 1);
    const int end = row.at + row.length; // the null mask is the row's last byte
    // The offset of a variable column (the last, 4, where their data ends), counted from the end.
    const auto offsetAt = [&](int i) { return end - 1 - 2 * countSize - countSize * i; };
    // Stores a number as the format does, low byte first, in one byte for Jet 3 and two for Jet 4.
    const auto put = [&](int at, int value) {
        bytes[at] = char(value & 0xff);
        if (countSize == 2)
            bytes[at + 1] = char(value >> 8);
    };
    // The casts to quint8 keep a byte of 0x80 or more from turning negative before it is combined.
    const auto offset = [&](int i) {
        return countSize == 1 ? quint8(bytes.at(offsetAt(i))) : quint8(bytes.at(offsetAt(i))) | quint8(bytes.at(offsetAt(i) + 1)) << 8;
    };
    // Offset 3 is the Comment. Its reference starts with four bytes for the length, which the last
    // chained cases alter at memoAt - 4, and then the pointer: the row number in the lowest byte,
    // the page above it.
    const int memoAt = row.at + offset(3) + 4; // the pointer of the comment kept apart
    const jetfile::Place entry = jetfile::columnEntryOf(bytes, 0, 0);
    // Definition entries of one table have equal length, so a column's entry is reached by
    // multiplying. The column's type is at the start of the entry and its variable column number
    // at byte 3 in Jet 3, at byte 7 in Jet 4.
    const auto entryOf = [&](int column) { return entry.at + column * entry.length; };
    QString table = u"People"_qs;
    if (damage == u"count"_qs) {
        // The row starts with its column count. Lowered from 8 to 3, it contradicts the 4 variable
        // columns stated near the row's end.
        put(row.at, 3);
    } else if (damage == u"null mask"_qs) {
        // A set bit means that the column has a value. Bit 1 belongs to column 1, Surname, whose
        // bytes remain in the row although it is now marked Null.
        bytes[end - 1] = char(bytes.at(end - 1) & ~0x02);
    } else if (damage == u"offset falls"_qs) {
        // Forename would start at 25, after Sex at 24, so the offsets no longer rise.
        put(offsetAt(1), offset(2) + 1);
    } else if (damage == u"offset past data"_qs) {
        // In Jet 4 the end of the variable data moves from 39 to 42, the two numbers that the
        // expected message names.
        put(offsetAt(4), offset(4) + 3);
    } else if (damage == u"offset moved"_qs) {
        // Sex then starts at 26, not 24, while the Comment still starts at 27. One byte remains
        // for Sex, and the offsets keep rising, so it is the text itself that gives the damage
        // away.
        put(offsetAt(2), offset(2) + 2);
    } else if (damage == u"fixed outside"_qs) {
        // Byte 8 is 2 for the column count, 4 for the ID and 2 for TestCode: the variable data
        // would begin just where AgeM lies.
        put(offsetAt(0), 2 + 6);
    } else if (damage == u"same id"_qs) {
        // The ID follows the column count directly; its low byte goes from 2 to 1, the ID of the
        // first row.
        bytes[row.at + countSize] = 1;
    } else if (damage.startsWith(u"memo"_qs)) {
        const int memoPage = (quint8(bytes.at(memoAt + 1)) | quint8(bytes.at(memoAt + 2)) << 8);
        // Shifting a page number by 8 leaves row 0 in the lowest byte: 999 << 8 is row 0 of page
        // 999, and 3 << 8 row 0 of page 3, a definition. The middle case keeps the memo's own page
        // and asks for its row 3.
        const quint32 pointer = damage == u"memo past end"_qs ? 999u << 8
            : damage == u"memo row"_qs                        ? quint32(memoPage << 8 | 3)
                                                              : 3u << 8;
        for (int i = 0; i < 4; ++i)
            bytes[memoAt + i] = char((pointer >> (8 * i)) & 0xff);
        why = why.arg(memoPage);
    } else if (chained && damage != u"chain none"_qs) {
        // The parts lie in file order: two to a page in Jet 3, all four on one page in Jet 4.
        const quint32 first = quint8(bytes.at(memoAt)) | quint8(bytes.at(memoAt + 1)) << 8 | quint8(bytes.at(memoAt + 2)) << 16;
        QList<jetfile::Place> parts;
        // Each part is a row of its own, 901 bytes of memo after a 4-byte pointer to the next. Two
        // such rows of 905 bytes fit on a page of 2048 bytes, and four, 3620 bytes, on one of
        // 4096. For k = 3 that is row 1 of the second page in Jet 3 and row 3 of the first in Jet
        // 4.
        for (int k = 0; k < 4; ++k)
            parts << jetfile::rowOf(bytes, int(first >> 8) + (jet3 ? k / 2 : 0), jet3 ? k % 2 : k);
        // Changes the row number and the lowest byte of the page in a part's pointer and leaves
        // the page's higher bytes alone, so the page pointed to must agree with the old one in
        // those.
        const auto pointTo = [&](int part, int page, int rowNumber) {
            bytes[parts.at(part).at] = char(rowNumber);
            bytes[parts.at(part).at + 1] = char(page & 0xff);
        };
        const int page = int(first >> 8);
        // Parts count from 0 here and from 1 in the messages: altering the pointer in part 2
        // changes where the reader looks for part 4. Copying a part takes its pointer along, which
        // is why the copied case still reaches the last part. The final branch moves the low byte
        // of the length, 3604, to 3603 or 3605.
        if (damage == u"chain skips"_qs)
            pointTo(0, page, 3);
        else if (damage == u"chain row past"_qs)
            pointTo(1, page, 9);
        else if (damage == u"chain definition"_qs)
            pointTo(2, 3, 3);
        else if (damage == u"chain loop"_qs)
            pointTo(2, page, 1);
        else if (damage == u"chain copied"_qs)
            bytes.replace(parts.at(1).at, parts.at(1).length, bytes.mid(parts.at(2).at, parts.at(2).length));
        else
            bytes[memoAt - 4] = char(quint8(bytes.at(memoAt - 4)) + (damage == u"chain shorter"_qs ? -1 : 1));
        if (why.contains(u"%1"_qs))
            why = why.arg(page);
    } else if (damage == u"same slot"_qs) {
        // Forename gets the number 0, which Surname has already; the next case gives Sex the
        // number 9 in a table with the numbers 0 to 3.
        bytes[entryOf(2) + (jet3 ? 3 : 7)] = 0;
    } else if (damage == u"slot past"_qs) {
        bytes[entryOf(3) + (jet3 ? 3 : 7)] = 9;
    } else if (damage == u"type"_qs) {
        bytes[entryOf(4)] = 0x0d;
    } else if (damage == u"definition page zeroed"_qs) {
        // Index 1 is Wide. Its second definition page is cleared, and the test then reads Wide,
        // since People in the same file stays whole.
        const QList<int> pages = jetfile::definitionPages(bytes, 1);
        QVERIFY(pages.size() >= 2);
        bytes.replace(pages.at(1) * pageSize, pageSize, QByteArray(pageSize, '\0'));
        why = why.arg(pages.at(1));
        table = u"Wide"_qs;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, bytes));

    // For the files that must read whole, the second row is compared value by value, with the
    // comment joined from its parts where it was written in a chain.
    try {
        const OldTable read = kivo::legacy::openOldDatabase(path)->readTable(table, personRules);
        QVERIFY2(why.isEmpty(), qPrintable(u"the damaged file gave %1 rows"_qs.arg(read.rows.size())));
        QCOMPARE(read.rows.size(), 3);
        QCOMPARE(read.rows.at(1), (QVariantList{qlonglong(2), u"Newer"_qs, u"Ann"_qs, u"F"_qs, qlonglong(2), comment,
                                                99.25, qlonglong(-1)}));
    } catch (const kivo::TracedError &e) {
        QCOMPARE(e.description(), u"The old database is damaged: %1: %2"_qs.arg(why, path));
        QCOMPARE(e.number(), 3049);
    }
}

// Lowered by 1 or 2, the end still falls within the bytes of the last column, so a reader that
// trusted it would return a shortened "v278". The test wants a refusal there.
void TestOldDatabase::jet3LongRowsEndWhereTheirJumpTableSays_data()
{
    QTest::addColumn<int>("lowerBy"); // how much the end of the row's data is lowered
    QTest::newRow("whole") << 0;
    QTest::newRow("end of data lowered by 1") << 1;
    QTest::newRow("end of data lowered by 2") << 2;
}

void TestOldDatabase::jet3LongRowsEndWhereTheirJumpTableSays()
{
    // A Jet 3 offset is one byte: a row of 256 bytes or more counts its offsets on past 255 by its
    // jump table, the end of its data among them.
    QFETCH(int, lowerBy);
    const QString first(200, u'a');
    const QString second(60, u'b');
    const jetfile::Table notes{u"Notes"_qs,
                               {{u"ID"_qs, Type::LongInteger}, {u"First"_qs, Type::Text, 255},
                                {u"Second"_qs, Type::Text, 255}, {u"Last"_qs, Type::Text, 255}},
                               {{7, first, second, u"v278"_qs}}};
    QByteArray bytes = jetfile::jet3File({notes}, 1252);
    const jetfile::Place row = jetfile::rowOf(bytes, jetfile::dataPages(bytes, 0).at(0), 0);
    // From the row's end: its null mask, variable column count, jump table, four offsets (the end
    // of the data the first of them).
    const int jumps = (row.length - 1) / 256;
    const int endAt = row.at + row.length - 1 - 1 - jumps - 3 - 1;
    const int dataEnd = endAt - row.at;
    // Cross-checks the position found from the row's end against the content: column count 1, ID
    // 4, then texts of 200, 60 and 4 bytes, 269 together. A mismatch would mean that the next step
    // overwrites some other byte.
    QCOMPARE(dataEnd, 1 + 4 + 200 + 60 + 4);
    // The cast keeps the low 8 bits: 269 is stored as 13 and, lowered by 2, 267 as 11. The jump
    // table supplies the 256.
    bytes[endAt] = char(dataEnd - lowerBy);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeFile(path, bytes));

    try {
        const OldTable table = kivo::legacy::openOldDatabase(path)->readTable(u"Notes"_qs);
        QCOMPARE(table.rows.value(0).value(3), QVariant(u"v278"_qs));
        QCOMPARE(table.rows, (QList<QVariantList>{{qlonglong(7), first, second, u"v278"_qs}}));
        // Reached when the file was read without complaint, which is right for the unaltered row
        // alone.
        QCOMPARE(lowerBy, 0);
    } catch (const kivo::TracedError &e) {
        QCOMPARE(e.description(), u"The old database is damaged: row 1 of the table Notes of the Jet file ends its "
                                   "variable columns at byte %1, not where its data ends (byte %2): %3"_qs
                                      .arg(dataEnd - lowerBy).arg(dataEnd).arg(path));
    }
}

void TestOldDatabase::runawayReadingIsStopped_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<ReadingLimits>("limits");
    QTest::addColumn<bool>("stoppedFromOutside"); // the reader gets SIGSTOP as soon as it runs
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    // The three values are memory in bytes, processor time in seconds and the deadline in
    // milliseconds. Rows tighten the limit they are about and leave the rest wide, so that the
    // expected one is hit first; 64 << 20, for instance, is the 64 MB of the first message.
    const ReadingLimits roomy{qint64(512) << 20, 30, 30'000};
    QTest::newRow("catalog taking memory without end")
        << u"properties keeping each"_qs << ReadingLimits{qint64(64) << 20, 30, 30'000} << false << 3049
        << u"The old database is damaged: reading the catalog of the Jet file stopped at its limit of 64 MB of memory: %1"_qs;
    QTest::newRow("catalog warning without end")
        << u"properties warning"_qs << ReadingLimits{roomy.memoryBytes, 1, 30'000} << false << 3049
        << u"The old database is damaged: reading the catalog of the Jet file stopped at its limit of 1 s of processor time: %1"_qs;
    // Ten thousand persons whose comments are each kept in a chain of 4,000 parts: far longer to
    // read than the limits allow.
    QTest::newRow("memos in many parts, processor time")
        << u"many parts"_qs << ReadingLimits{roomy.memoryBytes, 1, 30'000} << false << 3049
        << u"The old database is damaged: reading the table People of the Jet file stopped at its limit of 1 s of processor time: %1"_qs;
    // Running out of time carries the number 18 and not the 3049 of a damaged file, since a slow
    // or halted reader proves nothing about the content. The seconds are the deadline over 1000,
    // 500 ms giving 0.5, and "%1" stays in place for the path.
    const QString outOfTime = u"Reading the old database did not finish within its time: reading the table People of the "
                              "Jet file was ended after %1 s: %2"_qs;
    QTest::newRow("memos in many parts, deadline")
        << u"many parts"_qs << ReadingLimits{roomy.memoryBytes, 30, 500} << false << 18 << outOfTime.arg(u"0.5"_qs, u"%1"_qs);
    // Stopped, it spends no processor time: the deadline ends it, which says nothing of the file.
    QTest::newRow("reader stopped from outside")
        << u"many parts"_qs << ReadingLimits{roomy.memoryBytes, 1, 1500} << true << 18 << outOfTime.arg(u"1.5"_qs, u"%1"_qs);
}

void TestOldDatabase::runawayReadingIsStopped()
{
    QFETCH(QString, damage);
    QFETCH(ReadingLimits, limits);
    QFETCH(bool, stoppedFromOutside);
    QFETCH(int, number);
    QFETCH(QString, message);
    jetfile::Table people{u"People"_qs, {{u"ID"_qs, Type::LongInteger}, {u"Comment"_qs, Type::Memo}}, {{1, u"fine"_qs}}};
    // IDs 2 to 10,001 join the plain first row, making ten thousand long memos. The other cases
    // damage the catalog through the table's properties, so there the reading ends while the
    // database is being opened.
    if (damage == u"many parts"_qs) {
        for (int id = 2; id <= 10'001; ++id)
            people.rows << QVariantList{id, QVariant::fromValue(jetfile::ManyPartsMemo{})};
    } else {
        people.properties = jetfile::endlessProperties(damage == u"properties keeping each"_qs);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {people}));

    // What the reading process writes to its standard error lands in a file here.
    const QString errors = dir.filePath(u"stderr.txt"_qs);
    // Keeps the original standard error under another descriptor so that the guard can put it back
    // on whichever way the test ends. The redirection acts on the descriptor itself, which child
    // processes inherit.
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(QFile::encodeName(errors).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QVERIFY(saved >= 0 && file >= 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    const auto restore = qScopeGuard([&] {
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    });

    QElapsedTimer timer;
    // Started after the file is written, so the time for building ten thousand rows does not count
    // against the deadline.
    timer.start();
    std::atomic<bool> reading = false;
    std::atomic<bool> stopped = false;
    std::thread stopper;
    if (stoppedFromOutside) {
        stopper = std::thread([&] {
            // The reader of the table, once the catalog's reader is done.
            while (!reading)
                std::this_thread::yield();
            const QDeadlineTimer deadline(limits.deadlineMs);
            // The reader may not exist yet on the first look, so the children are listed again
            // until a signal has gone through or the deadline has passed. SIGSTOP cannot be caught
            // or ignored, so the reader cannot carry on by itself.
            while (!stopped && !deadline.hasExpired()) {
                for (pid_t reader : legacyfixtures::childrenOf(::getpid()))
                    stopped = ::kill(reader, SIGSTOP) == 0;
            }
        });
    }
    try {
        // The catalog is read while this object is built, and the flag is set after that, so the
        // signal goes to the process that reads the table.
        kivo::legacy::OldJetDatabase db(path, limits);
        reading = true;
        db.readTable(u"People"_qs);
        QFAIL("the file was read to its end");
    } catch (const kivo::TracedError &e) {
        // Joined before the comparisons, because a failing one returns from the function, and
        // destroying a thread that is still joinable ends the program.
        if (stopper.joinable())
            stopper.join();
        QCOMPARE(e.description(), message.arg(path));
        QCOMPARE(e.number(), number);
    }
    // Makes sure the signal did reach a reader where it was meant to; otherwise the deadline case
    // would not have tested a halted process.
    QCOMPARE(bool(stopped), stoppedFromOutside);
    // Allows 5 seconds beyond the deadline for ending the reader and reporting: 6.5 s for the
    // deadline of 1500 ms.
    QVERIFY2(timer.elapsed() < limits.deadlineMs + 5000, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(QFileInfo(errors).size(), 0); // mdbtools' warnings went nowhere
    // No reader ever held more than what it started with and its limit. A reader's limit counts from
    // the address space it got from this process, of which more may be made resident in the reader than
    // was ever resident here (memory set aside by the allocator, say): this process's largest address
    // space bounds what any reader started with.
    rusage readers{};
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &readers), 0);
    const qint64 ownPeak = peakAddressSpace();
    QVERIFY(ownPeak > 0);
    // Linux gives ru_maxrss in kB, and for RUSAGE_CHILDREN it is the largest among the children
    // already waited for. 16 MB are allowed on top of the bound.
    QVERIFY2(readers.ru_maxrss * 1024 < ownPeak + limits.memoryBytes + (16 << 20),
             qPrintable(u"%1 kB held, %2 kB of address space here"_qs.arg(readers.ru_maxrss).arg(ownPeak / 1024)));
}

void TestOldDatabase::memoryTooSmallFromOutsideIsNamed()
{
    // 90 text columns, to each of which the reader binds 64 kB, and 2,000 rows: tens of MB read.
    jetfile::Table wide{u"Wide"_qs, {}, {}};
    for (int i = 1; i <= 90; ++i)
        wide.columns << Column{u"Column %1"_qs.arg(i), Type::Text, 20};
    for (int r = 1; r <= 2000; ++r) {
        QVariantList row;
        for (int i = 1; i <= 90; ++i)
            row << u"r%1c%2"_qs.arg(r).arg(i);
        wide.rows << row;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(u"wide.mdb"_qs);
    QVERIFY(jetfile::writeJet4File(path, {wide}));

    // The reading runs in a process of its own whose memory is limited from outside to 1-2 MB
    // more than it holds: far less than the reader's own 512 MB. The limit is on data (ulimit -d)
    // rather than address space (ulimit -v): this test process's threads have left malloc arenas
    // that hold address space already, which a limit on address space would not stop.
    int ends[2];
    // The child cannot use QTest's checks to report to this process, so it sends its findings as
    // text through the pipe: the limit in MB, the error number and the description, each on a
    // line.
    QCOMPARE(::pipe(ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        QByteArray report;
        try {
            // Opened before the limit is set, so that the catalog is read freely and the shortage
            // falls on readTable.
            kivo::legacy::OldJetDatabase db(path);
            QFile statm(u"/proc/self/statm"_qs);
            statm.open(QIODevice::ReadOnly);
            // The sixth field of statm is the size of data and stack in pages, here turned into
            // bytes.
            const rlim_t held = rlim_t(statm.readAll().split(' ').value(5).toULongLong()) * rlim_t(::sysconf(_SC_PAGESIZE));
            // Rounds down to whole MB and adds 2: with 30.4 MB held the limit is 32 MB, which
            // leaves 1.6 MB. Soft and hard limit are set alike, so an unprivileged process cannot
            // raise it again.
            const rlim_t limitMb = (held >> 20) + 2;
            const rlimit limit{limitMb << 20, limitMb << 20};
            report = QByteArray::number(qulonglong(limitMb)) + '\n';
            if (::setrlimit(RLIMIT_DATA, &limit) == 0)
                db.readTable(u"Wide"_qs);
            // Without an exception the report has two lines, the limit and "read", and fails the
            // parent's check for three.
            report += "read";
        } catch (const kivo::TracedError &e) {
            report += QByteArray::number(e.number()) + '\n' + e.description().toUtf8();
        }
        // The child leaves by _exit, so it neither returns into the test runner nor runs the exit
        // handlers and buffer flushes copied from the parent. Its status is 0 only if the whole
        // report went out.
        const bool written = ::write(ends[1], report.constData(), size_t(report.size())) == report.size();
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    // The parent's own writing end has to be closed by now: while it was open, readAll would wait
    // for an end of input that does not come. Reading before waitpid also means the child is never
    // left blocked on a full pipe.
    QFile answer;
    QVERIFY(answer.open(ends[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
    const QList<QByteArray> lines = answer.readAll().split('\n');
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), QByteArray("7"));
    QCOMPARE(QString::fromUtf8(lines.at(2)),
             u"Reading the old database stopped: the memory allowed to the command (a limit of %1 MB) was too small to "
             "read the table Wide of the Jet file, which may take up to 512 MB beyond what the command holds: %2"_qs
                 .arg(QString::fromLatin1(lines.at(0)), path));
}

void TestOldDatabase::sqliteFileIsOnlyRead()
{
    // An old file in WAL mode stays in WAL mode: the reader switches nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.sqlite"_qs);
    {
        kivo::Connection db;
        db.createFile(path);
        db.execute(u"CREATE TABLE People (ID INTEGER, Surname TEXT)"_qs);
        db.execute(u"INSERT INTO People VALUES (1, 'Ann'), (2, NULL)"_qs);
        QCOMPARE(db.scalar(u"PRAGMA journal_mode = WAL"_qs).toString(), u"wal"_qs);
        // Moves the logged changes into the main file and empties the log, so the digest taken
        // next covers the table's content.
        db.execute(u"PRAGMA wal_checkpoint(TRUNCATE)"_qs);
    }
    const QByteArray before = digestOf(path);
    {
        const auto db = kivo::legacy::openOldDatabase(path);
        const OldTable table = db->readTable(u"people"_qs);
        QCOMPARE(table.columns, (QStringList{u"ID"_qs, u"Surname"_qs}));
        QCOMPARE(table.rows, (QList<QVariantList>{{qlonglong(1), u"Ann"_qs}, {qlonglong(2), QVariant()}}));
    }
    QCOMPARE(digestOf(path), before);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte 18 of an SQLite header is the write version of the format: 2 stands for WAL, 1 for a
    // rollback journal.
    QCOMPARE(int(file.read(20).at(18)), 2); // still WAL
}

void TestOldDatabase::dateTexts_data()
{
    QTest::addColumn<double>("days");
    QTest::addColumn<QString>("text");
    // The number counts days from 30 December 1899, with the time as its fraction: 37653 is 1
    // February 2003, and .5 is noon. Day 0 gives the time alone. Below zero the fraction still
    // counts forward from midnight, so -1.25 is 29 December at 06:00, not the 28th at 18:00. The
    // last value lies about 0.09 ms before midnight and rounds up to the next date.
    QTest::newRow("midnight") << 37653.0 << u"01/02/2003"_qs;
    QTest::newRow("with a time") << 37653.5 << u"01/02/2003 12:00:00"_qs;
    QTest::newRow("time alone") << 0.25 << u"06:00:00"_qs;
    QTest::newRow("before 1900") << -1.25 << u"29/12/1899 06:00:00"_qs;
    QTest::newRow("rounds to the next day") << 37653.999999999 << u"02/02/2003"_qs;
}

void TestOldDatabase::dateTexts()
{
    QFETCH(double, days);
    QFETCH(QString, text);
    QCOMPARE(kivo::legacy::OldJetDatabase::dateText(days), text);
}

// Runs the slots under a QCoreApplication, so no display is needed. As the class with Q_OBJECT is
// defined in a source file, its generated moc code is included after it.
QTEST_GUILESS_MAIN(TestOldDatabase)
#include "tst_old_database.moc"
