// Reasoning level, verbal scoring, word-test ratings and working-memory rating on in-memory results.
#include "scoring/MemoryRating.h"
#include "scoring/ReasoningLevel.h"
#include "scoring/VerbalScoring.h"
#include "scoring/WordTestRating.h"

#include <QTest>

using namespace kivo;

namespace {

// Marks of items 6..56 from one character each: P, F, '-' for "---", '.' for an empty cell, 'x' for "x".
ReasoningMarks reasoningMarks(const QString &pattern)
{
    // Items 6..56 are 51 in number, so a pattern of any other length is a mistake in the test row.
    // The loop below reads exactly 51 characters.
    Q_ASSERT(pattern.size() == 51);
    ReasoningMarks marks;
    for (int i = 0; i < 51; ++i) {
        const QChar ch = pattern.at(i);
        // Any character other than '-' and '.' passes through as a one-letter mark, which is how
        // rows get both the usual P and F and unknown content such as "x".
        marks[ReasoningFirstMainItem + i] = ch == QLatin1Char('-') ? QStringLiteral("---")
                                            : ch == QLatin1Char('.') ? QString()
                                                                     : QString(ch);
    }
    return marks;
}

// Every item 0.5 except the listed ones.
ReasoningPValues pValues(const QList<QPair<int, double>> &overrides)
{
    // The fill has to come before the overrides. A middling 0.5 keeps unlisted items from
    // producing an extreme mean, so a row reaches level 1 or 5 mainly through the items it lists.
    ReasoningPValues p;
    p.fill(0.5);
    for (const auto &[item, value] : overrides)
        p[item] = value;
    return p;
}

// Builds runs of one mark. The pieces of a row must add up to 51, for example 5 passes and 46
// fails.
QString repeated(QChar ch, int count)
{
    return QString(count, ch);
}

// Marks the first counts[block] items of each 12-item block as right and the rest as wrong. Blocks
// follow each other from item 1, so block 1 starts at 1 * 12 + 0 + 1 = item 13 and the last item
// is 48. A count above 12 would have the same effect as 12.
WordTestMarks wordMarks(const WordTestBlockCounts &counts)
{
    WordTestMarks marks;
    for (int block = 0; block < 4; ++block) {
        for (int i = 0; i < 12; ++i)
            marks[block * 12 + i + 1] = i < counts[block] ? 1 : 0;
    }
    return marks;
}

using TypedAnswers = QList<QPair<int, QString>>;

// The right answers of the digit span's sixteen items.
const QStringList SpanItems = {"85",     "39",     "427",     "186",      "2971",      "3845",
                               "18562",  "27493",  "591647",  "249138",   "2793481",   "7846152",
                               "26158349", "56794183", "924518637", "368127495"};

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data: such a slot runs first
// and supplies the rows for the test of the same name. Renaming one of a pair without the other
// leaves the test without its rows, and its fetches then fail.
class TestScoringRules : public QObject
{
    Q_OBJECT

private slots:
    void reasoningCutPoints_data();
    void reasoningCutPoints();
    void reasoningLevel_data();
    void reasoningLevel();

    void verbalItemMark_data();
    void verbalItemMark();
    void verbalScore_data();
    void verbalScore();
    void verbalLevelAtTotals_data();
    void verbalLevelAtTotals();
    void verbalNormsLookup_data();
    void verbalNormsLookup();

    void wordTestRating_data();
    void wordTestRating();
    void wordMarkValues_data();
    void wordMarkValues();

