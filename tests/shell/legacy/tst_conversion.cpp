/*
 * Runs the whole conversion on small databases built on the spot and checks what reaches the
 * converted file. Each test makes a Fixture, fills the old tables through it and calls convert,
 * then finds a person's converted rows by the student code that the conversion drew. Codes are
 * random, so they can be asked for only after convert, by the person's place in the conversion's
 * own order. The random generator outlives a single test, and one test seeds it to know a code
 * beforehand. The failure tests compare the files byte by byte with what they held before.
 */
#include "LegacyFixtures.h"

#include "common/people/UserId.h"
#include "library/ApplicationSetting.h"
#include "library/TracedError.h"
#include "platform/Random.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"
#include "shell/legacy/ConvertedDatabase.h"
#include "shell/legacy/LegacyConversion.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using kivo::quoteIdentifier;

namespace {

// An old database, a converted database with its empty tables, and the program folder they sit in.
struct Fixture
{
    // Declared first so that it is destroyed last: the folder goes only after the connection and
    // the settings that use it.
    QTemporaryDir dir;
    kivo::ApplicationSetting settings;
    QString oldPath;
    QString conversionPath;
    QString newDataPath;
    kivo::Connection old;

    Fixture()
    {
        qputenv("KIVO_COMMON_APPDATA", dir.path().toUtf8());
        // SQLite makes no folders, so this one must exist before the converted database is created
        // in it.
        QDir(dir.path()).mkdir(QStringLiteral("system"));
        settings.setBaseDirectory(dir.path());
        oldPath = dir.filePath(QStringLiteral("ostra_data.mdb"));
        conversionPath = dir.filePath(QStringLiteral("system/Ostra05ConversionDB.mdb"));
        // Only the path is set here; the file itself is left for the conversion to make, or for a
        // test that wants an earlier one in its place.
        newDataPath = dir.filePath(QStringLiteral("system/Ostra05Data.mdb"));
        legacyfixtures::createOldSqliteDatabase(oldPath);
        kivo::legacy::createConvertedDatabase(conversionPath);
        // Stays open during the conversion, which is given the path and not this connection.
        old.openFile(oldPath);
    }

    // One row of the old [People]; flags are those of the person's test set.
    void addPerson(qint64 id, const QVariant &surname, const QVariant &forename, int testCode,
                   const QVariantList &flags = {})
    {
        QVariantMap params = {{QStringLiteral("id"), id}, {QStringLiteral("s"), surname},
                              {QStringLiteral("f"), forename}, {QStringLiteral("t"), testCode}};
        old.execute(QStringLiteral("INSERT INTO People (ID, Surname, Forename, Sex, DOB, TestCode, ExportFlag, Comment) "
                                   "VALUES (?id, ?s, ?f, 'F', '12/03/1990', ?t, 1, NULL)"),
                    params);
        // The test code decides which columns the flags go to, in the order flagColumns lists
        // them: for code 1, {2, 0, -1} sets Rhymes, Races and Friends. There must be no more flags
        // than the set has columns. A flag given always brings the same date and age with it, even
        // when it is 0.
        const QStringList columns = LegacyConversion::flagColumns(qint16(testCode));
        for (int i = 0; i < flags.size(); ++i) {
            old.execute(QStringLiteral("UPDATE People SET %1 = ?v, %2 = '01/02/2003', %3 = 150.5 WHERE ID = ?id")
                            .arg(quoteIdentifier(columns.at(i)), quoteIdentifier(columns.at(i) + u"_Date"_qs),
                                 quoteIdentifier(columns.at(i) + u"_AgeM"_qs)),
                        {{QStringLiteral("v"), flags.at(i)}, {QStringLiteral("id"), id}});
        }
    }

    // A row of an old result table with every column but the pupil id taken from `value`.
    void addOldResult(const QString &table, const QVariant &pupilId, const std::function<QVariant(const QString &)> &value)
    {
        QStringList names;
        QStringList markers;
        QVariantMap params;
        // The columns come from the table itself, so `value` is asked about each name that the old
        // schema holds, spaces and all, and must answer for every one.
        const QStringList columns = old.columnNames(table);
        for (int i = 0; i < columns.size(); ++i) {
            names << quoteIdentifier(columns.at(i));
            markers << QStringLiteral("?v%1").arg(i);
            // The id is bound just as given, so a test can store it as a number or as a text.
            params.insert(QStringLiteral("v%1").arg(i),
                          columns.at(i) == u"Pupil ID"_qs ? pupilId : value(columns.at(i)));
        }
        old.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(quoteIdentifier(table), names.join(u','), markers.join(u',')),
                    params);
    }

