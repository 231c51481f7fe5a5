/*
 * Turns the typed digit span answers into a rating from 1 to 9: the points of the items are added
 * to one total, which is then placed in a fixed band.
 */
#include "scoring/MemoryRating.h"

#include <algorithm>

namespace kivo {

int ComputeScore(const QString &requested, const QString &chosen)
{
    const qsizetype m = std::min(requested.size(), chosen.size());
    int points = 0;
    for (qsizetype p = 0; p < m; ++p) {
        if (chosen.at(p) == requested.at(p))
            ++points;
    }
    return points;
}

int memoryTotal(const DigitSpanAnswers &requested, const DigitSpanAnswers &chosen)
{
    int total = 0;
    for (int n = 1; n <= DigitSpanItemCount; ++n) {
        // An empty answer scores nothing, even against an empty right answer.
        if (!chosen[n].isEmpty() && chosen[n] == requested[n] && chosen[n] != QLatin1String("not attempted"))
            ++total;
        // Partial credit comes on top of the point for an exact answer: for "5823", typing "5823"
        // gives 1 + 4 = 5, and typing "5283" gives 0 + 2 = 2.
        total += ComputeScore(requested[n], chosen[n]);
    }
    return total;
}

int ComputeMemoryRating(int total)
{
    // The limits are strict: 39 gives 1, 38 gives 2. A total of 0 still gives 9, so this never
    // returns the 0 that stands for a test not taken.
    if (total > 38)
        return 1;
    if (total > 34)
        return 2;
    if (total > 28)
        return 3;
    if (total > 26)
        return 4;
    if (total > 23)
        return 5;
    if (total > 20)
        return 6;
    if (total > 16)
        return 7;
    if (total > 9)
        return 8;
    return 9;
}

int Compute_Memory_DysRating(const DigitSpanAnswers &requested, const DigitSpanAnswers &chosen)
{
    return ComputeMemoryRating(memoryTotal(requested, chosen));
}

} // namespace kivo
