// Scoring persons from a working database: the tables read, one person, the batch, and no writes.
#include "ScoringFixture.h"

#include "scoring/BatchScoring.h"
#include "scoring/ScoreLoader.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kivo;
namespace fx = scoringfixture;

namespace {

// Checks that scores read from a database equal the scores of the same answers held in memory, for
// one person and for a batch. A fixed list of persons is written to a temporary database once,
// before the first test, and the tests share that connection and the tables loaded from it.
// Expected values refer to persons by their position in the list. One test adds more persons to
// the shared database, so a later test must not rely on the number of rows; the last one compares
// file hashes around the scoring calls.
struct Person
{
    QString code;
    TestsDone done;
    fx::StoredAnswers answers;
    // Makes initTestCase delete the DigitSpan row after the person is added, so that a missing row
    // is tested apart from a row without answers (EMPTYSPAN001).
    bool dropSpanRow = false;
};

// Base set for most persons: the expected scores are reasoning 3, verbal 3, construction 8,
// recognition 1 and memory 5. Other sets start from a copy and change one part, so a change here
// moves their expected values too.
fx::StoredAnswers completeAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(30); // 25 passed; items 28..30 give the mean 31/60: level 3
    VerbalAnswers requested;
    VerbalAnswers chosen;
    // Requested and chosen agree on items 1..40 and 51..60, which is 50 matches; assessmentScores
    // expects 48 of them to count as right.
    for (int n = 1; n <= VerbalItemCount; ++n) {
        if (n <= 40 || (n >= 51 && n <= 60))
            requested[n] = chosen[n] = QStringLiteral("link%1").arg(n);
        else if (n > 60)
            requested[n] = chosen[n] = QStringLiteral("---");
        // 41..50 stay null: not presented, credited below item 60. Total 48 + 10 = 58: level 3.
    }
    a.requested = requested;
    a.chosen = chosen;
    a.recognition = fx::wordMarks({12, 0, 0, 12}); // rating 1
    a.construction = fx::wordMarks({5, 12, 12, 12}); // rating 8
    a.spanRequested = fx::spanItems();
    a.spanChosen = fx::spanAnswers(6); // total 24: rating 5
    return a;
}

// Expected to reach level 5 in both reasoning tests and rating 1 in the other three, which gives
// the risk "Low".
fx::StoredAnswers highFlyerAnswers()
{
    fx::StoredAnswers a;
    a.reasoning = fx::reasoningPassedUpTo(56);
    VerbalAnswers words;
    for (int n = 1; n <= VerbalItemCount; ++n)
        words[n] = QStringLiteral("link%1").arg(n);
    a.requested = a.chosen = words;
    a.recognition = a.construction = fx::wordMarks({12, 0, 0, 12});
    a.spanRequested = a.spanChosen = fx::spanItems();
    return a;
}

// Keeps the reasoning answers of completeAnswers, level 3, and lowers the rest. Level 3 with
// verbal level 1 leads to the rule Special_B, and the ratings 9 + 9 + 9 = 27 to "High".
fx::StoredAnswers lowVerbalAnswers()
{
    fx::StoredAnswers a = completeAnswers();
    VerbalAnswers requested;
    VerbalAnswers chosen;
    // Items 1..20 match, 21..30 are answered wrongly and the rest were not reached. As in
    // completeAnswers, two fewer count as right than match: 18 of 20.
    for (int n = 1; n <= VerbalItemCount; ++n) {
        requested[n] = n <= 30 ? QStringLiteral("link%1").arg(n) : QStringLiteral("---");
        chosen[n] = n <= 20 ? requested[n] : n <= 30 ? QStringLiteral("wrong") : QStringLiteral("---");
    }
    a.requested = requested; // 18 right: level 1
    a.chosen = chosen;
    a.recognition = fx::wordMarks({3, 0, 0, 0});   // 9
    a.construction = fx::wordMarks({0, 0, 0, 0});  // 9
    a.spanChosen = fx::spanAnswers(2);             // total 6: 9
    return a;
}

// The first flag is reasoning and the last is memory, so TestsDone{0, 1, 1, 1, 1} is a person
// whose matrix test is open again.
const TestsDone AllDone{1, 1, 1, 1, 1};