    void convert()
    {
        LegacyConversion conversion(settings);
        conversion.Convert_Old_DataBase(oldPath);
        // Copied out because the conversion object ends with this call. When the conversion
        // throws, this line is not reached and m_people stays empty.
        m_people = conversion.people();
    }

    // The index is the place in the conversion's list, which follows the old ids and not the order
    // of the addPerson calls.
    QString codeOf(int index) const { return m_people.at(size_t(index)).studentCode; }

    // Every row of a converted table, as column -> value, in row order.
    QList<QVariantMap> rows(const QString &table, const QString &path = {}) const
    {
        return legacyfixtures::tableRows(path.isEmpty() ? conversionPath : path, table);
    }

    // Gives an empty map when no row has the code. filledColumns of that map is empty too, so a
    // test that expects a blank row must also check that the row exists.
    QVariantMap rowOf(const QString &table, const QString &code) const
    {
        for (const QVariantMap &row : rows(table)) {
            if (row.value(QStringLiteral("StudentCode")) == code)
                return row;
        }
        return {};
    }

    std::vector<LegacyConversion::Person> m_people;
};

// The names come out sorted, as a QVariantMap keeps its keys in order; callers compare them with
// sorted lists. An empty text is not null and so counts as filled, while the student code is left
// out because even a blank row has it.
QStringList filledColumns(const QVariantMap &row)
{
    QStringList filled;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        if (!it.value().isNull() && it.key() != u"StudentCode"_qs)
            filled << it.key();
    }
    return filled;
}

} // namespace

// Qt Test runs the private slots in the order declared and feeds the slot with a _data partner
// once for each row of that table. Every test builds its own Fixture, so none depends on the files
// of another.
class TestLegacyConversion : public QObject
{
    Q_OBJECT

private slots:
    void peopleCodesAndBlankRows();
    void codeAlreadyInUseIsDrawnAgain();
    void resultsArriveUnderTheirNewNames();
    void rhymesRouteDecidesTheColumns();
    void failureLeavesBothFilesAsTheyWere_data();
    void failureLeavesBothFilesAsTheyWere();
    void emptyPeopleTableCopiesTheConvertedDatabase();
    void pupilIdsBeyondDoublesKeepTheirOwnRows();
};

