// The adaptive rule of both reasoning tests: which items a sequence of answers shows, and where the test ends.
#include "assessment/rules/AdaptiveRule.h"

#include <QtTest>

using kivo::assessment::AdaptiveParameters;
using kivo::assessment::AdaptiveRule;

// Plays scripted sequences of right and wrong answers into AdaptiveRule, one table row per
// sequence. For each answer the test body first asks the rule for its current item and notes it,
// then hands over the answer, so the items noted are the path the rule chose. Once the row is used
// up, that path, the end state, the item the rule rests on and the stored marks are compared with
// the row. A separate case restarts a rule in mid-run and checks that its old state is gone.
class tst_AdaptiveRule : public QObject
{
    Q_OBJECT

private slots:
    void answerSequences_data();
    void answerSequences();
    void startForgetsTheLastRun();
};

namespace {

// Both ends are included, so range(1, 5) gives five items; a start above the end gives an empty
// list.
QVector<int> range(int from, int to)
{
    QVector<int> items;
    for (int i = from; i <= to; ++i)
        items.append(i);
    return items;
}

} // namespace

void tst_AdaptiveRule::answerSequences_data()
{
    // Spaces in the answer strings only group the probes and the runs of three for the reader; the
    // test body skips them.
    QTest::addColumn<bool>("verbal");
    QTest::addColumn<QString>("answers"); // R right, F wrong, one per item shown
    QTest::addColumn<QVector<int>>("shown");
    QTest::addColumn<bool>("ended");
    // For an ended test this is where the rule came to rest: beyond the range, as 59 after the
    // jump from 56, or still on the last item when too many wrong answers end it, as 15.
    QTest::addColumn<int>("current"); // the item shown next while the test goes on

    // Non-verbal: probes 1..5, main items 6..56.
    QTest::newRow("five right probes start at 49 and jumps run past 56")
        << false << "RRRRR RRR RRR" << range(1, 5) + QVector<int>{49, 50, 51, 54, 55, 56} << true << 59;
    // The first wrong probe closes the probes at once and alone decides the first main item; later
    // probes are not shown.
    QTest::newRow("probe 1 wrong starts at 16") << false << "F" << QVector<int>{1} << false << 16;
    QTest::newRow("probe 2 wrong starts at 23") << false << "RF" << range(1, 2) << false << 23;
    QTest::newRow("probe 3 wrong starts at 31") << false << "RRF" << range(1, 3) << false << 31;
    QTest::newRow("probe 4 wrong starts at 38") << false << "RRRF" << range(1, 4) << false << 38;
    QTest::newRow("probe 5 wrong starts at 42") << false << "RRRRF" << range(1, 5) << false << 42;
    // Three wrong on 16, 17 and 18 drop back nine items, 18 - 9 = 9. Three right on 9 to 11 then
    // jump from 11 to 14, and after 15 the given items are passed over to 19. The wrong probe is
    // not part of the run, or the drop would come after 17.
    QTest::newRow("drop back to 9, later 16..18 skipped")
        << false << "F FFF RRR RR" << QVector<int>{1, 16, 17, 18, 9, 10, 11, 14, 15} << false << 19;
    // The drop-back from 25 aims at 25 - 9 = 16, which was given, so the search goes down to 15.
    QTest::newRow("drop-back target given goes on below it")
        << false << "F RFRRR FFF" << QVector<int>{1, 16, 17, 18, 19, 20, 23, 24, 25} << false << 15;
    // After 13, four of the last six answers are wrong (18, 10, 12, 13), but it is only the eighth
    // main answer. The tenth, on 15, again leaves four wrong of six (10, 12, 13, 15), and now the
    // test ends.
    QTest::newRow("four of six wrong ends only from the tenth main answer")
        << false << "F FFF RFRFF RF" << QVector<int>{1, 16, 17, 18, 9, 10, 11, 12, 13, 14, 15} << true << 15;
    // The drop-back happens once per run: a second set of three wrong, on 9 to 11, just leads to
    // 12.
    QTest::newRow("after the drop-back wrong answers move on one by one")
        << false << "F FFF FFF" << QVector<int>{1, 16, 17, 18, 9, 10, 11} << false << 12;
    // The drop-back still unused wins over the end of the range: 56 - 9 = 47.
    QTest::newRow("third wrong in a row on 56 before any drop-back drops to 47")
        << false << "RRRRR RRR FFF" << range(1, 5) + QVector<int>{49, 50, 51, 54, 55, 56} << false << 47;
    QTest::newRow("a wrong 56 that is not the third wrong ends")
        << false << "RRRRR RRR RRF" << range(1, 5) + QVector<int>{49, 50, 51, 54, 55, 56} << true << 57;

    // Verbal: probes 3..12 in pairs, main items 13..102, drop-back never below 13.
    QTest::newRow("verbal ten right probes start at 79, jump to 84")
        << true << "RRRRRRRRRR RRR" << range(3, 12) + QVector<int>{79, 80, 81} << false << 84;
    QTest::newRow("verbal item 3 wrong starts at 13") << true << "F" << QVector<int>{3} << false << 13;
    QTest::newRow("verbal item 4 wrong starts at 13") << true << "RF" << QVector<int>{3, 4} << false << 13;
    QTest::newRow("verbal 3..6 right, 7 wrong starts at 40") << true << "RRRRF" << range(3, 7) << false << 40;
    // Both probes of a pair lead to the same first main item: 9 and 10 to 53, 11 and 12 to 66.
    QTest::newRow("verbal 9 wrong starts at 53") << true << "RRRRRRF" << range(3, 9) << false << 53;
    QTest::newRow("verbal 10 wrong starts at 53") << true << "RRRRRRRF" << range(3, 10) << false << 53;
    QTest::newRow("verbal 11 wrong starts at 66") << true << "RRRRRRRRF" << range(3, 11) << false << 66;
    QTest::newRow("verbal 12 wrong starts at 66") << true << "RRRRRRRRRF" << range(3, 12) << false << 66;
    // 15 - 9 = 6 lies among the probes, so the target becomes 13. That is given and nothing below
    // it may be used, so the search turns upwards to 16.
    QTest::newRow("verbal drop-back below 13 clamps to 13, given, so 16")
        << true << "F FFF" << QVector<int>{3, 13, 14, 15} << false << 16;
    QTest::newRow("verbal drop to 20, later 27..29 skipped")
        << true << "RRF FFF RRR RR" << QVector<int>{3, 4, 5, 27, 28, 29, 20, 21, 22, 25, 26} << false << 30;
    QTest::newRow("verbal drop-back onto a given 27 goes on at 26")
        << true << "RRF RFRRR FFF" << QVector<int>{3, 4, 5, 27, 28, 29, 30, 31, 34, 35, 36} << false << 26;
    QTest::newRow("verbal third right in a row on 101 ends")
        << true << "RRRRRRRRRR RRR RRR RRR RRR RRR"
        << range(3, 12) + QVector<int>{79, 80, 81, 84, 85, 86, 89, 90, 91, 94, 95, 96, 99, 100, 101} << true << 104;
    // The wrong answer on 99 breaks the rhythm of the jumps, so 102 is reached; right there is the
    // third right in a row, and the rule rests on 102 + 3 = 105.
    QTest::newRow("verbal right on 102 ends")
        << true << "RRRRRRRRRR RRR RRR RRR RRR FRRR"
        << range(3, 12) + QVector<int>{79, 80, 81, 84, 85, 86, 89, 90, 91, 94, 95, 96, 99, 100, 101, 102} << true
        << 105;
    QTest::newRow("verbal wrong on 102, not the third wrong, ends")
        << true << "RRRRRRRRRR RRR RRR RRR RRR FRRF"
        << range(3, 12) + QVector<int>{79, 80, 81, 84, 85, 86, 89, 90, 91, 94, 95, 96, 99, 100, 101, 102} << true
        << 103;
    QTest::newRow("verbal discontinue from the tenth main answer")
        << true << "F FFF RFRFF RF" << QVector<int>{3, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22} << true << 22;
}

