#pragma once

#include <QList>
#include <QString>

#include <array>

namespace kivo {

// Verbal (link word) items run 1..102; items 1 and 2 are practice items and are not scored.
constexpr int VerbalItemCount = 102;
constexpr int VerbalFirstScoredItem = 3;

// `Requested1`..`Requested102` or `Chosen1`..`Chosen102`, indexed by item number (index 0 unused).
using VerbalAnswers = std::array<QString, VerbalItemCount + 1>;

// One row of `Age16_Norms`, in table order. A `Score` that is not a number matches no total.
struct VerbalNormRow
{
    double Score = 0.0;
    bool scoreIsNumber = false;
    int Centile = 0;
    int SS = 0;
};
using VerbalNorms = QList<VerbalNormRow>;

struct VerbalScore
{
    std::array<int, VerbalItemCount + 1> mark{}; // items 3..102: 1 right, 0 wrong, -1 not presented
    int right = 0;
    int credited = 0;
    int last = 0; // last presented item, 0 when none
    int VerbalTotal = 0;
    int VerbalCentile = 0;
    int VerbalSS = 0;
    int VerbalLevel = 0; // 1 (low) .. 5 (high)
};

// 1 right, 0 wrong, -1 not presented. Exact comparison; a blank cell reads as "---" (not presented).
int Mark_VerbalIQ_Item(const QString &linkWord, const QString &chosenWord);

int verbalLevelForTotal(int total);

// Total = right + credited; the first norms row whose Score equals the total gives centile and standard
// score, the last row when none does, 0 and 0 when the table is empty.
void Lookup_VerbalIQ_Norms(int right, int credited, const VerbalNorms &norms, VerbalScore &result);

VerbalScore Score_VerbalIQ(const VerbalAnswers &requested, const VerbalAnswers &chosen, const VerbalNorms &norms);

} // namespace kivo