void TestLegacyConversion::peopleCodesAndBlankRows()
{
    Fixture f;
    f.addPerson(7, u"O'Neil"_qs, u"Al"_qs, 1, {2, 0, -1}); // Rhymes taken (2), Races not, Friends not
    f.addPerson(8, u""_qs, u"Alan"_qs, 4);
    f.addPerson(9, QVariant(), u"Jo"_qs, 2, {0, 0, 0});
    // The same 1.5 stands in every column, the time of the first item included, so this person
    // takes the timed route that fills the Level_1 columns.
    f.addOldResult(u"1_Rhymes"_qs, 7, [](const QString &) { return QVariant(1.5); });
    f.old.execute(u"UPDATE People SET SegmentsJunior_AgeM = 100.000015 WHERE ID = 9"_qs); // nine digits
    f.convert();

    // The apostrophe counts as a character and turns into X, so O'Neil gives OXN. Al has only two
    // letters, so a random one makes up the third.
    QVERIFY2(QRegularExpression(u"^OXNAL[A-Z][0-8]{3}[A-Z]{3}$"_qs).match(f.codeOf(0)).hasMatch(),
             qPrintable(f.codeOf(0)));
    // A blank surname adds nothing to the code, which then starts with the three letters of the
    // forename. The next person's null surname has the same effect.
    QVERIFY2(QRegularExpression(u"^ALA[0-8]{3}[A-Z]{3}$"_qs).match(f.codeOf(1)).hasMatch(), qPrintable(f.codeOf(1)));
    QVERIFY2(QRegularExpression(u"^JO[A-Z][0-8]{3}[A-Z]{3}$"_qs).match(f.codeOf(2)).hasMatch(),
             qPrintable(f.codeOf(2)));

    const QList<QVariantMap> people = f.rows(u"Ostra_People"_qs);
    QCOMPARE(people.size(), 3);
    const QVariantMap oneil = people.at(0);
    QCOMPARE(oneil.value(u"StudentCode"_qs).toString(), f.codeOf(0));
    QCOMPARE(oneil.value(u"Surname"_qs).toString(), u"O'Neil"_qs);
    QCOMPARE(oneil.value(u"DOB"_qs).toString(), u"12/03/1990"_qs);
    QCOMPARE(oneil.value(u"ExportFlag"_qs).toInt(), 1);
    QCOMPARE(oneil.value(u"Comment"_qs).toString(), QString()); // a null comment becomes the empty text
    QVERIFY(!oneil.value(u"Comment"_qs).isNull());
    // The old 2 arrives as 1, while 0 and -1 arrive unchanged.
    QCOMPARE(oneil.value(u"RhymesDovil"_qs).toInt(), 1);
    QCOMPARE(oneil.value(u"RacesDovil"_qs).toInt(), 0);
    QCOMPARE(oneil.value(u"FriendsDovil"_qs).toInt(), -1);
    QCOMPARE(oneil.value(u"RhymesDovil_Date"_qs).toString(), u"01/02/2003"_qs);
    QCOMPARE(oneil.value(u"RhymesDovil_AgeM"_qs).toDouble(), 150.5);
    // This flag belongs to another test set than the person's, so it is left null and not set to
    // 0.
    QVERIFY(oneil.value(u"SegmentsJunior"_qs).isNull());

    // QCOMPARE lets doubles differ by about one part in 10^12. A value shortened to 100 on the way
    // would be off by more than one part in 10^7 and fail here.
    QCOMPARE(people.at(2).value(u"SegmentsJunior_AgeM"_qs).toDouble(), 100.000015);

    // TestCode 4: the common columns only, and no result rows anywhere.
    const QVariantMap other = people.at(1);
    QCOMPARE(other.value(u"TestCode"_qs).toInt(), 4);
    QCOMPARE(other.value(u"Surname"_qs).toString(), QString());
    for (const QString &flag : {u"RhymesDovil"_qs, u"SegmentsJunior"_qs, u"NonWordsSecondary_AgeM"_qs})
        QVERIFY(other.value(flag).isNull());

    // One blank row per test of the person's set; only the taken test gets results.
    for (const QString &table : LegacyConversion::blankResultTables(1)) {
        const QList<QVariantMap> rows = f.rows(table);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value(u"StudentCode"_qs).toString(), f.codeOf(0));
    }
    // The loop above has shown that these rows exist, so an empty list here means a blank row and
    // not a missing one.
    QCOMPARE(filledColumns(f.rowOf(u"Dovil_Races_Data"_qs, f.codeOf(0))), QStringList());
    QCOMPARE(filledColumns(f.rowOf(u"Dovil_Friends_Data"_qs, f.codeOf(0))), QStringList());
    QCOMPARE(f.rowOf(u"Dovil_Rhymes_Data"_qs, f.codeOf(0)).value(u"Level_18_time"_qs).toDouble(), 1.5);
    // Jo has test code 2 with all flags 0: one row in each table of that set, and nothing in it
    // but the code.
    for (const QString &table : LegacyConversion::blankResultTables(2)) {
        const QList<QVariantMap> rows = f.rows(table);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(filledColumns(rows.at(0)), QStringList());
    }
    // Nobody here has test code 3, so its tables get no blank rows either.
    QCOMPARE(f.rows(u"Sec_Mobile_Data"_qs).size(), 0);

    // The new data file is a copy of the converted database.
    QCOMPARE(f.rows(u"Ostra_People"_qs, f.newDataPath).size(), 3);
    QCOMPARE(f.settings.ConversionDatabaseFilename(), f.conversionPath);
}

