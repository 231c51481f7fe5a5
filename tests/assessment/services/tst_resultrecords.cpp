// Item banks and result records of the tests: what the loaders read and what the savers write.
#include "assessment/core/AssessmentState.h"
#include "assessment/services/ItemBanks.h"
#include "assessment/services/ResultSaver.h"
#include "assessment/services/TestRecord.h"
#include "common/DbUi.h"
#include "common/PersonCreation.h"
#include "common/Schema.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/FaultInjection.h"
#include "platform/db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using kivo::Connection;

namespace {

// Checks the item loaders and result savers against a real database file. Before each test a new
// working database is made with one registered person and a full matrix bank, and the shared
// state, test record and item banks are reset. A test fills the record or the bank tables, calls a
// loader or saver, and reads the outcome back through a connection of its own, so it sees only
// what was committed. Message boxes are replaced by hooks that log their text and return scripted
// answers. The last test kills a separate saving program to show that a save is never half done.
const QString kCode = QStringLiteral("CARJOA123BCD");

// One message box as the user would have seen it; plain OK boxes are logged with an empty title.
struct Box
{
    QString title;
    QString text;
};

} // namespace

class TstResultRecords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    // The database file of the current test; init() points it at a new one each time.
    QString m_db;
    QList<Box> m_boxes;
    QList<kivo::AdoBoxAnswer> m_answers; // for the Abort/Retry/Ignore box, in order; Ignore when none left

    // A working database with the fixture person and a matrix bank whose P_Value is 0.20 throughout.
    void makeDatabase()
    {
        // A new random name per test, so no test meets rows left by another; the temporary folder
        // removes all the files at the end.
        m_db = m_tmp.filePath(QStringLiteral("data%1.mdb").arg(QRandomGenerator::global()->generate()));
        Connection c;
        c.createFile(m_db);
        kivo::schema::createWorkingDatabase(c, QString());
        kivo::NewPerson p;
        p.StudentCode = kCode;
        p.Surname = "Carter";
        p.Forename = "Jo";
        p.Sex = "F";
        p.DOB = "05/03/85";
        // Also creates this person's rows in the result tables, so a first save normally updates
        // an existing row instead of inserting one.
        kivo::createPersonWithResultRows(c, p);
        // One transaction for all 57 rows means one commit instead of 57, which matters because
        // this runs before every test.
        kivo::Transaction t(c);
        // Row 0 is the practice item. The grid paths carry an old folder on purpose, since a
        // loader must keep only the file name. The right button runs 1 to 6 and round again: row 0
        // gives 1, row 56 gives 1 + 56 % 6 = 3.
        for (int n = 0; n < 57; ++n)
            c.execute("INSERT INTO Reasoning_Items (URL_to_grid_picture, URL_to_button_1, URL_to_button_2, "
                      "URL_to_button_3, URL_to_button_4, URL_to_button_5, URL_to_button_6, Correct_answer_button, "
                      "P_Value) VALUES (?g, 'b1.png', 'b2.png', 'b3.png', 'b4.png', 'b5.png', ?b6, ?r, 0.2)",
                      {{"g", QStringLiteral("..\\old\\r%1_grid.png").arg(n)}, {"b6", QStringLiteral("r%1_b6.png").arg(n)},
                       {"r", 1 + n % 6}});
        t.commit();
        // The loaders and savers find the database through this shared string, not through an
        // argument.
        assessmentState().dataConnectionString = kivo::connectionStringFor(m_db);
    }

    // Returns the first row for the person as a map of column names to values, or an empty map if
    // there is none. A missing key reads as a null QVariant, so an isNull() check alone does not
    // tell a missing row from an empty column.
    QVariantMap row(const QString &table, const QString &code = kCode)
    {
        Connection c;
        c.openFile(m_db);
        kivo::Recordset rs;
        // The table name has to go into the text, because SQL parameters can stand only for
        // values.
        rs.open(c, QStringLiteral("SELECT * FROM \"%1\" WHERE StudentCode = ?c").arg(table), kivo::LockType::ReadOnly,
                {{"c", code}});
        QVariantMap values;
        if (rs.eof())
            return values;
        for (const QString &f : rs.fieldNames())
            values.insert(f, rs.field(f));
        return values;
    }

    qint64 count(const QString &sql)
    {
        Connection c;
        c.openFile(m_db);
        return c.scalar(sql).toLongLong();
    }

    void execute(const QString &sql, const QVariantMap &params = {})
    {
        Connection c;
        c.openFile(m_db);
        c.execute(sql, params);
    }

    // Fills one of the two word tables with numbered rows; any name other than
    // WordRecognitionItems is taken as the construction table.
    void fillWordBank(const QString &table, int rows)
    {
        Connection c;
        c.openFile(m_db);
        kivo::Transaction t(c);
        // The target words count down while the rows count up: with 50 rows, row 1 holds word49
        // and row 48 holds word02. A loader that sorted by word instead of keeping table order
        // would be found out.
        for (int n = 1; n <= rows; ++n) {
            if (table == "WordRecognitionItems")
                c.execute("INSERT INTO WordRecognitionItems VALUES (?t, ?d, 'x2', 'x3', 'x4')",
                          {{"t", QStringLiteral("word%1").arg(rows - n, 2, 10, QLatin1Char('0'))},
                           {"d", QStringLiteral("wrd%1").arg(n)}});
            else
                c.execute("INSERT INTO WordConstructionItems VALUES (?s, 'b', 'c', ?e, 'e2', 'e3', 'e4', 'e5', 'e6')",
                          {{"s", QStringLiteral("syl%1").arg(n)}, {"e", QStringLiteral("ex%1").arg(n)}});
        }
        // Without the commit the transaction would be undone when it goes out of scope.
        t.commit();
    }

