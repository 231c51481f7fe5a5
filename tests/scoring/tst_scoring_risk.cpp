// Rule category, probability of dyslexia, risk texts and the interpretation lines.
#include "scoring/Interpretation.h"
#include "scoring/RiskRules.h"

#include <QTest>

using namespace kivo;

namespace {

// Checks the path from five scores to the texts a reader sees. The two reasoning categories choose
// a rule; the rule turns the three ratings into a probability, which a secondary check may lower
// by one step. RatingDescription runs this chain and fills in a PersonScores, and outcomeCode and
// SummaryPanel then take that structure, so it has to be called first. Most tests are tables of
// rows around the points where a result changes, and they share nothing but constants.
const TestsDone AllDone{1, 1, 1, 1, 1};

// Sets the five inputs and leaves the rule, sum, colours and probability for RatingDescription to
// fill in. The order is non-verbal, verbal, construction, recognition, memory; all are int, so a
// swap compiles without a warning.
PersonScores person(int nv, int v, int c, int r, int m)
{
    PersonScores s;
    s.NonVerbalCategory = nv;
    s.VerbalCategory = v;
    s.ConstructionRating = c;
    s.RecognitionRating = r;
    s.MemoryRating = m;
    return s;
}

// Has to stay above the texts that append it: objects at namespace scope in one file are
// initialised in the order they are defined, and a text placed earlier would append a string not
// yet constructed.
const QString FA =
    "For assistance in interpreting and acting on these findings please consult the Administrator's Manual.";
// The number in each name is an outcome code that uses the text. This one serves outcome 1 and
// also outcome 5. Adjacent literals are joined before the + is applied, so FA is appended once, to
// the whole sentence.
const QString Caution1 = "This is unexpected in view of overall general ability (see scores for verbal and nonverbal "
                         "reasoning) and thus appropriate action is indicated. "
                         + FA;
// Takes the place of Caution4 when the two reasoning categories add up to less than 6, as with 1 +
// 4.
const QString Caution4Low = "Even though overall general ability is below the average range (see scores for verbal "
                            "and nonverbal reasoning), the test results suggest that dyslexic difficulties are a "
                            "factor in this case, and thus appropriate action is indicated. "
                            + FA;
// The other text for outcome 4, expected when the categories add up to 6, as with 2 + 4.
const QString Caution4 = "These results are unexpected in view of overall general ability (see scores for verbal and "
                         "nonverbal reasoning) and thus appropriate action is indicated. "
                         + FA;
// Goes with a Normal rule and "Borderline" at non-verbal 3.
const QString Caution8 = "Although the KIVO Vavu results overall are borderline, the test results suggest some problems "
                         "that are unexpected in view of overall general ability (see scores for verbal and nonverbal "
                         "reasoning). This could be due to dyslexia and so appropriate action is indicated. "
                         + FA;
// Goes with "Low" at non-verbal 2, and only when a rating is above green; with three green ratings
// the caution is left out.
const QString Caution10 = "These results are insufficient to give a strong indication of dyslexia, especially in view "
                          "of overall general ability being below the average range (see scores for verbal and "
                          "nonverbal reasoning). "
                          + FA;
// The texts 11, 12 and 13 belong to Special_A, for "Moderate", "Borderline" and "Low" in that
// order.
const QString Caution11 = "These results are unexpected even though overall general ability is below the average "
                          "range. Dyslexia is therefore suspected, but results should be treated with caution. For "
                          "assistance in interpreting and acting on these findings please consult the Administrator's "
                          "Manual.";
const QString Caution12 = "This person has cognitive problems that could indicate dyslexia and thus further "
                          "investigation is recommended. However, verbal ability is below the average range so these "
                          "findings should be treated with caution. For assistance in interpreting and acting on these "
                          "findings please consult the Administrator's Manual.";
const QString Caution13 = "Cognitive difficulties revealed by KIVO Vavu are more likely to be due to overall general "
                          "ability being below average rather than to dyslexia. For assistance in interpreting and "
                          "acting on these findings please consult the Administrator's Manual.";
// The texts 14, 15 and 16 belong to Special_B, again for "Moderate", "Borderline" and "Low".
const QString Caution14 = "This person has cognitive problems that probably indicate dyslexia. However, overall general "
                          "ability is well below the average range so these results should be treated with caution. "
                          "For assistance in interpreting and acting on these findings please consult the "
                          "Administrator's Manual.";
const QString Caution15 = "This person has cognitive problems that may indicate dyslexia and thus further investigation "
                          "is recommended. However, overall general ability is well below the average range so these "
                          "results should be treated with caution. For assistance in interpreting and acting on these "
                          "findings please consult the Administrator's Manual.";
const QString Caution16 = "Cognitive difficulties revealed by KIVO Vavu are more likely to be due to overall general "
                          "ability being well below average rather than dyslexia. For assistance in interpreting and "
                          "acting on these findings please consult the Administrator's Manual.";
// For the categories 1 and 1, where no rule applies. It appears even when all three ratings are
// green.
const QString Caution17 = "This person's verbal and nonverbal reasoning skills are too low to be screened for dyslexia "
                          "using KIVO Vavu. If necessary, it is recommended that they should be referred to an "
                          "educational psychologist for assessment.";
// Replaces the caution as soon as a test is missing. PartiallyTestedText puts a sentence on
// general ability in front of it when the non-verbal category is known.
const QString CompleteAll = "For KIVO Vavu to generate an automatic interpretation of these results it is necessary "
                            "to complete all the tests. For further information consult the Administrator's Manual.";

} // namespace