void TestLegacyConversion::codeAlreadyInUseIsDrawnAgain()
{
    Fixture f;
    // The draw depends only on the names and the generator's state, so seeding again with the same
    // number later makes the conversion draw this same code first.
    kivo::Random::instance().seed(4242);
    const QString first = kivo::drawUserId(u"Smith"_qs, u"Ann"_qs, kivo::Random::instance());
    {
        // The block ends this connection before the conversion opens the same file.
        kivo::Connection db;
        db.openFile(f.conversionPath);
        db.execute(u"INSERT INTO Ostra_People (StudentCode, Surname) VALUES (?c, 'Earlier')"_qs,
                   {{u"c"_qs, first}});
    }
    // Test code 4 brings no result tables, so the test is about the code alone.
    f.addPerson(1, u"Smith"_qs, u"Ann"_qs, 4);
    kivo::Random::instance().seed(4242); // the conversion's first draw repeats the code in use
    f.convert();

    QVERIFY(f.codeOf(0).startsWith(u"SMIANN"_qs));
    // The code keeps its start from the names, SMIANN, and differs from the used one only in the
    // random part.
    QVERIFY(f.codeOf(0) != first);
    const QList<QVariantMap> people = f.rows(u"Ostra_People"_qs);
    // The earlier row must survive: the conversion adds to the table and does not empty it first.
    QCOMPARE(people.size(), 2);
    QCOMPARE(people.at(0).value(u"Surname"_qs).toString(), u"Earlier"_qs);
}