// The order is part of the tests: personScores_data picks persons by index, and batch and
// batchSubsetWithProgress list results by position. Add a new person at the end and extend the
// expected lists in those two tests.
QList<Person> people()
{
    fx::StoredAnswers emptyVerbal = completeAnswers();
    // Both answer lists go while the done flag stays 1, so the person counts as tested but has
    // nothing to score. The expected verbal category is then 0.
    emptyVerbal.requested.reset();
    emptyVerbal.chosen.reset();
    fx::StoredAnswers emptySpan = completeAnswers();
    emptySpan.spanRequested.reset();
    emptySpan.spanChosen.reset();
    return {
        {QStringLiteral("COMPLETE0001"), AllDone, completeAnswers()},
        {QStringLiteral("MISSINGSPAN1"), AllDone, completeAnswers(), true},
        {QStringLiteral("EMPTYVERBAL1"), AllDone, emptyVerbal},
        {QStringLiteral("NOTESTS00001"), TestsDone{}, {}},
        {QStringLiteral("HIGHFLYER001"), AllDone, highFlyerAnswers()},
        {QStringLiteral("RETESTMATRIX"), TestsDone{0, 1, 1, 1, 1}, completeAnswers()},
        {QStringLiteral("SPECIALB0001"), AllDone, lowVerbalAnswers()},
        {QStringLiteral("EMPTYSPAN001"), AllDone, emptySpan},
    };
}

// The same answers as they are held in memory, with what the database lacks left out.
PersonResults inMemory(const Person &p)
{
    // Parts that stay unset here stand for what the loader does not find: a test whose flag is 0,
    // or the deleted span row. personScores relies on this to get equal results from both routes.
    PersonResults r;
    if (p.done.Reasoning > 0)
        r.reasoning = p.answers.reasoning;
    if (p.done.VerbalIQ > 0) {
        r.verbalRequested = p.answers.requested;
        r.verbalChosen = p.answers.chosen;
    }
    if (p.done.Reading > 0)
        r.recognition = p.answers.recognition;
    if (p.done.Spelling > 0)
        r.construction = p.answers.construction;
    if (p.done.Memory > 0 && !p.dropSpanRow) {
        r.spanRequested = p.answers.spanRequested;
        r.spanChosen = p.answers.spanChosen;
    }
    return r;
}

// Returns an empty array when the file cannot be opened. A caller has to check for that, or two
// failed reads would compare as equal.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

// Qt Test runs initTestCase before the other slots and cleanupTestCase after them, and runs the
// tests in the order declared here. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestScoringLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tablesLoad();
    void brokenBank_data();
    void brokenBank();
    void personScores_data();
    void personScores();
    void batch();
    void batchSubsetWithProgress();
    void codesMatchAsTheCodeColumnDoes_data();
    void codesMatchAsTheCodeColumnDoes();
    void assessmentScores();
    void scoringWritesNothing();

private:
    // Declared before m_db so that it is destroyed after it; the directory and the database file
    // in it outlive the connection.
    QTemporaryDir m_dir;
    QString m_path;
    Connection m_db;
    ScoringTables m_tables;
};

void TestScoringLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before the first database call, so that code reading this variable finds the temporary
    // directory and not a real one.
    qputenv("KIVO_COMMON_APPDATA", m_dir.path().toLocal8Bit());
    m_path = m_dir.filePath(QStringLiteral("KIVORuzaData.mdb"));
    fx::createDatabase(m_db, m_path);
    Transaction t(m_db);
    for (const Person &p : people()) {
        fx::addPerson(m_db, p.code, p.code.left(6), p.done, p.answers);
        if (p.dropSpanRow)
            m_db.execute(QStringLiteral("DELETE FROM DigitSpan WHERE StudentCode = ?code"), {{"code", p.code}});
    }
    t.commit();
    m_tables = loadScoringTables(m_db);
}

void TestScoringLoad::cleanupTestCase()
{
    m_db.close();
}

