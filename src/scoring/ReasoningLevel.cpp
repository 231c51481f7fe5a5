/*
 * Turns the stored marks of the reasoning items into a level from 1 to 5. The marks become numeric
 * scores first, and the count of passes then picks which three items have their P-values averaged.
 * The mean decides the level, a lower mean giving a higher one, and the level decides the test
 * mode.
 */
#include "scoring/ReasoningLevel.h"

#include <cmath>

namespace kivo {

ReasoningItemScores markReasoningItems(const ReasoningMarks &itemMark)
{
    ReasoningItemScores score{};
    // Declared outside the loop so that an unknown mark repeats the last one: "P", "", "F" gives
    // 1, 1, 0.
    int v = 0;
    for (int n = ReasoningFirstMainItem; n <= ReasoningLastItem; ++n) {
        const QString &mark = itemMark[n];
        if (mark == QLatin1String("---"))
            v = -1;
        else if (mark == QLatin1String("F"))
            v = 0;
        else if (mark == QLatin1String("P"))
            v = 1;
        score[n] = v;
    }
    return score;
}

double Mean_PValue_Last_Three_Passed(const ReasoningItemScores &itemScore, const ReasoningPValues &itemPValue, int last)
{
    double sum = 0.0;
    int found = 0;
    for (int n = last; n >= ReasoningFirstMainItem && found < 3; --n) {
        // Items not given hold -1, so they count neither as passed here nor as failed below.
        if (itemScore[n] == 1) {
            sum += itemPValue[n];
            ++found;
        }
    }
    return sum / 3.0;
}

double Mean_PValue_First_Three_Failed(const ReasoningItemScores &itemScore, const ReasoningPValues &itemPValue,
                                      int last)
{
    // Always divided by 3: missing failures count as 0, which raises the level.
    double sum = 0.0;
    int found = 0;
    for (int n = ReasoningFirstMainItem; n <= last && found < 3; ++n) {
        if (itemScore[n] == 0) {
            sum += itemPValue[n];
            ++found;
        }
    }
    return sum / 3.0;
}

int reasoningLevelForMean(double mean)
{
    // Without the rounding, a mean of 0.3199999999 would give level 5; rounded to 0.32 it gives
    // level 4.
    const double m = std::round(mean * 1e6) / 1e6;
    if (m < 0.32)
        return 5;
    if (m < 0.45)
        return 4;
    if (m < 0.74)
        return 3;
    if (m < 0.92)
        return 2;
    return 1;
}

QString testModeForLevel(int level)
{
    return level == 5 ? QStringLiteral("FAST") : QStringLiteral("NORMAL");
}

ReasoningScore Score_Reasoning(const ReasoningMarks &itemMark, const ReasoningPValues &itemPValue)
{
    ReasoningScore result;
    result.ItemScore = markReasoningItems(itemMark);
    for (int n = ReasoningFirstMainItem; n <= ReasoningLastItem; ++n) {
        if (result.ItemScore[n] == 1)
            ++result.passed;
    }
    // With five or more passes the search for the last three passed finds three, so its fixed
    // division by 3 is a true mean.
    result.mean = result.passed < 5 ? Mean_PValue_First_Three_Failed(result.ItemScore, itemPValue)
                                    : Mean_PValue_Last_Three_Passed(result.ItemScore, itemPValue);
    result.ReasoningLevel = reasoningLevelForMean(result.mean);
    result.TestMode = testModeForLevel(result.ReasoningLevel);
    return result;
}

} // namespace kivo