void TestLegacyConversion::resultsArriveUnderTheirNewNames()
{
    Fixture f;
    // The flags must agree with the result rows added below: Rhymes is 0, so this person needs no
    // row in 1_Rhymes.
    f.addPerson(1, u"Dover"_qs, u"Ben"_qs, 1, {0, 1, 1}); // Races, Friends
    f.addPerson(2, u"Junk"_qs, u"Ivy"_qs, 2, {1, 1, 1});
    f.addPerson(3, u"Secon"_qs, u"Dee"_qs, 3, {1, 1, 1});
    // Family one: each old cell holds its own column name, nulls for the counts of Friends.
    const auto ownName = [](const QString &column) {
        return column.endsWith(u"Count"_qs) ? QVariant() : QVariant(column);
    };
    f.addOldResult(u"1_Friends"_qs, 1, ownName);
    // The 0 for the pauses shows that a count of zero arrives as 0 and is not taken for a missing
    // value.
    f.addOldResult(u"1_Races"_qs, 1, [](const QString &column) {
        return column == u"Repeat Count"_qs ? QVariant(3) : column == u"Pause Count"_qs ? QVariant(0) : QVariant(column);
    });
    // Lists: requested i is the number i, chosen i the text "c<i>", item 2 requested is null.
    const auto listValue = [](const QString &column) -> QVariant {
        // The overall time is answered first because its name has no item number at the end.
        if (column == u"TestOverallTime"_qs)
            return 12.5;
        // The text after the last underscore is the item: Syllable_requested_12 gives 12.
        const int item = column.section(u'_', -1).toInt();
        if (column.contains(u"requested"_qs))
            return item == 2 ? QVariant() : QVariant(item);
        return u"c"_qs + QString::number(item);
    };
    for (const QString &table : {u"2_Segments"_qs, u"2_NonWords"_qs, u"3_Segments"_qs, u"3_NonWords"_qs})
        f.addOldResult(table, table.startsWith(u'2') ? 2 : 3, listValue);
    // Mobile: the number 7 everywhere, a null in pair 3's second chosen value.
    const auto mobileValue = [](const QString &column) -> QVariant {
        // The time is stored as a text here, so that its arrival as a number can be checked.
        if (column == u"TestOverallTime"_qs)
            return u"40.25"_qs;
        return column == u"Item_3-2_chosen"_qs ? QVariant() : QVariant(7);
    };
    f.addOldResult(u"2_Mobile"_qs, 2, mobileValue);
    f.addOldResult(u"3_Mobile"_qs, 3, mobileValue);
    f.convert();

    const QVariantMap friends = f.rowOf(u"Dovil_Friends_Data"_qs, f.codeOf(0));
    QCOMPARE(friends.value(u"Lev54req"_qs).toString(), u"Level 5-4 requested"_qs);
    QCOMPARE(friends.value(u"Lev54chosen"_qs).toString(), u"Level 5-4 chosen"_qs);
    QCOMPARE(friends.value(u"Lev54time"_qs).toString(), u"Level 5-4 time taken"_qs);
    QCOMPARE(friends.value(u"Lev11req"_qs).toString(), u"Level 1-1 requested"_qs);
    QVERIFY(friends.value(u"RepeatCount"_qs).isNull());
    // Fifteen items with requested, chosen and time each. The two counts are null and so are not
    // among the 45.
    QCOMPARE(filledColumns(friends).size(), 15 * 3);

    const QVariantMap races = f.rowOf(u"Dovil_Races_Data"_qs, f.codeOf(0));
    QCOMPARE(races.value(u"Level_24_req"_qs).toString(), u"Level 2-4 requested"_qs);
    QCOMPARE(races.value(u"Level_33_shown"_qs).toString(), u"Level 3-3 shown"_qs);
    QCOMPARE(races.value(u"Level_12_chosen"_qs).toString(), u"Level 1-2 chosen"_qs);
    QCOMPARE(races.value(u"Level_31_time"_qs).toString(), u"Level 3-1 time taken"_qs);
    // Compared as variants, so the type matters as well: the text "3" would not equal the number
    // 3.
    QCOMPARE(races.value(u"RepeatCount"_qs), QVariant(qlonglong(3)));
    QCOMPARE(races.value(u"PauseCount"_qs), QVariant(qlonglong(0)));
    // Nine items with requested, shown, chosen and time each, and the two counts: 38 columns.
    QCOMPARE(filledColumns(races).size(), 9 * 4 + 2);

    // Segments and NonWords: the same names, values as they were, every column of the new row filled.
    const struct { QString table; int person; int items; QString kind; } lists[] = {
        {u"Jun_Segments_Data"_qs, 1, 41, u"Syllable"_qs}, {u"Jun_NonWords_Data"_qs, 1, 41, u"Nonword"_qs},
        {u"Sec_Segments_Data"_qs, 2, 31, u"Syllable"_qs}, {u"Sec_NonWords_Data"_qs, 2, 25, u"Nonword"_qs},
    };
    for (const auto &list : lists) {
        const QVariantMap row = f.rowOf(list.table, f.codeOf(list.person));
        // A requested and a chosen column for each item, plus the student code and the overall
        // time: 84 columns for 41 items, 52 for 25. A converted table with a column too many or
        // too few fails here.
        QCOMPARE(row.size(), 2 * list.items + 2);
        for (int i = 1; i <= list.items; ++i) {
            // The null of item 2 must stay null in these tables, unlike in the Mobile ones below.
            const QVariant requested = row.value(u"%1_requested_%2"_qs.arg(list.kind).arg(i));
            if (i == 2)
                QVERIFY(requested.isNull());
            else
                QCOMPARE(requested, QVariant(qlonglong(i)));
            QCOMPARE(row.value(u"%1_chosen_%2"_qs.arg(list.kind).arg(i)).toString(), u"c"_qs + QString::number(i));
        }
        QCOMPARE(row.value(u"TestOverallTime"_qs), QVariant(12.5));
    }

    // Mobile: pairs written as text, a null as the empty text, the time as a number.
    const struct { QString table; int person; int pairs; } mobiles[] = {
        {u"Jun_Mobile_Data"_qs, 1, 8}, {u"Sec_Mobile_Data"_qs, 2, 7},
    };
    for (const auto &mobile : mobiles) {
        const QVariantMap row = f.rowOf(mobile.table, f.codeOf(mobile.person));
        // Each pair has two requested and two chosen values, so 8 pairs make 32 columns, and the
        // code and the time bring them to 34.
        QCOMPARE(row.size(), 4 * mobile.pairs + 2);
        // The old cell holds the number 7; a variant with a number would not equal this text.
        QCOMPARE(row.value(u"Item_11_requested"_qs), QVariant(u"7"_qs));
        // The 2 is added after arg has run, because "%12" would be read as the marker numbered 12.
        // For 8 pairs the name is Item_82_chosen.
        QCOMPARE(row.value(u"Item_%1"_qs.arg(mobile.pairs) + u"2_chosen"_qs), QVariant(u"7"_qs));
        QCOMPARE(row.value(u"Item_32_chosen"_qs), QVariant(QString()));
        QVERIFY(!row.value(u"Item_32_chosen"_qs).isNull());
        QCOMPARE(row.value(u"TestOverallTime"_qs), QVariant(40.25));
        // One less than the row's size, as the student code is not counted. The empty text of
        // Item_32_chosen does count as filled.
        QCOMPARE(filledColumns(row).size(), 4 * mobile.pairs + 1);
    }
}

