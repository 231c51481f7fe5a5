#pragma once

#include <QVariant>

#include <array>

namespace kivo {

// Both word tests store 48 marks, `R1`..`R48`, in four blocks of twelve from easy to hard.
constexpr int WordTestItemCount = 48;

// Stored marks as read, text or number, indexed 1..48 (index 0 unused).
using WordTestMarks = std::array<QVariant, WordTestItemCount + 1>;

enum WordTestBlock { Easy = 0, MediumEasy = 1, MediumHard = 2, Hard = 3 };
// Items marked right in each block, in the order Easy, MediumEasy, MediumHard, Hard.
using WordTestBlockCounts = std::array<int, 4>;

// A mark is right only when it equals the number 1; the text "1" converts and counts.
bool isRightWordMark(const QVariant &mark);

WordTestBlockCounts countWordTestBlocks(const WordTestMarks &marks);

// The block walk of the test's own branching: rating 1 (best) .. 9 (worst). Counts of blocks the walk
// does not reach are ignored.
int wordTestRating(const WordTestBlockCounts &counts);

// The rating of one test's stored marks (`Compute_Dyslexia_Rating` on a loaded row).
int Compute_Dyslexia_Rating(const WordTestMarks &marks);

} // namespace kivo
