/*
 * Rates a word test by counting the right marks in blocks of twelve and walking from the easy
 * block to the one that decides the rating. The walk's state holds either a final rating of 1 to 9
 * or a marker above 9 that tells how a block was reached. The two middle blocks can hand over to
 * each other, and the marker keeps them from doing so in a circle.
 */
#include "scoring/WordTestRating.h"

namespace kivo {

namespace {

// Walk states above 9: a block reached but not yet rated.
constexpr int MediumEasyFromEasy = 10;
constexpr int MediumHardFromHard = 11;
constexpr int HardFromEasy = 12;

struct Walk
{
    const WordTestBlockCounts &count;
    int state = 0;

    void checkEasy()
    {
        const int c = count[Easy];
        if (c <= 3)
            state = 9;
        else if (c <= 6)
            state = 8;
        else if (c <= 9)
            state = MediumEasyFromEasy;
        else
            state = HardFromEasy;
    }

    // Ten or more right leads on to the medium hard block only when the walk came up from the easy
    // block; coming down from the hard block it settles at 5.
    void checkMediumEasy()
    {
        const int c = count[MediumEasy];
        if (c <= 4)
            state = 7;
        else if (c <= 7)
            state = 6;
        else if (c <= 9)
            state = 5;
        else if (state == MediumEasyFromEasy)
            checkMediumHard();
        else
            state = 5;
    }

    // Fewer than 4 right leads down to the medium easy block only when the walk came from the hard
    // block; otherwise medium easy has been rated already and the result is 5.
    void checkMediumHard()
    {
        const int c = count[MediumHard];
        if (c >= 8)
            state = 3;
        else if (c >= 6)
            state = 4;
        else if (c >= 4)
            state = 5;
        else if (state == MediumEasyFromEasy)
            state = 5;
        else
            checkMediumEasy();
    }

    void checkHard()
    {
        const int c = count[Hard];
        if (c >= 10) {
            state = 1;
        } else if (c >= 7) {
            state = 2;
        } else {
            // Set before the call, since checkMediumHard reads it to choose its way out. Counts of
            // 11 easy, 5 hard, 3 medium hard and 6 medium easy end at rating 6.
            state = MediumHardFromHard;
            checkMediumHard();
        }
    }
};

} // namespace

bool isRightWordMark(const QVariant &mark)
{
    if (!mark.isValid() || mark.isNull())
        return false;
    // Text is trimmed first, so " 1 " and "1.0" both count as right.
    if (mark.typeId() == QMetaType::QString) {
        bool ok = false;
        const double value = mark.toString().trimmed().toDouble(&ok);
        return ok && value == 1.0;
    }
    bool ok = false;
    const double value = mark.toDouble(&ok);
    return ok && value == 1.0;
}

WordTestBlockCounts countWordTestBlocks(const WordTestMarks &marks)
{
    WordTestBlockCounts counts{};
    for (int n = 1; n <= WordTestItemCount; ++n) {
        // Integer division puts items 1 to 12 in block 0, 13 to 24 in block 1 and 37 to 48 in
        // block 3.
        if (isRightWordMark(marks[n]))
            ++counts[(n - 1) / 12];
    }
    return counts;
}

int wordTestRating(const WordTestBlockCounts &counts)
{
    Walk walk{counts};
    walk.checkEasy();
    if (walk.state == MediumEasyFromEasy)
        walk.checkMediumEasy();
    // After checkMediumEasy the state is already a rating, so at most one of these two branches
    // runs.
    if (walk.state == HardFromEasy)
        walk.checkHard();
    return walk.state;
}

int Compute_Dyslexia_Rating(const WordTestMarks &marks)
{
    return wordTestRating(countWordTestBlocks(marks));
}

} // namespace kivo