void TestLegacyConversion::rhymesRouteDecidesTheColumns()
{
    Fixture f;
    f.addPerson(1, u"First"_qs, u"Ann"_qs, 1, {1, 0, 0});
    f.addPerson(2, u"Second"_qs, u"Bob"_qs, 1, {1, 0, 0});
    f.addPerson(3, u"Third"_qs, u"Cy"_qs, 1, {1, 0, 0});
    // Returns the function that addOldResult asks for each column. It keeps its own copy of
    // firstTime, since the parameter is gone once the outer call returns.
    const auto rhymes = [](double firstTime) {
        return [firstTime](const QString &column) {
            return column == u"Level 1-1 time taken"_qs ? QVariant(firstTime) : QVariant(column);
        };
    };
    // The time of item 1-1 is the only difference between the three rows. The checks below put the
    // border above zero: 2.5 takes one route, 0 and -1 both take the other.
    f.addOldResult(u"1_Rhymes"_qs, 1, rhymes(2.5));
    f.addOldResult(u"1_Rhymes"_qs, 2, rhymes(0));
    f.addOldResult(u"1_Rhymes"_qs, 3, rhymes(-1));
    f.convert();

    const QVariantMap timed = f.rowOf(u"Dovil_Rhymes_Data"_qs, f.codeOf(0));
    QStringList level1;
    // Eight items of five parts, 40 names, all of level 1; with the two counts that makes 42 and
    // leaves no level 2 column filled.
    for (int item = 1; item <= 8; ++item) {
        for (const char *part : {"_rhymingwith", "_distractor", "_target", "_chosen", "_time"})
            level1 << u"Level_1%1%2"_qs.arg(item).arg(QLatin1String(part));
    }
    QStringList expected = level1 + QStringList{u"PauseCount"_qs, u"RepeatCount"_qs};
    // filledColumns gives its names in sorted order, and QCOMPARE of lists depends on the order.
    expected.sort();
    QCOMPARE(filledColumns(timed), expected);
    QCOMPARE(timed.value(u"Level_11_time"_qs).toDouble(), 2.5);
    QCOMPARE(timed.value(u"Level_18_distractor"_qs).toString(), u"Level 1-8 distractor"_qs);

    // These are places in the conversion's list: the persons with ids 2 and 3, whose first times
    // are 0 and -1.
    for (int person : {1, 2}) {
        const QVariantMap untimed = f.rowOf(u"Dovil_Rhymes_Data"_qs, f.codeOf(person));
        QStringList written;
        for (const QString &column : filledColumns(untimed)) {
            // "Level_" is six characters long, so Level_15_time gives "15". The five parts of an
            // item give the same two digits, which removeDuplicates brings down to one.
            if (column.startsWith(u"Level_"_qs))
                written << column.mid(6, 2);
        }
        written.removeDuplicates();
        // Items 1-5 to 1-8 and the whole of level 2. Items 1-1 to 1-4 stay null although the old
        // row has values for them.
        QCOMPARE(written, (QStringList{u"15"_qs, u"16"_qs, u"17"_qs, u"18"_qs, u"21"_qs, u"22"_qs, u"23"_qs,
                                       u"24"_qs, u"25"_qs, u"26"_qs, u"27"_qs, u"28"_qs}));
        QCOMPARE(untimed.value(u"Level_28_time"_qs).toString(), u"Level 2-8 time taken"_qs);
        QCOMPARE(untimed.value(u"Level_15_rhymingwith"_qs).toString(), u"Level 1-5 rhyming with"_qs);
        // Twelve items of five parts and the two counts: 62, so no item listed above is only
        // partly filled.
        QCOMPARE(filledColumns(untimed).size(), 12 * 5 + 2);
    }
}