    void memoryPositions_data();
    void memoryPositions();
    void memoryRecipes_data();
    void memoryRecipes();
    void memoryLadder_data();
    void memoryLadder();
};

void TestScoringRules::reasoningCutPoints_data()
{
    // Each cut-point belongs to the better level above it, so 0.32 is already level 4 while 0.3199
    // is still 5. Rows come in pairs on both sides of a cut-point to catch a switch between >= and
    // >.
    QTest::addColumn<double>("mean");
    QTest::addColumn<int>("level");
    QTest::newRow("0") << 0.0 << 5;
    QTest::newRow("just below 0.32") << 0.3199 << 5;
    QTest::newRow("0.32") << 0.32 << 4;
    QTest::newRow("just below 0.45") << 0.4499 << 4;
    QTest::newRow("0.45") << 0.45 << 3;
    QTest::newRow("just below 0.74") << 0.7399 << 3;
    QTest::newRow("0.74") << 0.74 << 2;
    // Adding 0.74 three times and dividing by 3 in binary floating point need not give back
    // exactly 0.74. The result must still count as on the cut-point, so a bare comparison could
    // drop it to level 3.
    QTest::newRow("three times 0.74 over 3") << (0.74 + 0.74 + 0.74) / 3 << 2;
    QTest::newRow("just below 0.92") << 0.9199 << 2;
    QTest::newRow("0.92") << 0.92 << 1;
    QTest::newRow("1") << 1.0 << 1;
}

void TestScoringRules::reasoningCutPoints()
{
    // The name and type given to QFETCH must match a column added in the _data slot, otherwise the
    // test aborts.
    QFETCH(double, mean);
    QFETCH(int, level);
    QCOMPARE(reasoningLevelForMean(mean), level);
}

void TestScoringRules::reasoningLevel_data()
{
    QTest::addColumn<QString>("marks");
    QTest::addColumn<ReasoningPValues>("p");
    QTest::addColumn<int>("passed");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("mode");

    // Items 8..10 hard (0.95) and 10..12 easy (0.10): the rule chosen decides between levels 1 and 5.
    QTest::newRow("five passed: last three passed")
        << repeated('P', 5) + repeated('F', 46) << pValues({{8, 0.95}, {9, 0.95}, {10, 0.95}, {11, 0.1}, {12, 0.1}, {13, 0.1}})
        << 5 << 1 << "NORMAL";
    // Passes are items 6..9, so the first three fails are 10..12 with mean 0.1, below 0.32 and
    // therefore level 5. Averaging passed items 7..9 instead would give 0.95 and level 1. Fewer
    // than five passes is what switches to the failed items.
    QTest::newRow("four passed: first three failed")
        << repeated('P', 4) + repeated('F', 47) << pValues({{7, 0.95}, {8, 0.95}, {9, 0.95}, {10, 0.1}, {11, 0.1}, {12, 0.1}})
        << 4 << 5 << "FAST";
    // Passes are items 6..15, 54 and 56, twelve in all. The last three are 15, 54 and 56: (0.95 +
    // 0.8 + 0.8) / 3 = 0.85, level 2. Taking the unbroken run 13..15 would give 0.65 and level 3.
    QTest::newRow("last three passed are the highest numbered")
        << repeated('P', 10) + repeated('F', 38) + "PFP" << pValues({{15, 0.95}, {54, 0.8}, {56, 0.8}})
        << 12 << 2 << "NORMAL";
    QTest::newRow("mean of three 0.74 is on the cut-point")
        << "PP" + repeated('F', 46) + "PPP" << pValues({{54, 0.74}, {55, 0.74}, {56, 0.74}}) << 5 << 2 << "NORMAL";
    // Dividing by the two items actually found would give 0.48 and level 3, so this row pins the
    // fixed divisor.
    QTest::newRow("two failed only: divided by 3 (0.96 / 3 = 0.32)")
        << "FF" + repeated('-', 49) << pValues({{6, 0.48}, {7, 0.48}}) << 0 << 4 << "NORMAL";
    // With nothing to average the sum stays 0, which lands in the lowest band instead of causing
    // an error.
    QTest::newRow("no item failed and fewer than five passed: mean 0")
        << "PP" + repeated('-', 49) << pValues({}) << 2 << 5 << "FAST";
    // Items 7, 9 and 11 are not given but carry 0.95. If they were taken as failed, the mean would
    // be 0.95 and the level 1; with no failed item it is 0 and level 5.
    QTest::newRow("not given counts neither way")
        << "P-P-P-P" + repeated('-', 44) << pValues({{7, 0.95}, {9, 0.95}, {11, 0.95}}) << 4 << 5 << "FAST";
    // Items 7 and 8 take over the P of item 6, which makes five passes and selects items 8..10 at
    // 0.95. Without the carry-over only three passes remain, and the low values of the early fails
    // would lead to level 5.
    QTest::newRow("other content repeats the mark before")
        << "Px.PP" + repeated('F', 46) << pValues({{8, 0.95}, {9, 0.95}, {10, 0.95}, {11, 0.1}, {12, 0.1}, {13, 0.1}})
        << 5 << 1 << "NORMAL";
    // There is no earlier mark to repeat, so items 6 and 7 count as failed: (0.6 + 0.6) / 3 = 0.4,
    // level 4. Ignoring them would give mean 0 and level 5.
    QTest::newRow("unknown content before any mark reads as failed")
        << "xx" + repeated('-', 49) << pValues({{6, 0.6}, {7, 0.6}}) << 0 << 4 << "NORMAL";
    // The mode does not follow from the number of passes: nothing is passed here, yet a mean of
    // 0.93 gives level 1 and NORMAL. In these rows FAST appears only with level 5.
    QTest::newRow("all failed: first three")
        << repeated('F', 51) << pValues({{6, 0.93}, {7, 0.93}, {8, 0.93}}) << 0 << 1 << "NORMAL";
}

void TestScoringRules::reasoningLevel()
{
    QFETCH(QString, marks);
    QFETCH(ReasoningPValues, p);
    QFETCH(int, passed);
    QFETCH(int, level);
    QFETCH(QString, mode);
    const ReasoningScore score = Score_Reasoning(reasoningMarks(marks), p);
    QCOMPARE(score.passed, passed);
    QCOMPARE(score.ReasoningLevel, level);
    QCOMPARE(score.TestMode, mode);
}

void TestScoringRules::verbalItemMark_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("mark");
    QTest::newRow("right") << "table" << "table" << 1;
    QTest::newRow("wrong") << "table" << "chair" << 0;
    QTest::newRow("differs only in case") << "table" << "Table" << 0;
    // A mark of -1 keeps an item that was not presented apart from a wrong answer, which is 0.
    QTest::newRow("not presented") << "---" << "---" << -1;
    QTest::newRow("blank cells are not presented") << "" << "" << -1;
    QTest::newRow("blank beside not presented") << "---" << "" << -1;
    // The link word decides whether the item was presented. A blank answer is wrong when there was
    // a word to answer, but -1 when the link is blank or "---".
    QTest::newRow("blank answer to a word") << "table" << "" << 0;
}