// In the row checked, position and score coincide: norms.at(58) holds score 58. The 111 rows are
// the count that brokenBank expects again from a damaged copy.
void TestScoringLoad::tablesLoad()
{
    QCOMPARE(m_tables.pValues, fx::pValues());
    QCOMPARE(m_tables.norms.size(), 111);
    QCOMPARE(m_tables.norms.at(58).Score, 58.0);
    QCOMPARE(m_tables.norms.at(58).Centile, 58);
    QCOMPARE(m_tables.norms.at(58).SS, 118);
}

// Each statement damages the item bank in one way. The messages count items from 0 while rowid
// starts at 1, so rowid 12 is reported as item 11.
void TestScoringLoad::brokenBank_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("description");
    QTest::newRow("56 items") << "DELETE FROM Reasoning_Items WHERE rowid > 56"
                              << "Reasoning_Items holds 56 items; 57 are needed";
    QTest::newRow("no P_Value") << "UPDATE Reasoning_Items SET P_Value = NULL WHERE rowid = 12"
                                << "Reasoning_Items: item 11 has no P_Value";
    QTest::newRow("P_Value text") << "UPDATE Reasoning_Items SET P_Value = 'hard' WHERE rowid = 1"
                                  << "Reasoning_Items: item 0 has no P_Value";
}

void TestScoringLoad::brokenBank()
{
    QFETCH(QString, damage);
    QFETCH(QString, description);
    // The damage goes into a copy, because the other tests still need the shared database intact.
    const QString copy = m_dir.filePath(QStringLiteral("broken.mdb"));
    // QFile::copy does not overwrite, so the copy left by the previous data row has to go first.
    QFile::remove(copy);
    QVERIFY(QFile::copy(m_path, copy));
    Connection db;
    db.openFile(copy);
    db.execute(damage);
    try {
        Load_Reasoning_PValues(db);
        QFAIL("a broken bank was accepted");
    } catch (const DbError &e) {
        QCOMPARE(e.description(), description);
    }
    // The norms alone still load.
    QCOMPARE(loadVerbalNorms(db).size(), 111);
}

void TestScoringLoad::personScores_data()
{
    QTest::addColumn<int>("person");
    QTest::addColumn<QList<int>>("results"); // NV, V, C, R, M
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("probability");
    QTest::addColumn<bool>("partial");

    QTest::newRow("all five tests") << 0 << QList<int>{3, 3, 8, 1, 5} << "Normal" << "Moderate" << false;
    // Without memory the rating is 0, which counts as green: 8, 1, 0 gives "Borderline" where 8,
    // 1, 5 gave "Moderate". The probability is still worked out here, while the batch reports
    // "N/A" for the same person.
    QTest::newRow("memory row missing") << 1 << QList<int>{3, 3, 8, 1, 0} << "Normal" << "Borderline" << true;
    // With either reasoning category at 0 there is no rule, so the probability is "Not determined"
    // however high the ratings are.
    QTest::newRow("verbal row empty") << 2 << QList<int>{3, 0, 8, 1, 5} << "" << "Not determined" << true;
    QTest::newRow("no test taken") << 3 << QList<int>{0, 0, 0, 0, 0} << "" << "Not determined" << true;
    QTest::newRow("best results") << 4 << QList<int>{5, 5, 1, 1, 1} << "Normal" << "Low" << false;
    QTest::newRow("matrix released for a retest") << 5 << QList<int>{0, 3, 8, 1, 5} << "" << "Not determined" << true;
    QTest::newRow("low verbal reasoning") << 6 << QList<int>{3, 1, 9, 9, 9} << "Special_B" << "High" << false;
    QTest::newRow("memory row empty") << 7 << QList<int>{3, 3, 8, 1, 0} << "Normal" << "Borderline" << true;
}