void TestLegacyConversion::failureLeavesBothFilesAsTheyWere_data()
{
    // The fault is a key that the test compares with to choose what to break; a new row needs a
    // branch there as well. The message needs to be only a part of the error's first line, while
    // the trace line must match in full.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("traceLine");
    QTest::newRow("null overall time") << u"null time"_qs << u"Type mismatch (column TestOverallTime)"_qs
                                       << u"KivoShell.Legacy.Read_Old_Junior_Segments"_qs;
    QTest::newRow("no old result row") << u"no row"_qs << u"No row for pupil 2 in 2_Segments"_qs
                                       << u"KivoShell.Legacy.Read_Old_Junior_Segments"_qs;
    QTest::newRow("new table lacks a column") << u"no column"_qs << u"no such column"_qs
                                              << u"KivoShell.Legacy.Write_Junior_Segments"_qs;
    // Syllable_chosen_31 and _40, one character off too, are columns of their own.
    QTest::newRow("old table lacks a column") << u"renamed"_qs
                                              << u"Item cannot be found in the collection corresponding to the "
                                                 "requested name or ordinal (column Syllable_chosen_41 of 2_Segments)"_qs
                                              << u"KivoShell.Legacy.Read_Old_Junior_Segments"_qs;
    QTest::newRow("old column's name with one character changed")
        << u"name damaged"_qs
        << u"The old database is damaged: its table 2_Segments has no column Syllable_chosen_41, but a column "
           "Syllable_chosen_4l, that name with one character changed: "_qs
        << u"KivoShell.Legacy.Read_Old_Junior_Segments"_qs;
    QTest::newRow("flag that is no number") << u"bad flag"_qs << u"Type mismatch (column SegmentsJunior)"_qs
                                            << u"KivoShell.Legacy.Load_Old_People"_qs;
    // Here the fault arises in the outermost procedure itself, so the trace line expected second
    // is also the last one.
    QTest::newRow("old database missing") << u"no old file"_qs << u"ostra_data.mdb"_qs
                                          << u"KivoShell.Legacy.Convert_Old_DataBase"_qs;
}

void TestLegacyConversion::failureLeavesBothFilesAsTheyWere()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, traceLine);
    Fixture f;
    f.addPerson(1, u"Good"_qs, u"Gail"_qs, 2, {1, 0, 0});
    // The flag is a text here and not a number, and only for the second person; the first one's
    // data stays good.
    f.addPerson(2, u"Bad"_qs, u"Basil"_qs, 2, {fault == u"bad flag"_qs ? QVariant(u"yes"_qs) : QVariant(1), 0, 0});
    // Serves both pupils, so the missing time is missing for each of them.
    const auto segments = [&](const QString &column) -> QVariant {
        if (column == u"TestOverallTime"_qs)
            return fault == u"null time"_qs ? QVariant() : QVariant(9.0);
        return 1;
    };
    f.addOldResult(u"2_Segments"_qs, 1, segments);
    // Pupil 2's flag says that the test was taken, so leaving out the row makes the two tables
    // disagree.
    if (fault != u"no row"_qs)
        f.addOldResult(u"2_Segments"_qs, 2, segments);
    if (fault == u"no column"_qs) {
        kivo::Connection db;
        db.openFile(f.conversionPath);
        db.execute(u"ALTER TABLE Jun_Segments_Data DROP COLUMN Syllable_chosen_41"_qs);
    }
    if (fault == u"renamed"_qs || fault == u"name damaged"_qs) {
        // Both names take the column away from the conversion, but only the second, with a letter
        // l for the digit 1, is near enough to be reported as damage.
        f.old.execute(u"ALTER TABLE \"2_Segments\" RENAME COLUMN Syllable_chosen_41 TO %1"_qs.arg(
            fault == u"renamed"_qs ? u"\"Chosen 41\""_qs : u"Syllable_chosen_4l"_qs));
    }
    if (fault == u"no old file"_qs) {
        // Closed first, since some platforms do not let an open file be removed.
        f.old.close();
        QVERIFY(QFile::remove(f.oldPath));
    }
    // An earlier data file stands in the way on purpose: if the conversion replaced it before
    // failing, its content would show that below.
    QFile earlier(f.newDataPath);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier data");
    earlier.close();
    // Read after the column was dropped above, so that the test's own change is not mistaken for
    // one made by the conversion.
    const QByteArray conversionBefore = [&] {
        QFile file(f.conversionPath);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    try {
        f.convert();
        // Reached only when convert returns normally; QFAIL records the failure and leaves the
        // test.
        QFAIL("the conversion did not fail");
    } catch (const kivo::TracedError &error) {
        // The first line holds the message. The procedures follow from the innermost, where the
        // error arose, to the outermost.
        const QStringList lines = error.lines();
        QVERIFY2(lines.value(0).contains(message), qPrintable(error.description()));
        QCOMPARE(lines.value(1), traceLine);
        QCOMPARE(lines.last(), u"KivoShell.Legacy.Convert_Old_DataBase"_qs);
    }

    // The row counts show plainly whether rows were left behind; the comparison of bytes after
    // them also covers the tables not named here.
    QCOMPARE(f.rows(u"Ostra_People"_qs).size(), 0);
    QCOMPARE(f.rows(u"Jun_Segments_Data"_qs).size(), 0);
    QFile conversionAfter(f.conversionPath);
    QVERIFY(conversionAfter.open(QIODevice::ReadOnly));
    QCOMPARE(conversionAfter.readAll(), conversionBefore);
    QFile newData(f.newDataPath);
    QVERIFY(newData.open(QIODevice::ReadOnly));
    QCOMPARE(newData.readAll(), QByteArray("earlier data"));
}

