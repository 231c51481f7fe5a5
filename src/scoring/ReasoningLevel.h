#pragma once

#include <QString>

#include <array>

namespace kivo {

// Matrix (non-verbal reasoning) items run 0..56: 0 is the practice item, 1..5 the probes, 6..56 the main test.
constexpr int ReasoningItemCount = 57;
constexpr int ReasoningFirstMainItem = 6;
constexpr int ReasoningLastItem = 56;

// ItemMark of each item as stored in `Reasoning`: "P", "F" or "---"; indexed by item number.
using ReasoningMarks = std::array<QString, ReasoningItemCount>;
// `P_Value` of each item, indexed by item number (row n + 1 of `Reasoning_Items` is item n).
using ReasoningPValues = std::array<double, ReasoningItemCount>;
// ItemScore of each item: 1 passed, 0 failed, -1 not given.
using ReasoningItemScores = std::array<int, ReasoningItemCount>;

struct ReasoningScore
{
    ReasoningItemScores ItemScore{};
    int passed = 0;
    double mean = 0.0;
    int ReasoningLevel = 0; // 1 (low) .. 5 (high)
    QString TestMode;       // "FAST" or "NORMAL"
};

// Marks items 6..56: "P" 1, "F" 0, "---" -1; anything else repeats the mark of the item before (0 before item 6).
ReasoningItemScores markReasoningItems(const ReasoningMarks &itemMark);

double Mean_PValue_Last_Three_Passed(const ReasoningItemScores &itemScore, const ReasoningPValues &itemPValue,
                                     int last = ReasoningLastItem);
double Mean_PValue_First_Three_Failed(const ReasoningItemScores &itemScore, const ReasoningPValues &itemPValue,
                                      int last = ReasoningLastItem);

// Level 1..5 for a mean P-value; the mean is rounded to 6 decimals first so that binary fractions on a
// cut-point fall in the band that begins there.
int reasoningLevelForMean(double mean);
QString testModeForLevel(int level);

// The whole rule: marks, the averaging rule chosen by the number passed, level and test mode.
ReasoningScore Score_Reasoning(const ReasoningMarks &itemMark, const ReasoningPValues &itemPValue);

} // namespace kivo