// Holds no members, so the slots can run singly or in any order. Each slot ending in _data
// supplies the rows for the slot of the same name.
class TestScoringRisk : public QObject
{
    Q_OBJECT

private slots:
    void ruleCategory_data();
    void ruleCategory();
    void specialRules_data();
    void specialRules();
    void normalRuleByBands_data();
    void normalRuleByBands();
    void normalRuleAlwaysDecides();
    void secondaryCheck_data();
    void secondaryCheck();
    void probability_data();
    void probability();
    void partiallyTested();
    void colours_data();
    void colours();

    void interpretation_data();
    void interpretation();
    void partiallyTestedSentence_data();
    void partiallyTestedSentence();
    void notes();
};

void TestScoringRisk::ruleCategory_data()
{
    QTest::addColumn<int>("nv");
    QTest::addColumn<int>("v");
    QTest::addColumn<QString>("category");
    // Rows are non-verbal 1..5, columns verbal 1..5. Verbal 3 and above gives Normal and verbal 2
    // gives Special_A throughout; the non-verbal category matters only at verbal 1, where 1 gives
    // No_Cat, 2 and 3 give Special_B, and 4 and 5 give Special_A.
    const char *const table[5][5] = {
        {"No_Cat", "Special_A", "Normal", "Normal", "Normal"},
        {"Special_B", "Special_A", "Normal", "Normal", "Normal"},
        {"Special_B", "Special_A", "Normal", "Normal", "Normal"},
        {"Special_A", "Special_A", "Normal", "Normal", "Normal"},
        {"Special_A", "Special_A", "Normal", "Normal", "Normal"},
    };
    // Categories start at 1 and the array at 0, hence the - 1 on both indexes.
    for (int nv = 1; nv <= 5; ++nv) {
        for (int v = 1; v <= 5; ++v)
            QTest::addRow("NV %d V %d", nv, v) << nv << v << QString::fromLatin1(table[nv - 1][v - 1]);
    }
    // A category of 0 or above 5 gives an empty rule, which is not the same as No_Cat for 1 and 1,
    // though both end in "Not determined".
    QTest::newRow("non-verbal not taken") << 0 << 3 << QString();
    QTest::newRow("verbal not taken") << 4 << 0 << QString();
    QTest::newRow("out of range") << 6 << 3 << QString();
}

void TestScoringRisk::ruleCategory()
{
    QFETCH(int, nv);
    QFETCH(int, v);
    QFETCH(QString, category);
    QCOMPARE(Rule_Category(nv, v), category);
}

// The input is the sum of three ratings, at most 27. Alpha steps up at 19, 21 and 23; Bravo does
// so one point later, at 20, 22 and 24. The rows cover both sides of every step, so 23 is "High"
// for Alpha and still "Moderate" for Bravo.
void TestScoringRisk::specialRules_data()
{
    QTest::addColumn<int>("sum");
    QTest::addColumn<QString>("alpha");
    QTest::addColumn<QString>("bravo");
    QTest::newRow("0") << 0 << "Low" << "Low";
    QTest::newRow("18") << 18 << "Low" << "Low";
    QTest::newRow("19") << 19 << "Borderline" << "Low";
    QTest::newRow("20") << 20 << "Borderline" << "Borderline";
    QTest::newRow("21") << 21 << "Moderate" << "Borderline";
    QTest::newRow("22") << 22 << "Moderate" << "Moderate";
    QTest::newRow("23") << 23 << "High" << "Moderate";
    QTest::newRow("24") << 24 << "High" << "High";
    QTest::newRow("27") << 27 << "High" << "High";
}