void TestScoringLoad::personScores()
{
    QFETCH(int, person);
    QFETCH(QList<int>, results);
    QFETCH(QString, rule);
    QFETCH(QString, probability);
    QFETCH(bool, partial);
    const Person p = people().at(person);

    const PersonScores fromDb = scorePerson(m_db, p.code, p.done, m_tables);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE((QList<int>{fromDb.NonVerbalCategory, fromDb.VerbalCategory, fromDb.ConstructionRating,
                         fromDb.RecognitionRating, fromDb.MemoryRating}),
             results);
    QCOMPARE(fromDb.RuleCategory, rule);
    QCOMPARE(fromDb.Probability, probability);
    QCOMPARE(fromDb.PartiallyTested, partial);

    // The same answers held in memory give the same scores, and so does the User ID in other letter case.
    QCOMPARE(scorePersonResults(inMemory(p), p.done, ScoringTables{fx::pValues(), fx::norms()}), fromDb);
    QCOMPARE(scorePerson(m_db, p.code.toLower(), p.done, m_tables), fromDb);
}

void TestScoringLoad::batch()
{
    QList<BatchPerson> list;
    for (const Person &p : people())
        list << BatchPerson{p.code, p.done};
    // One code in lower case shows that the batch, too, finds rows whatever the case of the
    // letters A-Z.
    list[0].StudentCode = list[0].StudentCode.toLower();

    const BatchState state = Compute_All_Scores(m_db, list, m_tables);
    QCOMPARE(state.BatchIndexList, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    QCOMPARE(state.BatchRiskText,
             (QStringList{"b. Moderate", "N/A", "N/A", "N/A", "d... Low", "N/A", "a... High", "N/A"}));
    // Columns run recognition, construction, memory, non-verbal, verbal, unlike the order in
    // personScores_data. The first one, {1, 8, 5, 3, 3}, is the same result as 3, 3, 8, 1, 5
    // there.
    const QList<BatchScoreColumn> expected = {
        {1, 8, 5, 3, 3}, {1, 8, 0, 3, 3}, {1, 8, 5, 3, 0}, {0, 0, 0, 0, 0},
        {1, 1, 1, 5, 5}, {1, 8, 5, 0, 3}, {9, 9, 9, 3, 1}, {1, 8, 0, 3, 3},
    };
    QCOMPARE(state.BatchScoreTable, expected);
    // 31 equals 9 + 9 + 9 + 3 + 1, the five values of that column.
    QCOMPARE(state.BatchScoreTable.at(6).riskFigure(), 31);

    // Each column agrees with scoring the person alone.
    for (int i = 0; i < list.size(); ++i) {
        const PersonScores alone = scorePerson(m_db, list[i].StudentCode, list[i].done, m_tables);
        QCOMPARE(state.BatchScoreTable.at(i),
                 (BatchScoreColumn{alone.RecognitionRating, alone.ConstructionRating, alone.MemoryRating,
                                   alone.NonVerbalCategory, alone.VerbalCategory}));
    }
    // lastPerson holds the person scored last, here EMPTYSPAN001 at index 7.
    QCOMPARE(state.lastPerson.Probability, QStringLiteral("N/A"));
    QCOMPARE(state.lastPerson.MemoryRating, 0);
}

void TestScoringLoad::batchSubsetWithProgress()
{
    QList<BatchPerson> list;
    for (const Person &p : people())
        list << BatchPerson{p.code, p.done};
    BatchState state;
    // Persons are scored in the order of this list, but results are stored at their index in the
    // full list. Person 4 goes first and person 0 second, so lastPerson ends as person 0 with
    // "Moderate", and the positions not listed keep an empty text and a default column.
    state.BatchIndexList = {4, 0};
    QStringList shown;
    Score_Student_Within_Batch(m_db, list, m_tables, state, 2,
                               [&](int done, int count) { shown << batchProgressText(done, count); });
    QCOMPARE(shown, (QStringList{"Scoring student 1/2", "Scoring student 2/2"}));
    QCOMPARE(state.BatchRiskText, (QStringList{"b. Moderate", "", "", "", "d... Low", "", "", ""}));
    QCOMPARE(state.BatchScoreTable.at(1), BatchScoreColumn{});
    QCOMPARE(state.lastPerson.Probability, QStringLiteral("Moderate"));
}

// The batch and the one-person loader find a person's rows by the same rule, the code column's
// NOCASE: letters A-Z match in either case, any other letter only as it is stored.
void TestScoringLoad::codesMatchAsTheCodeColumnDoes_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("found");
    QTest::newRow("as stored") << QStringLiteral("ÖZTCOMPLETE1") << QStringLiteral("ÖZTCOMPLETE1") << true;
    QTest::newRow("ASCII letters in other case")
        << QStringLiteral("ÖZTCOMPLETE2") << QStringLiteral("Öztcomplete2") << true;
    QTest::newRow("non-ASCII letter in other case")
        << QStringLiteral("ÖZTCOMPLETE3") << QStringLiteral("öZTCOMPLETE3") << false;
    // Unicode lower-cases U+1E9E to U+00DF, so matching by full Unicode case rules would wrongly
    // find this person.
    QTest::newRow("capital sharp s against small")
        << QStringLiteral("\u1E9EABCOMPLETE") << QStringLiteral("\u00DFABCOMPLETE") << false;
}

