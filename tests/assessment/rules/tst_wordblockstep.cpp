// The block step of the word tests: the bands of each block and the six paths through the blocks.
#include "assessment/rules/WordBlockStep.h"

#include <QtTest>

using kivo::assessment::WordBlockStep;
using Block = WordBlockStep::Block;
using RightPerBlock = QMap<int, int>; // block index -> right answers in it

// Checks which blocks of twelve items WordBlockStep gives out, depending on the number of right
// answers in each. The band table covers the edges where a count changes the decision. The path
// table then runs whole tests through a helper that answers a set number of items right per block,
// and compares the items shown. One more case uses the same step twice, since its branch flag must
// not reach into the second run.
class tst_WordBlockStep : public QObject
{
    Q_OBJECT

private slots:
    void bandEdges_data();
    void bandEdges();
    void paths_data();
    void paths();
    void startClearsTheBranchFlag();
};

namespace {

// Each pair is a range with both ends included, kept in the order given, so {{5, 16}, {41, 52}}
// describes a path that skips two blocks.
QVector<int> items(std::initializer_list<std::pair<int, int>> ranges)
{
    QVector<int> list;
    for (const auto &[from, to] : ranges)
        for (int i = from; i <= to; ++i)
            list.append(i);
    return list;
}

// Runs a test in which the first `right[block]` items of each block given are right, the others wrong or timed out.
QVector<int> run(WordBlockStep &step, const QMap<int, int> &rightPerBlock)
{
    QVector<int> shown;
    // A full path shows at most 48 items; the cap of 100 keeps a step that never ends from hanging
    // the test, and the caller's check of ended() or of the list then fails.
    while (!step.ended() && shown.size() < 100) {
        const int item = step.currentItem();
        shown.append(item);
        int block = 0;
        // Works the block out from the item number by moving on while the item lies beyond the
        // block's last one. For word recognition item 41 is past 16, 28 and 40, so it lands in
        // block 3, Hard.
        while (block < 3 && item > step.lastItem(static_cast<Block>(block)))
            ++block;
        const int position = item - step.firstItem(static_cast<Block>(block));
        // A block missing from the map counts as 0 right, because value() returns 0 for it.
        step.itemDone(position < rightPerBlock.value(block));
    }
    return shown;
}

} // namespace

void tst_WordBlockStep::bandEdges_data()
{
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("band");
    const int easy = int(Block::Easy), mediumEasy = int(Block::MediumEasy), mediumHard = int(Block::MediumHard),
              hard = int(Block::Hard);
    // Band 1 is the one on which a path stops, and it lies on different sides: few right in Easy
    // and MediumEasy, many right in MediumHard and Hard.
    QTest::newRow("Easy 0") << easy << 0 << 1;
    QTest::newRow("Easy 6") << easy << 6 << 1;
    QTest::newRow("Easy 7") << easy << 7 << 2;
    QTest::newRow("Easy 9") << easy << 9 << 2;
    QTest::newRow("Easy 10") << easy << 10 << 3;
    QTest::newRow("Easy 12") << easy << 12 << 3;
    QTest::newRow("MediumEasy 9") << mediumEasy << 9 << 1;
    QTest::newRow("MediumEasy 10") << mediumEasy << 10 << 2;
    QTest::newRow("MediumHard 3") << mediumHard << 3 << 2;
    QTest::newRow("MediumHard 4") << mediumHard << 4 << 1;
    QTest::newRow("Hard 6") << hard << 6 << 2;
    QTest::newRow("Hard 7") << hard << 7 << 1;
}

void tst_WordBlockStep::bandEdges()
{
    QFETCH(int, block);
    QFETCH(int, right);
    QFETCH(int, band);
    QCOMPARE(WordBlockStep::band(static_cast<Block>(block), right), band);
}

void tst_WordBlockStep::paths_data()
{
    QTest::addColumn<int>("firstItem");
    QTest::addColumn<RightPerBlock>("rightPerBlock");
    QTest::addColumn<QVector<int>>("shown");

    const int r = WordBlockStep::WordRecognitionFirstItem, c = WordBlockStep::WordConstructionFirstItem;
    QTest::newRow("path 1: Easy low") << r << RightPerBlock{{0, 6}} << items({{5, 16}});
    QTest::newRow("path 2: Easy middle, MediumEasy low") << r << RightPerBlock{{0, 7}, {1, 9}} << items({{5, 28}});
    // None right in MediumHard is band 2, which after Hard would lead on to MediumEasy. Here the
    // path came from MediumEasy, so it ends instead of going back.
    QTest::newRow("path 3: ends after MediumHard whatever its count")
        << r << RightPerBlock{{0, 9}, {1, 10}, {2, 0}} << items({{5, 40}});
    // Ten right means items 5 to 14; 15 and 16 are the wrong ones.
    QTest::newRow("path 4: Easy high (16 timed out), Hard high")
        << r << RightPerBlock{{0, 10}, {3, 7}} << items({{5, 16}, {41, 52}});
    QTest::newRow("path 5: Hard low, MediumHard high")
        << r << RightPerBlock{{0, 12}, {3, 6}, {2, 4}} << items({{5, 16}, {41, 52}, {29, 40}});
    // The path goes from Hard down to MediumHard and MediumEasy. Twelve right in MediumEasy is
    // band 2, but MediumHard has been given already, so the test ends.
    QTest::newRow("path 6: ends after MediumEasy whatever its count")
        << r << RightPerBlock{{0, 10}, {3, 0}, {2, 3}, {1, 12}} << items({{5, 16}, {41, 52}, {29, 40}, {17, 28}});
    QTest::newRow("word construction path 1") << c << RightPerBlock{{0, 0}} << items({{3, 14}});
    QTest::newRow("word construction ten right go on to 39")
        << c << RightPerBlock{{0, 10}, {3, 7}} << items({{3, 14}, {39, 50}});
    QTest::newRow("word construction path 6")
        << c << RightPerBlock{{0, 11}, {3, 2}, {2, 0}, {1, 0}} << items({{3, 14}, {39, 50}, {27, 38}, {15, 26}});
}

void tst_WordBlockStep::paths()
{
    QFETCH(int, firstItem);
    // The alias is needed here: the comma in QMap<int, int> would split the macro's arguments.
    QFETCH(RightPerBlock, rightPerBlock);
    QFETCH(QVector<int>, shown);
    WordBlockStep step(firstItem);
    QCOMPARE(run(step, rightPerBlock), shown);
    QVERIFY(step.ended());
}

void tst_WordBlockStep::startClearsTheBranchFlag()
{
    WordBlockStep step(WordBlockStep::WordRecognitionFirstItem);
    // Only the flag left behind matters, so the list of items shown is dropped.
    run(step, {{0, 9}, {1, 10}}); // path 3 sets the branch flag
    QVERIFY(step.BlockBranchFlag());
    step.start();
    QVERIFY(!step.BlockBranchFlag());
    QCOMPARE(step.currentItem(), 5);
    // Path 6 has to pass on from MediumHard to MediumEasy, the step that path 3, with its flag
    // set, does not take.
    QCOMPARE(run(step, {{0, 10}, {3, 0}, {2, 3}, {1, 12}}), items({{5, 16}, {41, 52}, {29, 40}, {17, 28}}));
}

QTEST_GUILESS_MAIN(tst_WordBlockStep)
#include "tst_wordblockstep.moc"