void TestScoringRules::verbalItemMark()
{
    QFETCH(QString, link);
    QFETCH(QString, chosen);
    QFETCH(int, mark);
    QCOMPARE(Mark_VerbalIQ_Item(link, chosen), mark);
}

void TestScoringRules::verbalScore_data()
{
    QTest::addColumn<QList<int>>("rightItems");
    QTest::addColumn<QList<int>>("wrongItems");
    QTest::addColumn<QList<int>>("blankItems");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("credited");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("level");

    QList<int> probes;
    for (int n = 3; n <= 12; ++n)
        probes << n;
    // The 10 probes and 15 later items make 25 right. Items 3..101 are 99 in number, and the 99 -
    // 25 = 74 without an answer are credited; items 1 and 2 add nothing. The total of 99 gives
    // level 5.
    QTest::newRow("jumps up to 101: items below credited, 102 not")
        << probes + QList<int>{79, 80, 81, 84, 85, 86, 89, 90, 91, 94, 95, 96, 99, 100, 101} << QList<int>{}
        << QList<int>{} << 25 << 74 << 101 << 5;
    // A wrong first probe still leaves the gap behind it credited: items 4..12 give 9. Item 22 is
    // wrong but presented, so it sets the last item, and the total is 4 + 9 = 13.
    QTest::newRow("first probe wrong, stopped after 22")
        << QList<int>{13, 15, 17, 19} << QList<int>{3, 14, 16, 18, 20, 21, 22} << QList<int>{} << 4 << 9 << 22 << 1;
    QTest::newRow("nothing presented") << QList<int>{} << QList<int>{} << QList<int>{} << 0 << 0 << 0 << 1;
    // Blanks 4 and 5 lie below the last presented item, 6, and are credited. Blanks 7 and 8 lie
    // beyond it and are not.
    QTest::newRow("blank cells are credited like items not presented")
        << QList<int>{3, 6} << QList<int>{} << QList<int>{4, 5, 7, 8} << 2 << 2 << 6 << 1;
}

void TestScoringRules::verbalScore()
{
    QFETCH(QList<int>, rightItems);
    QFETCH(QList<int>, wrongItems);
    QFETCH(QList<int>, blankItems);
    QFETCH(int, right);
    QFETCH(int, credited);
    QFETCH(int, last);
    QFETCH(int, level);

    VerbalAnswers requested;
    VerbalAnswers chosen;
    for (int n = 1; n <= VerbalItemCount; ++n) {
        // Starting each item as not presented means a row lists only the items that matter to it.
        requested[n] = chosen[n] = QStringLiteral("---");
        if (rightItems.contains(n)) {
            requested[n] = chosen[n] = QStringLiteral("word%1").arg(n);
        } else if (wrongItems.contains(n)) {
            requested[n] = QStringLiteral("word%1").arg(n);
            chosen[n] = QStringLiteral("other");
        } else if (blankItems.contains(n)) {
            requested[n] = chosen[n] = QString();
        }
    }
    // The norms table is empty on purpose: the level must come from the total alone.
    const VerbalScore score = Score_VerbalIQ(requested, chosen, {});
    QCOMPARE(score.right, right);
    QCOMPARE(score.credited, credited);
    QCOMPARE(score.last, last);
    QCOMPARE(score.VerbalTotal, right + credited);
    QCOMPARE(score.VerbalLevel, level);
}