void TestScoringRisk::specialRules()
{
    QFETCH(int, sum);
    QFETCH(QString, alpha);
    QFETCH(QString, bravo);
    QCOMPARE(Probability_Special_Rule_Alpha(sum), alpha);
    QCOMPARE(Probability_Special_Rule_Bravo(sum), bravo);
}

void TestScoringRisk::normalRuleByBands_data()
{
    // Bands by representative ratings: green 2, amber 5, red 8; memory amber split at 4 for the secondary
    // check. Final probability for non-verbal 3..5 and for non-verbal 1..2.
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("usual");
    QTest::addColumn<QString>("lowReasoning");
    // The row name gives the bands in the order construction, recognition, memory: "G R A4" is
    // construction 2, recognition 8, memory 4.
    struct Row
    {
        const char *name;
        int c, r, m;
        const char *usual, *low;
    };
    // Three bands for construction, three for recognition and four memory values make 36 rows. The
    // split of amber shows in "A A A5", which stays "Borderline", and "A A A4", which ends as
    // "Low". Expected values are those after the secondary check.
    const Row rows[] = {
        {"G G G", 2, 2, 2, "Low", "Low"},
        {"G G A4", 2, 2, 4, "Low", "Low"},
        {"G G A5", 2, 2, 5, "Low", "Low"},
        {"G G R", 2, 2, 8, "Borderline", "Low"},
        {"G A G", 2, 5, 2, "Low", "Low"},
        {"G A A4", 2, 5, 4, "Low", "Low"},
        {"G A A5", 2, 5, 5, "Borderline", "Low"},
        {"G A R", 2, 5, 8, "Moderate", "Moderate"},
        {"G R G", 2, 8, 2, "Borderline", "Borderline"},
        {"G R A4", 2, 8, 4, "Moderate", "Moderate"},
        {"G R A5", 2, 8, 5, "Moderate", "Moderate"},
        {"G R R", 2, 8, 8, "Moderate", "Moderate"},
        {"A G G", 5, 2, 2, "Low", "Low"},
        {"A G A4", 5, 2, 4, "Low", "Low"},
        {"A G A5", 5, 2, 5, "Borderline", "Low"},
        {"A G R", 5, 2, 8, "Moderate", "Moderate"},
        {"A A G", 5, 5, 2, "Low", "Low"},
        {"A A A4", 5, 5, 4, "Low", "Low"},
        {"A A A5", 5, 5, 5, "Borderline", "Low"},
        {"A A R", 5, 5, 8, "Moderate", "Moderate"},
        {"A R G", 5, 8, 2, "Moderate", "Moderate"},
        {"A R A4", 5, 8, 4, "Moderate", "Moderate"},
        {"A R A5", 5, 8, 5, "Moderate", "Moderate"},
        {"A R R", 5, 8, 8, "Moderate", "Moderate"},
        {"R G G", 8, 2, 2, "Borderline", "Borderline"},
        {"R G A4", 8, 2, 4, "Moderate", "Moderate"},
        {"R G A5", 8, 2, 5, "Moderate", "Moderate"},
        {"R G R", 8, 2, 8, "High", "High"},
        {"R A G", 8, 5, 2, "Moderate", "Moderate"},
        {"R A A4", 8, 5, 4, "Moderate", "Moderate"},
        {"R A A5", 8, 5, 5, "Moderate", "Moderate"},
        {"R A R", 8, 5, 8, "High", "High"},
        {"R R G", 8, 8, 2, "Moderate", "Moderate"},
        {"R R A4", 8, 8, 4, "Moderate", "Moderate"},
        {"R R A5", 8, 8, 5, "Moderate", "Moderate"},
        {"R R R", 8, 8, 8, "High", "High"},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.c << row.r << row.m << QString::fromLatin1(row.usual)
                                << QString::fromLatin1(row.low);
}

void TestScoringRisk::normalRuleByBands()
{
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(int, m);
    QFETCH(QString, usual);
    QFETCH(QString, lowReasoning);
    // Verbal stays at 4 so that the rule is Normal for each non-verbal category. The expected
    // probability changes once, between 2 and 3.
    for (int nv = 1; nv <= 5; ++nv) {
        PersonScores s = person(nv, 4, c, r, m);
        RatingDescription(s, AllDone);
        QCOMPARE(s.RuleCategory, QStringLiteral("Normal"));
        QCOMPARE(s.Probability, nv >= 3 ? usual : lowReasoning);
    }
}

// Runs through 5 x 10 x 10 x 10 = 5,000 inputs, including the rating 0 of a test not taken, so
// that no combination can fall between the rules and come back without a probability.
void TestScoringRisk::normalRuleAlwaysDecides()
{
    for (int nv = 1; nv <= 5; ++nv) {
        for (int c = 0; c <= 9; ++c) {
            for (int r = 0; r <= 9; ++r) {
                for (int m = 0; m <= 9; ++m) {
                    const QString rule = Probability_Normal(c, r, m, nv);
                    // The message lists non-verbal first, then construction, recognition and
                    // memory, while the call takes non-verbal last.
                    QVERIFY2(QStringList({"High", "Moderate", "Borderline", "Low"}).contains(rule),
                             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(nv).arg(c).arg(r).arg(m)));
                    // Below non-verbal 3 the rule itself does not give "Borderline". It can still
                    // be the final result there, when the secondary check lowers "Moderate":
                    // ratings 8, 2, 2 at non-verbal 2 do so in probability_data.
                    if (nv < 3)
                        QVERIFY(rule != QLatin1String("Borderline"));
                    const QString final = Secondary_Rating_Check(rule, c, m);
                    // Holds in both directions: "High" survives only with construction and memory
                    // both at 7 or more, and with both that high the result is "High" whatever the
                    // recognition rating.
                    QCOMPARE(final == QLatin1String("High"), c > 6 && m > 6);
                }
            }
        }
    }
}