void TestLegacyConversion::emptyPeopleTableCopiesTheConvertedDatabase()
{
    Fixture f;
    QFile earlier(f.newDataPath);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier data");
    earlier.close();
    QFile conversion(f.conversionPath);
    QVERIFY(conversion.open(QIODevice::ReadOnly));
    const QByteArray before = conversion.readAll();
    // Closed so that the file can be opened again after the conversion and read from its start.
    conversion.close();

    f.convert();

    QVERIFY(f.m_people.empty());
    QVERIFY(conversion.open(QIODevice::ReadOnly));
    // With nobody to convert, the converted database keeps every byte it had, and the new data
    // file equals it, which also shows that the earlier data was replaced.
    QCOMPARE(conversion.readAll(), before);
    QFile newData(f.newDataPath);
    QVERIFY(newData.open(QIODevice::ReadOnly));
    QCOMPARE(newData.readAll(), before);
}

void TestLegacyConversion::pupilIdsBeyondDoublesKeepTheirOwnRows()
{
    // 2^53 + 1 and 2^53 are one double; as whole numbers they are two ids. The rows of Races
    // come in the other order, each under its id as a number or as a text.
    Fixture f;
    // 9007199254740993, the first whole number that a double cannot hold; it would be rounded to
    // 9007199254740992, the id of the other person.
    const qint64 big = (qint64(1) << 53) + 1;
    f.addPerson(big, u"Odd"_qs, u"Ola"_qs, 1, {0, 1, 0});
    f.addPerson(big - 1, u"Even"_qs, u"Eve"_qs, 1, {0, 1, 0});
    const auto races = [](int repeats) {
        return [repeats](const QString &column) {
            return column == u"Repeat Count"_qs ? QVariant(repeats) : QVariant(column);
        };
    };
    // The spaces around the digits must not stop the text from matching the id. This row stands
    // first, so a search that compared doubles would find it for both people and give both a count
    // of 2.
    f.addOldResult(u"1_Races"_qs, QVariant(u" %1 "_qs.arg(big - 1)), races(2));
    f.addOldResult(u"1_Races"_qs, QVariant(big), races(1));
    f.convert();

    // The old table is read in the order of its ids: Even first.
    QCOMPARE(f.m_people.at(0).surname, QVariant(u"Even"_qs));
    // The counts differ so that swapped or shared rows show: Even, with the lower id, has 2 and
    // Odd has 1.
    QCOMPARE(f.rowOf(u"Dovil_Races_Data"_qs, f.codeOf(0)).value(u"RepeatCount"_qs), QVariant(qlonglong(2)));
    QCOMPARE(f.rowOf(u"Dovil_Races_Data"_qs, f.codeOf(1)).value(u"RepeatCount"_qs), QVariant(qlonglong(1)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// it because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLegacyConversion)
#include "tst_conversion.moc"