private slots:
    void initTestCase()
    {
        kivo::DbUi ui;
        ui.abortRetryIgnore = [this](const QString &title, const QString &text) {
            m_boxes.append({title, text});
            // An unscripted box answers Ignore, which gives up the save, so a forgotten answer
            // cannot lead to endless retries.
            return m_answers.isEmpty() ? kivo::AdoBoxAnswer::Ignore : m_answers.takeFirst();
        };
        ui.okBox = [this](const QString &text) { m_boxes.append({QString(), text}); };
        // Ending the program is never a right outcome here, so a call of this hook fails the test.
        ui.abortProgram = [] { QFAIL("the program was ended"); };
        ui.setPointer = [](kivo::DbPointer) {};
        kivo::setDbUi(ui);
        // The savers stamp the date from this clock, so the tests can expect 2024-03-05 exactly.
        kivo::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    }

    void init()
    {
        // The reset comes first, because the folder, the user code and the connection string set
        // below are all part of the state it resets.
        resetAssessmentState();
        // Nothing here creates this folder, so the loaders have to work out picture paths without
        // finding the pictures.
        assessmentState().programFolder = m_tmp.filePath("program");
        assessmentState().CurrentStudent.StudentCode = kCode;
        m_boxes.clear();
        m_answers.clear();
        // A fault planned by one test must not strike in the next.
        kivo::faults::clear();
        testRecord().clear();
        // A fresh object empties every entry, so a test can tell a loaded item from one never
        // touched.
        itemBanks() = ItemBanks{};
        makeDatabase();
    }

    void matrixBankByPosition()
    {
        // A time left over from an earlier test, which loading must clear.
        testRecord().ItemTime[56] = 99;
        execute("INSERT INTO Reasoning_Items (URL_to_grid_picture) VALUES ('extra.png')"); // row 58: ignored
        QVERIFY(Load_Reasoning_Items());
        const QString folder = m_tmp.filePath("program/Pictures/Reasoning/");
        const MatrixItemEntry &practice = itemBanks().MatrixItem[0];
        // The old folder stored in the table is gone and the program's own picture folder stands
        // in its place.
        QCOMPARE(practice.GridPicture, folder + "r0_grid.png");
        QCOMPARE(practice.AnswerPicture[1], folder + "b1.png");
        QCOMPARE(practice.AnswerPicture[6], folder + "r0_b6.png");
        QCOMPARE(practice.RightAnswer, 1);
        const MatrixItemEntry &last = itemBanks().MatrixItem[56];
        QCOMPARE(last.GridPicture, folder + "r56_grid.png");
        // For row 56 this is 3, a different button from the practice item's 1, so a constant would
        // not pass.
        QCOMPARE(last.RightAnswer, 1 + 56 % 6);
        // The fixture gives no time limit for any row.
        QCOMPARE(last.TimeLimit, 300);
        // The extra row would have landed here, one past the last matrix item.
        QCOMPARE(itemBanks().MatrixItem[57].GridPicture, QString());
        QCOMPARE(testRecord().ItemTime[56], 0);
        QVERIFY(m_boxes.isEmpty());
    }

    void wordBanksWithTheirPracticeItems()
    {
        // The first rows hold other words: the practice items are written over items 1..4 and 1..2
        // in any case, and the bank's rows become items 5.. and 3.. in table order.
        fillWordBank("WordRecognitionItems", 50);
        fillWordBank("WordConstructionItems", 49);
        // Item 5 belongs to both tests, while 53 lies beyond the last item of either (52 and 50).
        // The first must be cleared by loading and the second left alone.
        testRecord().ItemTime[5] = 41;
        testRecord().ItemTime[53] = 7;
        QVERIFY(Load_Word_Recognition_Items());
        QVERIFY(Load_Word_Construction_Items());
        const auto &rec = itemBanks().WordRecognitionItem;
        const QList<QStringList> practice{{"road", "rowd", "rowde", "rowst", "rewad"},
                                          {"shirt", "shert", "shurt", "showt", "stirk"},
                                          {"money", "monney", "monie", "moundy", "montey"},
                                          {"compact", "compract", "compurt", "crommact", "compick"}};
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(rec[i].TargetWord, practice[i - 1][0]);
            for (int d = 1; d <= 4; ++d)
                QCOMPARE(rec[i].Distractor[d], practice[i - 1][d]);
        }
        // Row k becomes item k + 4, since four practice items come first; rows 1 to 48 fill items
        // 5 to 52.
        QCOMPARE(rec[5].TargetWord, QStringLiteral("word49")); // row 1
        QCOMPARE(rec[5].Distractor[1], QStringLiteral("wrd1"));
        QCOMPARE(rec[52].TargetWord, QStringLiteral("word02")); // row 48; rows 49, 50 ignored
        QCOMPARE(rec[53].TargetWord, QString());
        QCOMPARE(testRecord().ItemTime[5], 0);
        QCOMPARE(testRecord().ItemTime[53], 7);

        const auto &con = itemBanks().WordConstructionItem;
        // The first three entries are the syllables of the word in order, the other six the extra
        // ones.
        const QList<QStringList> spelling{{"pom", "rid", "age", "por", "mage", "rage", "pod", "mid", "mor"},
                                          {"sub", "ro", "mast", "sum", "sur", "rost", "tub", "bast", "mor"}};
        for (int i = 1; i <= 2; ++i) {
            for (int s = 1; s <= 3; ++s)
                QCOMPARE(con[i].Syllable[s], spelling[i - 1][s - 1]);
            // Extra syllables count from 1 and follow the three real ones, so number x sits at
            // index x + 2.
            for (int x = 1; x <= 6; ++x)
                QCOMPARE(con[i].Extra[x], spelling[i - 1][x + 2]);
        }
        QCOMPARE(con[3].Syllable[1], QStringLiteral("syl1"));
        QCOMPARE(con[3].Extra[1], QStringLiteral("ex1"));
        // Here row k becomes item k + 2, so row 48 is the last one, item 50, and row 49 is left
        // out.
        QCOMPARE(con[50].Syllable[1], QStringLiteral("syl48"));
    }

    void shortBankStopsTheTest_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("word recognition, 47 rows") << "WordRecognitionItems" << 47
            << "The table WordRecognitionItems holds 47 rows; the test needs 48. The test cannot start.";
        QTest::newRow("word construction, empty") << "WordConstructionItems" << 0
            << "The table WordConstructionItems holds 0 rows; the test needs 48. The test cannot start.";
        QTest::newRow("matrices, 56 rows") << "Reasoning_Items" << 56
            << "The table Reasoning_Items holds 56 rows; the test needs 57. The test cannot start.";
    }

    void shortBankStopsTheTest()
    {
        QFETCH(QString, table);
        QFETCH(int, rows);
        QFETCH(QString, message);
        // The fixture always holds 57 matrix rows, so removing the last one leaves the 56 this
        // case needs.
        if (table == "Reasoning_Items")
            execute("DELETE FROM Reasoning_Items WHERE rowid = (SELECT max(rowid) FROM Reasoning_Items)");
        else
            fillWordBank(table, rows);
        // A marker value: a loader that clears the times before it has counted the rows would
        // destroy it.
        testRecord().ItemTime[10] = 12;
        const bool loaded = table == "Reasoning_Items"       ? Load_Reasoning_Items()
                            : table == "WordRecognitionItems" ? Load_Word_Recognition_Items()
                                                              : Load_Word_Construction_Items();
        QVERIFY(!loaded);
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, message);
        QCOMPARE(testRecord().ItemTime[10], 12); // nothing changed
        // Even the practice items, which do not depend on the table, must not be written when the
        // load is refused.
        QCOMPARE(itemBanks().WordRecognitionItem[1].TargetWord, QString());
        QCOMPARE(itemBanks().MatrixItem[0].GridPicture, QString());
    }

    void reasoningSave()
    {
        QLocale::setDefault(QLocale(QLocale::German)); // a comma locale: the time keeps its "."
        TestRecord &r = testRecord();
        // Ten items are marked P, but 1 to 5 are probes, which leaves the main items 6 to 10 as
        // the five passes counted below.
        for (int n = 1; n <= 10; ++n) {
            r.ItemMark[n] = "P";
            r.ItemTime[n] = 20 + n;
        }
        for (int n = 11; n <= 14; ++n) {
            r.ItemMark[n] = "F";
            r.ItemTime[n] = 300;
        }
        r.TestSeconds = 75.4;
        QVERIFY(Save_Reasoning_Results());
        // Put back before the checks, so that neither they nor later tests run with the comma
        // locale.
        QLocale::setDefault(QLocale::c());
        const QVariantMap row = this->row("Reasoning");
        QCOMPARE(row["Item_1"].toString(), QStringLiteral("P"));
        QCOMPARE(row["Item_11"].toString(), QStringLiteral("F"));
        // Items not given keep the record's default mark and a time of 0.
        QCOMPARE(row["Item_15"].toString(), QStringLiteral("---"));
        QCOMPARE(row["Item_56"].toString(), QStringLiteral("---"));
        QCOMPARE(row["T1"].toInt(), 21);
        QCOMPARE(row["T14"].toInt(), 300);
        QCOMPARE(row["T56"].toInt(), 0);
        // The overall time is saved as text with two decimals, so 75.4 becomes 75.40, with a point
        // in spite of the German locale.
        QCOMPARE(row["TestOverallTime"].toString(), QStringLiteral("75.40"));
        const QVariantMap person = this->row("People");
        QCOMPARE(person["Reasoning"].toInt(), 1);
        QCOMPARE(person["Reasoning_Date"].toString(), QStringLiteral("2024-03-05"));
        // Saving one test must not set the flag of another.
        QCOMPARE(person["VerbalIQ"].toInt(), 0);
        // Five passed, mean P-value 0.20: level 5 and the fast word tests, at once.
        QCOMPARE(assessmentState().ReasoningLevel, 5);
        QCOMPARE(assessmentState().TestMode, QStringLiteral("FAST"));
        QVERIFY(m_boxes.isEmpty());
    }

    void verbalSave()
    {
        TestRecord &r = testRecord();
        r.RequestedWord[1] = "cup";
        r.ChosenWord[1] = "saucer";
        r.VerbalTime[1] = 57;
        // The first and last items are filled, so a shift by one at either end of the 102 columns
        // would show.
        r.RequestedWord[102] = "key";
        r.ChosenWord[102] = "lock";
        r.VerbalTime[102] = 12;
        QVERIFY(Save_VerbalIQ_Results());
        const QVariantMap words = row("VerbalIQ");
        QCOMPARE(words["Requested1"].toString(), QStringLiteral("cup"));
        QCOMPARE(words["Chosen1"].toString(), QStringLiteral("saucer"));
        QCOMPARE(words["Requested2"].toString(), QStringLiteral("---"));
        QCOMPARE(words["Chosen102"].toString(), QStringLiteral("lock"));
        // Words and times live in two tables, and both must be written by the one save.
        const QVariantMap times = row("VerbalIQ_Times");
        QCOMPARE(times["Time1"].toInt(), 57);
        QCOMPARE(times["Time2"].toInt(), 0);
        QCOMPARE(times["Time102"].toInt(), 12);
        QCOMPARE(row("People")["VerbalIQ"].toInt(), 1);
        QCOMPARE(row("People")["VerbalIQ_Date"].toString(), QStringLiteral("2024-03-05"));
    }

    void wordTestSaves_data()
    {
        QTest::addColumn<bool>("recognition");
        QTest::newRow("word recognition: R1 is item 5") << true;
        QTest::newRow("word construction: R1 is item 3") << false;
    }

    void wordTestSaves()
    {
        QFETCH(bool, recognition);
        // Practice items are not saved, so column number = item - first + 1: for recognition item
        // 5 goes to R1 and item 52 to R48, for construction 3 to R1 and 50 to R48.
        const int first = recognition ? 5 : 3;
        TestRecord &r = testRecord();
        const auto give = [&r](int item, const QString &presented, const QString &response, int time) {
            r.PresentedWord[item] = presented;
            r.ResponseWord[item] = response;
            r.ItemTime[item] = time;
        };
        give(first, "pomridage", "pomridage", 34);     // exact: 1
        give(first + 1, "pomridage", "Pomridage", 40); // case differs: 0
        give(first + 2, "pomridage", "pomrid", 51);    // two slots of three: 0
        give(first + 47, "table", "table", 80);        // the last item: 1
        r.ItemScore[first + 3] = 1;                    // not given ("---" both): saved as 0 whatever it held
        // The two practice counters differ, so a save that took the wrong one would show.
        r.ReadingPractices = 3;
        r.SpellingPractices = 2;
        QVERIFY(recognition ? Save_Word_Recognition_Results() : Save_Word_Construction_Results());
        const QVariantMap row = this->row(recognition ? "Word_Recognition" : "Word_Construction");
        QCOMPARE(row["R1"].toInt(), 1);
        QCOMPARE(row["R2"].toInt(), 0);
        QCOMPARE(row["R3"].toInt(), 0);
        QCOMPARE(row["R4"].toInt(), 0);
        QCOMPARE(row["R48"].toInt(), 1);
        QCOMPARE(row["T1"].toInt(), 34);
        QCOMPARE(row["T3"].toInt(), 51);
        QCOMPARE(row["T4"].toInt(), 0);
        QCOMPARE(row["T48"].toInt(), 80);
        QCOMPARE(row["Practices"].toInt(), recognition ? 3 : 2);
        // The score is worked out during the save from the two words, and also written back into
        // the record.
        QCOMPARE(testRecord().ItemScore[first], 1);
        QCOMPARE(testRecord().ItemScore[first + 3], 0);
        const QString flag = recognition ? "Reading" : "Spelling";
        QCOMPARE(this->row("People")[flag].toInt(), 1);
        QCOMPARE(this->row("People")[flag + "_Date"].toString(), QStringLiteral("2024-03-05"));
        // The other word test's flag must stay clear.
        QCOMPARE(this->row("People")[recognition ? "Spelling" : "Reading"].toInt(), 0);
    }

    void digitSpanSave()
    {
        TestRecord &r = testRecord();
        for (int n = 1; n <= 16; ++n) {
            // The digits presented run from 59 to 74, a different value for each item, so a
            // swapped column would be noticed.
            r.SpanAnswer[n] = QString::number(58 + n);
            r.SpanResponse[n] = n <= 4 ? QString::number(58 + n) : QStringLiteral("not attempted");
            r.ItemTime[n] = n <= 4 ? 10 * n : 0;
        }
        r.TestSeconds = 75.4;
        r.MemoryPractices = 2;
        QVERIFY(Save_DigitSpan_Results());
        const QVariantMap row = this->row("DigitSpan");
        QCOMPARE(row["R1"].toString(), QStringLiteral("59"));
        QCOMPARE(row["R16"].toString(), QStringLiteral("74"));
        // R holds what was asked and C what was answered; they agree for items 1 to 4 and part
        // from item 5 on.
        QCOMPARE(row["C4"].toString(), QStringLiteral("62"));
        QCOMPARE(row["C5"].toString(), QStringLiteral("not attempted"));
        QCOMPARE(row["T4"].toInt(), 40);
        QCOMPARE(row["T5"].toInt(), 0);
        QCOMPARE(row["TestOverallTime"].toString(), QStringLiteral("75.40"));
        QCOMPARE(row["Number_of_practices"].toString(), QStringLiteral("2"));
        QCOMPARE(this->row("People")["Memory"].toInt(), 1);
    }

    void retestOverwritesAndMissingRowIsInserted()
    {
        testRecord().ItemMark[1] = "F";
        testRecord().TestSeconds = 12;
        QVERIFY(Save_Reasoning_Results());
        // Moving the clock on shows that the second save replaces the date too.
        kivo::Clock::setFixed(QDateTime(QDate(2024, 4, 9), QTime(9, 0)));
        testRecord().ItemMark[1] = "P";
        // Rounds up across the whole number, to 10.00, where cutting off would give 9.99.
        testRecord().TestSeconds = 9.999;
        QVERIFY(Save_Reasoning_Results());
        // Still a single row: the second save has overwritten the first.
        QCOMPARE(count("SELECT count(*) FROM Reasoning"), 1);
        QCOMPARE(row("Reasoning")["Item_1"].toString(), QStringLiteral("P"));
        QCOMPARE(row("Reasoning")["TestOverallTime"].toString(), QStringLiteral("10.00"));
        QCOMPARE(row("People")["Reasoning_Date"].toString(), QStringLiteral("2024-04-09"));
        // init() does not set the clock, so later tests depend on this being put back.
        kivo::Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));

        // Now the row itself is missing, so the save has to insert it, together with the user
        // code, instead of updating.
        execute("DELETE FROM DigitSpan");
        testRecord().SpanAnswer[1] = "85";
        QVERIFY(Save_DigitSpan_Results());
        QCOMPARE(count("SELECT count(*) FROM DigitSpan"), 1);
        QCOMPARE(row("DigitSpan")["R1"].toString(), QStringLiteral("85"));
        QCOMPARE(row("DigitSpan")["StudentCode"].toString(), kCode);
    }

    void missingPersonSavesNothing()
    {
        assessmentState().CurrentStudent.StudentCode = "NOBODY000AAA";
        testRecord().SpanAnswer[1] = "85";
        QVERIFY(!Save_DigitSpan_Results());
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text,
                 QStringLiteral("The results of this test have not been saved: User ID NOBODY000AAA is not registered."));
        // Neither a result row nor a person may be created for an unknown code.
        QCOMPARE(count("SELECT count(*) FROM DigitSpan WHERE StudentCode = 'NOBODY000AAA'"), 0);
        QCOMPARE(count("SELECT count(*) FROM People"), 1);
    }

    void failedSaveWritesNothing()
    {
        testRecord().ItemMark[1] = "P";
        testRecord().VerbalTime[1] = 5;
        testRecord().RequestedWord[1] = "cup";
        // The second of the three writes (VerbalIQ_Times) fails; Ignore gives up.
        kivo::faults::failDataStatement(2);
        QVERIFY(!Save_VerbalIQ_Results());
        // The database error box comes first; only after the save is given up does the plain
        // message follow.
        QCOMPARE(m_boxes.size(), 2);
        QCOMPARE(m_boxes[0].title, QStringLiteral("Error Information: ado_Open"));
        QVERIFY(m_boxes[0].text.startsWith(QStringLiteral("Error # ")));
        QCOMPARE(m_boxes[1].text, QStringLiteral("The results of this test have not been saved."));
        // The person's row exists from the start, so a null here means that the value never
        // reached it.
        QVERIFY(row("VerbalIQ")["Requested1"].isNull());
        QVERIFY(row("VerbalIQ_Times")["Time1"].isNull());
        QCOMPARE(row("People")["VerbalIQ"].toInt(), 0);
        QVERIFY(row("People")["VerbalIQ_Date"].isNull());

        // The flag's write fails; Retry saves the whole again.
        m_boxes.clear();
        m_answers = {kivo::AdoBoxAnswer::Retry};
        // Statement 3 is the update of the person's flag and date, the last of the save; by then
        // both result tables have been written.
        kivo::faults::failDataStatement(3);
        QVERIFY(Save_VerbalIQ_Results());
        // Just the error box: a save that succeeds on retry shows no closing message.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(row("VerbalIQ")["Requested1"].toString(), QStringLiteral("cup"));
        QCOMPARE(row("People")["VerbalIQ"].toInt(), 1);
    }

    // A program killed at any moment of a save leaves the save whole or absent.
    void killedSavesAreWholeOrAbsent()
    {
        int saves = 0;
        for (int round = 0; round < 6; ++round) {
            QProcess loop;
            // KIVO_SAVE_LOOP must be defined by the build as a string literal with the path of the
            // saving program. Each round starts its numbers a thousand higher, so rounds write
            // different values.
            loop.start(QStringLiteral(KIVO_SAVE_LOOP), {m_db, kCode, QString::number(round * 1000)});
            // The program prints a line once its database is open, so the kill falls into the
            // saving and not into the start-up.
            QVERIFY(loop.waitForReadyRead(10000));
            // A random pause of 20 to 119 ms lets the kill strike at different points of a save.
            QTest::qWait(QRandomGenerator::global()->bounded(20, 120));
            loop.kill();
            QVERIFY(loop.waitForFinished(5000));
            // The program prints one line after each save; the ready line is taken off. A save
            // that was committed but not yet printed is missed, so this is a lower bound.
            saves += loop.readAllStandardOutput().count('\n') - 1;

            Connection c;
            // Opening the file is also the moment when SQLite rolls back whatever the killed
            // process left unfinished.
            c.openFile(m_db);
            QCOMPARE(c.scalar("PRAGMA integrity_check").toString(), QStringLiteral("ok"));
            const QVariantMap row = this->row("Reasoning");
            const QVariantMap person = this->row("People");
            // No save has reached the file yet. Then the person's date must be missing as well, or
            // half a save got through.
            if (row["T1"].isNull()) {
                QVERIFY(person["Reasoning_Date"].isNull());
                continue;
            }
            // Every value of a save derives from one number, so the first time column tells what
            // all the others must hold.
            const int k = row["T1"].toInt();
            for (int n = 1; n <= 56; ++n)
                QCOMPARE(row[QStringLiteral("T%1").arg(n)].toInt(), k);
            QCOMPARE(row["TestOverallTime"].toString(), QStringLiteral("%1.00").arg(k));
            // The date is in another table than the times, so a match shows that both were
            // committed together.
            QCOMPARE(person["Reasoning_Date"].toString(), QDate(2000, 1, 1).addDays(k).toString(Qt::ISODate));
        }
        // Without this the test could pass when every kill came too early and nothing was ever
        // checked.
        QVERIFY2(saves > 0, "no save finished before the kills");
    }
};

QTEST_MAIN(TstResultRecords)
#include "tst_resultrecords.moc"