// "High" depends on construction and memory, each needing at least 7. "Moderate" and "Borderline"
// drop when memory is 4 and stay when it is 5. A result drops one step at a time: "High" with
// memory 6 becomes "Moderate" and goes no further.
void TestScoringRisk::secondaryCheck_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("after");
    QTest::newRow("High with C and M red stays") << "High" << 7 << 7 << "High";
    QTest::newRow("High with M not red") << "High" << 9 << 6 << "Moderate";
    QTest::newRow("High with C not red") << "High" << 6 << 9 << "Moderate";
    QTest::newRow("Moderate, M 4") << "Moderate" << 9 << 4 << "Borderline";
    QTest::newRow("Moderate, M 5") << "Moderate" << 9 << 5 << "Moderate";
    QTest::newRow("Borderline, M 4") << "Borderline" << 2 << 4 << "Low";
    QTest::newRow("Borderline, M 5") << "Borderline" << 2 << 5 << "Borderline";
    // Memory 0 would lower the two steps above, but there is nothing below "Low"; "Not determined"
    // is not on the scale and passes through unchanged.
    QTest::newRow("Low stays") << "Low" << 9 << 0 << "Low";
    QTest::newRow("Not determined stays") << "Not determined" << 9 << 0 << "Not determined";
}

void TestScoringRisk::secondaryCheck()
{
    QFETCH(QString, before);
    QFETCH(int, c);
    QFETCH(int, m);
    QFETCH(QString, after);
    QCOMPARE(Secondary_Rating_Check(before, c, m), after);
}

