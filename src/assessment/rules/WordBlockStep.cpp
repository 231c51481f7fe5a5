/*
 * Walks a taker through blocks of word items, choosing the next block from the number of right
 * answers in the one just finished. Each result is stored under its item number, and when the
 * following number would cross a block boundary the finished block is counted and banded. The
 * branch flag marks that the run has moved between the two medium blocks, so the second of them
 * ends the test whatever its count.
 */
#include "assessment/rules/WordBlockStep.h"

namespace kivo::assessment {

WordBlockStep::WordBlockStep(int firstItem)
    : m_firstItem(firstItem)
{
    start();
}

void WordBlockStep::start()
{
    // Sized so that item numbers index it directly: with first item 5, Hard starts at 41, giving
    // 53 slots and a last index of 52.
    m_right = QVector<bool>(firstItem(Block::Hard) + BlockLength, false);
    m_currentItem = m_firstItem;
    m_branchFlag = false;
    m_ended = false;
}

int WordBlockStep::rightCount(Block block) const
{
    int count = 0;
    for (int item = firstItem(block); item <= lastItem(block); ++item)
        count += m_right.at(item) ? 1 : 0;
    return count;
}

int WordBlockStep::band(Block block, int right)
{
    switch (block) {
    case Block::Easy:
        return right <= 6 ? 1 : (right <= 9 ? 2 : 3);
    case Block::MediumEasy:
        return right <= 9 ? 1 : 2;
    case Block::MediumHard:
        return right >= 4 ? 1 : 2;
    case Block::Hard:
        return right >= 7 ? 1 : 2;
    }
    return 1;
}

void WordBlockStep::itemDone(bool right)
{
    if (m_ended)
        return;
    m_right[m_currentItem] = right;
    const int next = m_currentItem + 1;
    const auto bandOf = [this](Block block) { return band(block, rightCount(block)); };

    if (next == firstItem(Block::MediumEasy)) { // Easy complete
        const int b = bandOf(Block::Easy);
        if (b == 1)
            m_ended = true;
        else
            present(b == 3 ? firstItem(Block::Hard) : next);
    } else if (next == firstItem(Block::MediumHard)) { // MediumEasy complete
        if (m_branchFlag || bandOf(Block::MediumEasy) == 1) {
            m_ended = true;
        } else {
            m_branchFlag = true;
            present(next);
        }
    } else if (next == firstItem(Block::Hard)) { // MediumHard complete, reached by counting on
        if (m_branchFlag || bandOf(Block::MediumHard) == 1) {
            m_ended = true;
        } else {
            m_branchFlag = true;
            present(firstItem(Block::MediumEasy));
        }
    } else if (next == lastItem(Block::Hard) + 1) { // Hard complete
        // Hard is reached only from an Easy count of 10 or more. Seven right here end the test;
        // six lead back to MediumHard with the branch flag still clear, so MediumEasy can still
        // follow.
        if (bandOf(Block::Hard) == 1)
            m_ended = true;
        else
            present(firstItem(Block::MediumHard));
    } else {
        present(next);
    }
}

} // namespace kivo::assessment
