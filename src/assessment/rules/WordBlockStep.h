#pragma once
// The blocks of the two word tests and the step between them. Each test gives four blocks of twelve items (Easy,
// MediumEasy, MediumHard, Hard); at the end of a block its count of right answers becomes a band, and the band ends
// the test or chooses the next block. Word recognition numbers its items from 5, word construction from 3.
// The screens present currentItem(), report each answer or time-out through itemDone(), and save once ended().

#include <QVector>

namespace kivo::assessment {

class WordBlockStep
{
public:
    enum class Block { Easy, MediumEasy, MediumHard, Hard };

    static constexpr int WordRecognitionFirstItem = 5;
    static constexpr int WordConstructionFirstItem = 3;
    static constexpr int BlockLength = 12;

    explicit WordBlockStep(int firstItem);

    // A fresh run: the first Easy item is current, the branch flag cleared, nothing answered.
    void start();

    // The item on screen was answered (right or not) or timed out (never right): moves on or ends the test.
    void itemDone(bool right);

    int currentItem() const { return m_currentItem; }
    bool ended() const { return m_ended; }
    bool BlockBranchFlag() const { return m_branchFlag; }

    int firstItem(Block block) const { return m_firstItem + static_cast<int>(block) * BlockLength; }
    int lastItem(Block block) const { return firstItem(block) + BlockLength - 1; }
    int rightCount(Block block) const;

    // Bands of a block's count. Band 1 can end the test in every block; for Easy and MediumEasy it is the low count,
    // for MediumHard and Hard the high one.
    static int band(Block block, int right);

private:
    void present(int item) { m_currentItem = item; }

    int m_firstItem;
    QVector<bool> m_right; // index = item number
    int m_currentItem = 0;
    bool m_branchFlag = false;
    bool m_ended = false;
};

} // namespace kivo::assessment