void TestScoringRisk::probability_data()
{
    QTest::addColumn<int>("nv");
    QTest::addColumn<int>("v");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("m");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("probability");
    QTest::addColumn<QString>("risk");
    // The highest ratings are used here to show that they cannot produce a probability when the
    // categories give no rule.
    QTest::newRow("categories 1 and 1") << 1 << 1 << 9 << 9 << 9 << "No_Cat" << "Not determined" << "N/A";
    QTest::newRow("non-verbal not taken") << 0 << 3 << 9 << 9 << 9 << "" << "Not determined" << "N/A";
    // 8 + 8 + 4 = 20 is "Borderline" under Alpha, and memory 4 lowers it to "Low". The next row
    // has the same sum, but memory 6 leaves it as it is.
    QTest::newRow("A 8 8 4: Borderline lowered") << 4 << 2 << 8 << 8 << 4 << "Special_A" << "Low" << "d... Low";
    QTest::newRow("A 8 6 6: Borderline stays") << 4 << 2 << 8 << 6 << 6 << "Special_A" << "Borderline"
                                               << "c. Borderline";
    // 9 + 9 + 5 = 23 is "High" under Alpha, then "Moderate" because memory is not red. The next
    // row has the same ratings under Bravo, where 23 is "Moderate" from the start and memory 5
    // keeps it.
    QTest::newRow("A 9 9 5: High lowered") << 5 << 1 << 9 << 9 << 5 << "Special_A" << "Moderate" << "b. Moderate";
    QTest::newRow("B 9 9 5: Moderate stays") << 2 << 1 << 9 << 9 << 5 << "Special_B" << "Moderate" << "b. Moderate";
    // 9 + 9 + 4 = 22 is "Moderate" under Bravo, and memory 4 lowers it one step.
    QTest::newRow("B 9 9 4: Moderate lowered") << 3 << 1 << 9 << 9 << 4 << "Special_B" << "Borderline"
                                               << "c. Borderline";
    QTest::newRow("B 9 9 9: High stays") << 2 << 1 << 9 << 9 << 9 << "Special_B" << "High" << "a... High";
    QTest::newRow("Normal NV4 8 2 8: High") << 4 << 4 << 8 << 2 << 8 << "Normal" << "High" << "a... High";
    // Memory is red but construction is 2, so "High" does not stand. The row before has
    // construction and memory both at 8 and keeps it.
    QTest::newRow("Normal NV4 2 8 8: High lowered") << 4 << 3 << 2 << 8 << 8 << "Normal" << "Moderate"
                                                    << "b. Moderate";
    QTest::newRow("Normal NV4 5 5 2: Borderline lowered") << 4 << 5 << 5 << 5 << 2 << "Normal" << "Low" << "d... Low";
    QTest::newRow("Normal NV4 2 2 8: Borderline") << 4 << 4 << 2 << 2 << 8 << "Normal" << "Borderline"
                                                  << "c. Borderline";
    QTest::newRow("Normal NV2 5 2 2: Low") << 2 << 4 << 5 << 2 << 2 << "Normal" << "Low" << "d... Low";
    QTest::newRow("Normal NV2 8 2 2: Moderate lowered") << 2 << 4 << 8 << 2 << 2 << "Normal" << "Borderline"
                                                        << "c. Borderline";
    // Ratings of 0 count as green. With all tests flagged as done this gives a plain "Low", not
    // "Not determined".
    QTest::newRow("Normal, no ratings") << 3 << 3 << 0 << 0 << 0 << "Normal" << "Low" << "d... Low";
}

void TestScoringRisk::probability()
{
    QFETCH(int, nv);
    QFETCH(int, v);
    QFETCH(int, c);
    QFETCH(int, r);
    QFETCH(int, m);
    QFETCH(QString, rule);
    QFETCH(QString, probability);
    QFETCH(QString, risk);
    PersonScores s = person(nv, v, c, r, m);
    RatingDescription(s, AllDone);
    QCOMPARE(s.RuleCategory, rule);
    QCOMPARE(s.RatingSum, c + r + m);
    // Comes from the done flags and not from the scores: the row with non-verbal 0 also expects
    // false, because AllDone says that every test was taken.
    QCOMPARE(s.PartiallyTested, false);
    QCOMPARE(s.Probability, probability);

    // With all tests done, the page and the batch version have to agree on the whole structure;
    // they part only when a test is missing, as partiallyTested shows.
    PersonScores batch = person(nv, v, c, r, m);
    RatingDescription_Invisible(batch, AllDone);
    QCOMPARE(batch, s);
    QCOMPARE(batchRiskText(batch.Probability), risk);
}