// The added persons stay in the shared database, which is why each data row stores a different
// code. A code that is not found raises no error on either route; it gives zeros for all five
// values.
void TestScoringLoad::codesMatchAsTheCodeColumnDoes()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, found);
    {
        Transaction t(m_db);
        fx::addPerson(m_db, stored, QStringLiteral("Ozturk"), AllDone, completeAnswers());
        t.commit();
    }
    const PersonScores alone = scorePerson(m_db, asked, AllDone, m_tables);
    const BatchState state = Compute_All_Scores(m_db, {BatchPerson{asked, AllDone}}, m_tables);
    const BatchScoreColumn expected = found ? BatchScoreColumn{1, 8, 5, 3, 3} : BatchScoreColumn{};
    QCOMPARE(state.BatchScoreTable.at(0), expected);
    QCOMPARE((BatchScoreColumn{alone.RecognitionRating, alone.ConstructionRating, alone.MemoryRating,
                               alone.NonVerbalCategory, alone.VerbalCategory}),
             expected);
}

void TestScoringLoad::assessmentScores()
{
    const auto top = scoreReasoning(m_db, QStringLiteral("HIGHFLYER001"), m_tables.pValues);
    QVERIFY(top);
    QCOMPARE(top->ReasoningLevel, 5);
    QCOMPARE(top->TestMode, QStringLiteral("FAST"));

    const auto middle = scoreReasoning(m_db, QStringLiteral("COMPLETE0001"), m_tables.pValues);
    QVERIFY(middle);
    QCOMPARE(middle->passed, 25);
    QCOMPARE(middle->ReasoningLevel, 3);
    QCOMPARE(middle->TestMode, QStringLiteral("NORMAL"));

    // No result comes back either for a stored person without tests or for a code nobody has.
    QVERIFY(!scoreReasoning(m_db, QStringLiteral("NOTESTS00001"), m_tables.pValues));
    QVERIFY(!scoreReasoning(m_db, QStringLiteral("NOBODY000000"), m_tables.pValues));

    const auto verbal = scoreVerbal(m_db, QStringLiteral("COMPLETE0001"), m_tables.norms);
    QVERIFY(verbal);
    // 48 right and 10 credited for the null items 41..50 make 58, which then picks the norm row
    // checked in tablesLoad: centile 58, SS 118.
    QCOMPARE(verbal->right, 48);
    QCOMPARE(verbal->credited, 10);
    QCOMPARE(verbal->VerbalTotal, 58);
    QCOMPARE(verbal->VerbalCentile, 58);
    QCOMPARE(verbal->VerbalSS, 118);
    QCOMPARE(verbal->VerbalLevel, 3);
}

void TestScoringLoad::scoringWritesNothing()
{
    // Taken here and not in initTestCase, because codesMatchAsTheCodeColumnDoes has written to the
    // file since then.
    const QByteArray before = fileHash(m_path);
    QVERIFY(!before.isEmpty());
    QList<BatchPerson> list;
    for (const Person &p : people()) {
        list << BatchPerson{p.code, p.done};
        scorePerson(m_db, p.code, p.done, m_tables);
    }
    Compute_All_Scores(m_db, list, m_tables);
    scoreReasoning(m_db, QStringLiteral("HIGHFLYER001"), m_tables.pValues);
    QCOMPARE(fileHash(m_path), before);
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestScoringLoad)
#include "tst_scoring_load.moc"