void tst_AdaptiveRule::answerSequences()
{
    QFETCH(bool, verbal);
    QFETCH(QString, answers);
    QFETCH(QVector<int>, shown);
    QFETCH(bool, ended);
    QFETCH(int, current);

    AdaptiveRule rule(verbal ? AdaptiveParameters::verbal() : AdaptiveParameters::nonVerbal());
    QVector<int> seen;
    QString given;
    for (QChar a : answers) {
        if (a == QLatin1Char(' '))
            continue;
        // Checked before every answer, so a rule that ends too early fails here, and one that ends
        // too late fails at the comparison of ended() below.
        QVERIFY2(!rule.ended(), "an answer was asked for after the end");
        seen.append(rule.currentItem());
        // Built without the spaces, so that position i here belongs to position i of seen.
        given += a;
        rule.answer(a == QLatin1Char('R'));
    }
    QCOMPARE(seen, shown);
    QCOMPARE(rule.ended(), ended);
    QCOMPARE(rule.currentItem(), current);

    // Every item shown carries its mark; every other item, probes not reached included, stays "---".
    const int last = verbal ? 102 : 56;
    for (int item = 1; item <= last; ++item) {
        const qsizetype at = seen.indexOf(item);
        const QString expected =
            at < 0 ? QStringLiteral("---") : (given.at(at) == QLatin1Char('R') ? QStringLiteral("P") : QStringLiteral("F"));
        QCOMPARE(rule.mark(item), expected);
    }
    // No item may be shown twice; the mark check above looks only at an item's first showing.
    QCOMPARE(seen.size(), QSet<int>(seen.cbegin(), seen.cend()).size());
}

void tst_AdaptiveRule::startForgetsTheLastRun()
{
    AdaptiveRule rule(AdaptiveParameters::nonVerbal());
    for (bool right : {false, false, false, true, true})
        rule.answer(right); // probe 1 wrong, 16 and 17 wrong, 18 and 19 right: both runs half built
    rule.start();
    QCOMPARE(rule.currentItem(), 1);
    QVERIFY(rule.inProbes());
    QCOMPARE(rule.mainAnswers(), 0);
    QCOMPARE(rule.mark(16), QStringLiteral("---"));
    // Runs do not carry over: two right probes and a wrong one start at 31 as in a fresh run, then the first two
    // main answers right do not make a jump.
    for (bool right : {true, true, false, true, true})
        rule.answer(right);
    // With a run of two right answers left over, 31 would count as the third and the rule would
    // jump to 34.
    QCOMPARE(rule.currentItem(), 33);
    // Neither run has three wrong main answers in a row, so the one drop-back has not been spent.
    QVERIFY(!rule.dropBackUsed());
}

QTEST_GUILESS_MAIN(tst_AdaptiveRule)
#include "tst_adaptiverule.moc"