void TestScoringRisk::partiallyTested()
{
    // Word and memory tests not taken: the page keeps the computed "Low", the batch gives "N/A".
    const TestsDone reasoningOnly{1, 1, 0, 0, 0};
    PersonScores page = person(3, 3, 0, 0, 0);
    RatingDescription(page, reasoningOnly);
    QVERIFY(page.PartiallyTested);
    QCOMPARE(page.Probability, QStringLiteral("Low"));

    PersonScores batch = person(3, 3, 0, 0, 0);
    RatingDescription_Invisible(batch, reasoningOnly);
    QVERIFY(batch.PartiallyTested);
    QCOMPARE(batch.Probability, QStringLiteral("N/A"));
    QCOMPARE(batchRiskText(batch.Probability), QStringLiteral("N/A"));

    // Clears one flag at a time and leaves the scores at values that would give a high risk, so
    // "N/A" can only come from the flag. Each of the five flags has to be enough by itself.
    for (int missing = 0; missing < 5; ++missing) {
        TestsDone done{1, 1, 1, 1, 1};
        // Pointers into the local done, so that the loop can clear a field by number.
        int *flags[] = {&done.Reasoning, &done.VerbalIQ, &done.Reading, &done.Spelling, &done.Memory};
        *flags[missing] = 0;
        PersonScores s = person(3, 3, 8, 8, 8);
        RatingDescription_Invisible(s, done);
        QVERIFY(s.PartiallyTested);
        QCOMPARE(s.Probability, QStringLiteral("N/A"));
    }
}

// Rows sit on the edges of the bands: 0..3 green, 4..6 orange, 7..9 red. The rgb values have the
// opaque alpha ff in the top byte, followed by red, green and blue.
void TestScoringRisk::colours_data()
{
    QTest::addColumn<int>("rating");
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("0 not taken") << 0 << "green" << 0xff00ff00u;
    QTest::newRow("3") << 3 << "green" << 0xff00ff00u;
    QTest::newRow("4") << 4 << "orange" << 0xffff8000u;
    QTest::newRow("6") << 6 << "orange" << 0xffff8000u;
    QTest::newRow("7") << 7 << "red" << 0xffff0000u;
    QTest::newRow("9") << 9 << "red" << 0xffff0000u;
}

void TestScoringRisk::colours()
{
    QFETCH(int, rating);
    QFETCH(QString, name);
    QFETCH(uint, rgb);
    QCOMPARE(ratingColourName(rating), name);
    QCOMPARE(ratingColourRgb(rating), rgb);
    // The tested rating goes into construction, while recognition 1 and memory 9 stay fixed at
    // green and red, so colours assigned to the wrong test would show up.
    PersonScores s = person(3, 3, rating, 1, 9);
    RatingDescription(s, AllDone);
    QCOMPARE(s.ConstructionColour, name);
    QCOMPARE(s.RecognitionColour, QStringLiteral("green"));
    QCOMPARE(s.MemoryColour, QStringLiteral("red"));
}