void TestScoringRules::verbalLevelAtTotals_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("level");
    // The totals stand on both sides of each level change: 36/37, 50/51, 76/77 and 85/86.
    const int cases[][2] = {{0, 1}, {36, 1}, {37, 2}, {50, 2}, {51, 3}, {76, 3}, {77, 4}, {85, 4}, {86, 5}, {100, 5}};
    for (const auto &c : cases)
        QTest::addRow("total %d", c[0]) << c[0] << c[1];
}

void TestScoringRules::verbalLevelAtTotals()
{
    QFETCH(int, total);
    QFETCH(int, level);
    VerbalScore score;
    // The result is written into the score passed in. The level is checked here and through
    // verbalLevelForTotal, so the two routes cannot drift apart.
    Lookup_VerbalIQ_Norms(total, 0, {}, score);
    QCOMPARE(score.VerbalLevel, level);
    QCOMPARE(verbalLevelForTotal(total), level);
}

void TestScoringRules::verbalNormsLookup_data()
{
    QTest::addColumn<VerbalNorms>("norms");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("credited");
    QTest::addColumn<int>("centile");
    QTest::addColumn<int>("ss");

    // Each row holds a score, whether that score is a number, the centile and the SS value. The
    // score 11 appears twice so that the order of the search shows in the result.
    const VerbalNorms norms = {{10, true, 5, 75}, {11, true, 6, 76}, {11, true, 7, 77}, {12, true, 8, 78}};
    QTest::newRow("right plus credited is looked up") << norms << 6 << 4 << 5 << 75;
    QTest::newRow("two rows with the same score: first") << norms << 11 << 0 << 6 << 76;
    // A total of 40 is above every score in the table, and the lookup falls back to the last row,
    // not to zeros.
    QTest::newRow("no matching row: last row") << norms << 40 << 0 << 8 << 78;
    QTest::newRow("empty table: 0 and 0") << VerbalNorms{} << 10 << 0 << 0 << 0;
    // The first row also holds 0, but its flag is false, so the search must pass over it and stop
    // at the second row. Comparing the scores alone would return 1 and 61.
    QTest::newRow("a score that is no number matches nothing")
        << VerbalNorms{{0, false, 1, 61}, {0, true, 2, 62}, {9, true, 3, 63}} << 0 << 0 << 2 << 62;
}

void TestScoringRules::verbalNormsLookup()
{
    QFETCH(VerbalNorms, norms);
    QFETCH(int, right);
    QFETCH(int, credited);
    QFETCH(int, centile);
    QFETCH(int, ss);
    VerbalScore score;
    Lookup_VerbalIQ_Norms(right, credited, norms, score);
    QCOMPARE(score.VerbalTotal, right + credited);
    QCOMPARE(score.VerbalCentile, centile);
    QCOMPARE(score.VerbalSS, ss);
}