// The four lines usually run red tests, amber tests, caution, green tests. Lines that do not apply
// are left out and the rest move up, with empty strings filling the end. Outcome 9 differs: it
// names the green tests first and adds its caution to the amber line. Tests are listed in the
// order construction, recognition, memory.
void TestScoringRisk::interpretation_data()
{
    QTest::addColumn<PersonScores>("scores");
    QTest::addColumn<TestsDone>("done");
    QTest::addColumn<QString>("probability");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("normal NV5, High lowered to Moderate")
        << person(5, 4, 8, 2, 5) << AllDone << "Moderate" << 1
        << QStringList{"Major difficulties shown in the Word Construction test.",
                       "Some weaknesses shown in the Working Memory test.", Caution1,
                       "No difficulties shown in the Word Recognition test."};
    // Outcome 9 is "Low" at non-verbal 4 with an amber rating. The weaknesses sentence ends in a
    // comma clause here and not in a full stop, so it is not the usual amber line with text
    // appended.
    QTest::newRow("normal NV4, Low with an amber rating")
        << person(4, 4, 2, 5, 2) << AllDone << "Low" << 9
        << QStringList{"No difficulties shown in the Word Construction and Working Memory tests.",
                       "Some weaknesses shown in the Word Recognition test, but these are insufficient to give a "
                       "strong indication of dyslexia. "
                           + FA,
                       "", ""};
    QTest::newRow("no category, all green")
        << person(1, 1, 2, 2, 2) << AllDone << "Not determined" << 17
        << QStringList{"No difficulties shown in the Word Construction, Word Recognition and Working Memory tests.",
                       Caution17, "", ""};
    // With no test taken there is nothing to list, yet the first line stays empty and the sentence
    // comes second.
    QTest::newRow("no test taken") << person(0, 0, 0, 0, 0) << TestsDone{} << "Not determined" << 17
                                   << QStringList{"", CompleteAll, "", ""};
    QTest::newRow("special A, Low, all green")
        << person(4, 2, 2, 2, 2) << AllDone << "Low" << 13
        << QStringList{"No difficulties shown in the Word Construction, Word Recognition and Working Memory tests.", "",
                       "", ""};
    // The sum 15 is "Low" under Alpha. Unlike the all-green row above, which has the same outcome
    // 13, amber ratings bring in the caution.
    QTest::newRow("special A, Low, all amber")
        << person(1, 2, 5, 5, 5) << AllDone << "Low" << 13
        << QStringList{"Some weaknesses shown in the Word Construction, Word Recognition and Working Memory tests.",
                       Caution13, "", ""};
    QTest::newRow("special A, Borderline")
        << person(5, 2, 8, 6, 6) << AllDone << "Borderline" << 12
        << QStringList{"Major difficulties shown in the Word Construction test.",
                       "Some weaknesses shown in the Word Recognition and Working Memory tests.", Caution12, ""};
    // The sum is 23, "High" under Alpha; memory 5 lowers it to "Moderate", and the outcome follows
    // the lowered value.
    QTest::newRow("special A, High lowered")
        << person(4, 2, 9, 9, 5) << AllDone << "Moderate" << 11
        << QStringList{"Major difficulties shown in the Word Construction and Word Recognition tests.",
                       "Some weaknesses shown in the Working Memory test.", Caution11, ""};
    // The same ratings as the row above give 23 under Bravo, "Moderate" without any lowering.
    QTest::newRow("special B, Moderate")
        << person(3, 1, 9, 9, 5) << AllDone << "Moderate" << 14
        << QStringList{"Major difficulties shown in the Word Construction and Word Recognition tests.",
                       "Some weaknesses shown in the Working Memory test.", Caution14, ""};
    // 9 + 5 + 6 = 20 is the lowest sum that Bravo calls "Borderline", and memory 6 keeps it there.
    QTest::newRow("special B, Borderline")
        << person(2, 1, 9, 5, 6) << AllDone << "Borderline" << 15
        << QStringList{"Major difficulties shown in the Word Construction test.",
                       "Some weaknesses shown in the Word Recognition and Working Memory tests.", Caution15, ""};
    QTest::newRow("special B, Low")
        << person(2, 1, 2, 9, 2) << AllDone << "Low" << 16
        << QStringList{"Major difficulties shown in the Word Recognition test.", Caution16,
                       "No difficulties shown in the Word Construction and Working Memory tests.", ""};
    // "High" and "Moderate" share outcome 1 at non-verbal 5, as the first row shows. At non-verbal
    // 1 they are told apart as 4 and 5.
    QTest::newRow("normal NV5, High")
        << person(5, 5, 9, 9, 9) << AllDone << "High" << 1
        << QStringList{"Major difficulties shown in the Word Construction, Word Recognition and Working Memory tests.",
                       Caution1, "", ""};
    QTest::newRow("normal NV3, Borderline")
        << person(3, 4, 2, 2, 8) << AllDone << "Borderline" << 8
        << QStringList{"Major difficulties shown in the Working Memory test.", Caution8,
                       "No difficulties shown in the Word Construction and Word Recognition tests.", ""};
    QTest::newRow("normal NV2 V4, High: below-average sentence")
        << person(2, 4, 8, 2, 8) << AllDone << "High" << 4
        << QStringList{"Major difficulties shown in the Word Construction and Working Memory tests.", Caution4,
                       "No difficulties shown in the Word Recognition test.", ""};
    // The categories add up to 1 + 4 = 5, which selects the low-ability text; the row above
    // reaches 6 and gets the other one. The outcome is 4 in both.
    QTest::newRow("normal NV1 V4, High: ability sum below 6")
        << person(1, 4, 8, 2, 8) << AllDone << "High" << 4
        << QStringList{"Major difficulties shown in the Word Construction and Working Memory tests.", Caution4Low,
                       "No difficulties shown in the Word Recognition test.", ""};
    // The categories also add up to 5 here, but outcome 5 has a single text, so the sum makes no
    // difference.
    QTest::newRow("normal NV1, Moderate")
        << person(1, 4, 8, 8, 2) << AllDone << "Moderate" << 5
        << QStringList{"Major difficulties shown in the Word Construction and Word Recognition tests.", Caution1,
                       "No difficulties shown in the Working Memory test.", ""};
    QTest::newRow("normal NV2, Low with one amber")
        << person(2, 4, 5, 2, 2) << AllDone << "Low" << 10
        << QStringList{"Some weaknesses shown in the Word Construction test.", Caution10,
                       "No difficulties shown in the Word Recognition and Working Memory tests.", ""};
    QTest::newRow("normal NV2, Low all green")
        << person(2, 4, 2, 1, 3) << AllDone << "Low" << 10
        << QStringList{"No difficulties shown in the Word Construction, Word Recognition and Working Memory tests.", "",
                       "", ""};
    // The one outcome 0 in the table: "Moderate" lowered to "Borderline" at non-verbal 2. The
    // green line moves up to second place because there is no caution.
    QTest::newRow("normal NV2, Borderline: plain lines, no caution")
        << person(2, 4, 8, 2, 2) << AllDone << "Borderline" << 0
        << QStringList{"Major difficulties shown in the Word Construction test.",
                       "No difficulties shown in the Word Recognition and Working Memory tests.", "", ""};
    // Ratings 8, 2, 0 give "Borderline" and outcome 8, but the missing test swaps Caution8 for the
    // partly tested sentence. Memory is left out of the "No difficulties" line even though its
    // rating 0 has the colour green.
    QTest::newRow("memory not taken: partly tested sentence in place of the caution")
        << person(3, 3, 8, 2, 0) << TestsDone{1, 1, 1, 1, 0} << "Borderline" << 8
        << QStringList{"Major difficulties shown in the Word Construction test.",
                       "General ability is estimated to be average. " + CompleteAll,
                       "No difficulties shown in the Word Recognition test.", ""};
    // Non-verbal 0 gives no rule, hence outcome 17, and no sentence on ability. The missing test
    // takes precedence over Caution17.
    QTest::newRow("reasoning not taken: no estimate of ability")
        << person(0, 3, 8, 9, 5) << TestsDone{0, 1, 1, 1, 1} << "Not determined" << 17
        << QStringList{"Major difficulties shown in the Word Construction and Word Recognition tests.",
                       "Some weaknesses shown in the Working Memory test.", CompleteAll, ""};
}