void TestScoringRules::wordTestRating_data()
{
    QTest::addColumn<int>("easy");
    QTest::addColumn<int>("mediumEasy");
    QTest::addColumn<int>("mediumHard");
    QTest::addColumn<int>("hard");
    QTest::addColumn<int>("rating");

    // Columns are Easy, MediumEasy, MediumHard, Hard and the expected rating; lower ratings go
    // with better results. Blocks that a path must ignore are often set to contradict it: {3, 12,
    // 12, 12} still rates 9 because Easy alone decides. With Easy 7..9 the path goes on to
    // MediumEasy, and from 10 it looks at Hard first. For example {10, 7, 3, 6}: Hard 6 is too low
    // for 1 or 2, MediumHard 3 too low for 3 to 5, so MediumEasy 7 decides and gives 6.
    const int cases[][5] = {
        // Easy only
        {0, 0, 0, 0, 9}, {3, 12, 12, 12, 9}, {4, 12, 12, 12, 8}, {5, 12, 12, 12, 8}, {6, 12, 12, 12, 8},
        // Easy, MediumEasy
        {7, 4, 12, 12, 7}, {7, 5, 0, 0, 6}, {9, 7, 0, 0, 6}, {9, 8, 0, 0, 5}, {7, 9, 12, 12, 5},
        // Easy, MediumEasy, MediumHard
        {8, 11, 9, 0, 3}, {7, 10, 8, 0, 3}, {9, 10, 7, 0, 4}, {7, 10, 6, 12, 4}, {7, 12, 5, 0, 5},
        {7, 12, 4, 0, 5}, {8, 11, 3, 0, 5}, {8, 11, 2, 0, 5}, {7, 12, 0, 12, 5},
        // Easy, Hard
        {12, 0, 0, 12, 1}, {10, 0, 0, 10, 1}, {12, 0, 0, 9, 2}, {12, 0, 0, 8, 2}, {10, 0, 7, 7, 2},
        // Easy, Hard, MediumHard
        {10, 12, 12, 6, 3}, {10, 0, 8, 6, 3}, {10, 6, 6, 5, 4}, {10, 0, 7, 6, 4}, {10, 0, 5, 0, 5}, {10, 0, 4, 6, 5},
        // Easy, Hard, MediumHard, MediumEasy
        {10, 11, 3, 5, 5}, {10, 12, 0, 0, 5}, {10, 8, 3, 6, 5}, {10, 7, 3, 6, 6}, {10, 5, 3, 6, 6},
        {10, 4, 0, 6, 7}, {10, 3, 3, 5, 7}, {10, 0, 0, 0, 7},
    };
    for (const auto &c : cases)
        QTest::addRow("E %d ME %d MH %d H %d", c[0], c[1], c[2], c[3]) << c[0] << c[1] << c[2] << c[3] << c[4];
}

void TestScoringRules::wordTestRating()
{
    QFETCH(int, easy);
    QFETCH(int, mediumEasy);
    QFETCH(int, mediumHard);
    QFETCH(int, hard);
    QFETCH(int, rating);
    const WordTestMarks marks = wordMarks({easy, mediumEasy, mediumHard, hard});
    // Checking the counts first separates a counting error from a rating error. The extra
    // parentheses keep the commas inside the braces from being read as further macro arguments.
    QCOMPARE(countWordTestBlocks(marks), (WordTestBlockCounts{easy, mediumEasy, mediumHard, hard}));
    QCOMPARE(Compute_Dyslexia_Rating(marks), rating);
}

void TestScoringRules::wordMarkValues_data()
{
    QTest::addColumn<QVariant>("mark");
    QTest::addColumn<bool>("right");
    // The value decides and not its type, so the number 1, the real 1.0 and the text "1" are all
    // right.
    QTest::newRow("number 1") << QVariant(1) << true;
    QTest::newRow("real 1") << QVariant(1.0) << true;
    QTest::newRow("text 1") << QVariant(QStringLiteral("1")) << true;
    QTest::newRow("number 0") << QVariant(0) << false;
    // Being nonzero is not enough: 2 is not a right mark.
    QTest::newRow("number 2") << QVariant(2) << false;
    QTest::newRow("text x") << QVariant(QStringLiteral("x")) << false;
    QTest::newRow("text ---") << QVariant(QStringLiteral("---")) << false;
    QTest::newRow("empty text") << QVariant(QString()) << false;
    QTest::newRow("null") << QVariant() << false;
}

void TestScoringRules::wordMarkValues()
{
    QFETCH(QVariant, mark);
    QFETCH(bool, right);
    QCOMPARE(isRightWordMark(mark), right);

    // The seventh Easy item decides between Easy 6 (rating 8) and Easy 7, which goes on to rating 3.
    WordTestMarks marks = wordMarks({7, 12, 12, 12});
    // Items 8..12 are already wrong, so this one mark alone moves the Easy count between 6 and 7.
    marks[7] = mark;
    QCOMPARE(Compute_Dyslexia_Rating(marks), right ? 3 : 8);
}

void TestScoringRules::memoryPositions_data()
{
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("total");
    // Each digit in its right place earns a point, and an exact answer adds one more in the total:
    // 3 + 1 = 4. ComputeScore itself returns the points without that extra one.
    QTest::newRow("exact: length plus one") << "385" << "385" << 3 << 4;
    // All three digits match, but the surplus digit makes the answer inexact and the extra point
    // is lost.
    QTest::newRow("longer answer, right start") << "385" << "3851" << 3 << 3;
    QTest::newRow("shorter answer") << "385" << "38" << 2 << 2;
    QTest::newRow("reversed") << "385" << "853" << 0 << 0;
    QTest::newRow("not attempted") << "85" << "not attempted" << 0 << 0;
    QTest::newRow("empty answer") << "85" << "" << 0 << 0;
    // Two empty strings are equal, yet they must not earn the extra point for an exact answer.
    QTest::newRow("both empty") << "" << "" << 0 << 0;
}

void TestScoringRules::memoryPositions()
{
    QFETCH(QString, requested);
    QFETCH(QString, chosen);
    QFETCH(int, points);
    QFETCH(int, total);
    QCOMPARE(ComputeScore(requested, chosen), points);

    DigitSpanAnswers r;
    DigitSpanAnswers c;
    // The other items share no character with "not attempted" at the same position and add 0, so
    // the total shows item 1 alone.
    r.fill(QStringLiteral("12"));
    c.fill(QStringLiteral("not attempted"));
    r[1] = requested;
    c[1] = chosen;
    QCOMPARE(memoryTotal(r, c), total);
}

void TestScoringRules::memoryRecipes_data()
{
    QTest::addColumn<int>("exactItems"); // C1..Cj typed right, the rest "not attempted"
    QTest::addColumn<TypedAnswers>("extra");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rating");
    using Extra = TypedAnswers;
    // An exact item is worth its length plus one, so C1 to C5 give 3 + 3 + 4 + 4 + 5 = 19 and all
    // sixteen give 104.
    QTest::newRow("all not attempted") << 0 << Extra{} << 0 << 9;
    QTest::newRow("two exact") << 2 << Extra{} << 6 << 9;
    QTest::newRow("three exact") << 3 << Extra{} << 10 << 8;
    QTest::newRow("five exact") << 5 << Extra{} << 19 << 7;
    // "38" matches the first two digits of "3845" and adds 2 to the 19 of five exact items. That
    // is enough to move the rating from 7 to 6.
    QTest::newRow("five exact and a near miss") << 5 << Extra{{6, "38"}} << 21 << 6;
    QTest::newRow("six exact") << 6 << Extra{} << 24 << 5;
    QTest::newRow("six exact and two digits right") << 6 << Extra{{7, "185"}} << 27 << 4;
    QTest::newRow("seven exact") << 7 << Extra{} << 30 << 3;
    QTest::newRow("eight exact") << 8 << Extra{} << 36 << 2;
    QTest::newRow("nine exact") << 9 << Extra{} << 43 << 1;
    QTest::newRow("all exact") << 16 << Extra{} << 104 << 1;
    QTest::newRow("reversed answers") << 0 << Extra{{1, "58"}, {2, "93"}} << 0 << 9;
}

void TestScoringRules::memoryRecipes()
{
    QFETCH(int, exactItems);
    QFETCH(TypedAnswers, extra);
    QFETCH(int, total);
    QFETCH(int, rating);
    DigitSpanAnswers requested;
    DigitSpanAnswers chosen;
    for (int n = 1; n <= DigitSpanItemCount; ++n) {
        // Items count from 1 while the list counts from 0.
        requested[n] = SpanItems[n - 1];
        chosen[n] = n <= exactItems ? SpanItems[n - 1] : QStringLiteral("not attempted");
    }
    // This must follow the loop, which would otherwise overwrite the typed answers with "not
    // attempted".
    for (const auto &[item, typed] : extra)
        chosen[item] = typed;
    QCOMPARE(memoryTotal(requested, chosen), total);
    QCOMPARE(Compute_Memory_DysRating(requested, chosen), rating);
}

void TestScoringRules::memoryLadder_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("rating");
    // Where the rating changes, the totals on both sides are listed, such as 39/38 and 10/9. This
    // reaches totals that the recipes above do not produce.
    const int cases[][2] = {{104, 1}, {39, 1}, {38, 2}, {35, 2}, {34, 3}, {29, 3}, {28, 4}, {27, 4}, {26, 5},
                            {24, 5}, {23, 6}, {21, 6}, {20, 7}, {17, 7}, {16, 8}, {10, 8}, {9, 9}, {0, 9}};
    for (const auto &c : cases)
        QTest::addRow("total %d", c[0]) << c[0] << c[1];
}

void TestScoringRules::memoryLadder()
{
    QFETCH(int, total);
    QFETCH(int, rating);
    QCOMPARE(ComputeMemoryRating(total), rating);
}

// The scoring needs no windows, so the test runs on a core application without a display. The moc
// include after it is required because the class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestScoringRules)
#include "tst_scoring_rules.moc"