void TestScoringRisk::interpretation()
{
    QFETCH(PersonScores, scores);
    QFETCH(TestsDone, done);
    QFETCH(QString, probability);
    QFETCH(int, outcome);
    QFETCH(QStringList, lines);
    // Changes the fetched copy in place. The calls below receive no TestsDone, so what they know
    // about missing tests is what this call has stored in scores.
    RatingDescription(scores, done);
    QCOMPARE(scores.Probability, probability);
    QCOMPARE(outcomeCode(scores), outcome);
    const InterpretationLines got = SummaryPanel(scores);
    // Compares all four entries, so the empty lines and their places are checked as well.
    QCOMPARE(QStringList(got.begin(), got.end()), lines);
}

// Each category from 5 down to 1 has its own wording for ability. Category 0 means there is no
// estimate, and the sentence on completing the tests stands alone.
void TestScoringRisk::partiallyTestedSentence_data()
{
    QTest::addColumn<int>("nv");
    QTest::addColumn<QString>("text");
    QTest::newRow("5") << 5 << "General ability is estimated to be high. " + CompleteAll;
    QTest::newRow("4") << 4 << "General ability is estimated to be above average. " + CompleteAll;
    QTest::newRow("3") << 3 << "General ability is estimated to be average. " + CompleteAll;
    QTest::newRow("2") << 2 << "General ability is estimated to be below average. " + CompleteAll;
    QTest::newRow("1") << 1 << "General ability is estimated to be low. " + CompleteAll;
    QTest::newRow("0 not taken") << 0 << CompleteAll;
}

void TestScoringRisk::partiallyTestedSentence()
{
    QFETCH(int, nv);
    QFETCH(QString, text);
    QCOMPARE(PartiallyTestedText(nv), text);
}

// Empty lines are skipped, and each remaining one ends in a carriage return, the last one too.
// Four empty lines therefore give an empty string, without a stray separator.
void TestScoringRisk::notes()
{
    const InterpretationLines lines{QStringLiteral("one"), QString(), QStringLiteral("three"), QString()};
    QCOMPARE(Compose_Notes(lines), QStringLiteral("one\rthree\r"));
    QCOMPARE(Compose_Notes(InterpretationLines{}), QString());
}

// These tests need no window, so a QCoreApplication is enough and they run without a display.
QTEST_GUILESS_MAIN(TestScoringRisk)
#include "tst_scoring_risk.moc"
