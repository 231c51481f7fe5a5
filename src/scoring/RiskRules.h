#pragma once

#include "scoring/PersonScores.h"

#include <QString>

namespace kivo {

// Bands of a rating: red 7..9, amber 4..6 (shown orange), green 0..3 (a test not taken counts as green here).
enum class RatingBand { Green, Amber, Red };
RatingBand ratingBand(int rating);
QString ratingColourName(int rating);
// 0xffRRGGBB: green (0, 255, 0), orange (255, 128, 0), red (255, 0, 0).
unsigned int ratingColourRgb(int rating);

QString Rule_Category(int nonVerbalCategory, int verbalCategory);

QString Probability_Special_Rule_Alpha(int ratingSum);
QString Probability_Special_Rule_Bravo(int ratingSum);

// The checks of the normal rule (C = construction, R = recognition, M = memory rating).
bool Check_High_Prob(int c, int r, int m);
bool Check_Moderate_Prob(int c, int r, int m);
bool Check_Borderline_Prob(int c, int r, int m, int nonVerbalCategory);
bool Check_Low_IQ_Borderline(int c, int r, int m, int nonVerbalCategory);
bool Check_Low_Prob(int c, int r, int m);
QString Probability_Normal(int c, int r, int m, int nonVerbalCategory);

// One step down at most: High to Moderate, Moderate to Borderline, Borderline to Low.
QString Secondary_Rating_Check(const QString &probability, int c, int m);

// From the five results already in scores: RuleCategory, RatingSum, PartiallyTested, Probability and
// the three colour names. The results page keeps the computed probability for a partially tested person.
void RatingDescription(PersonScores &scores, const TestsDone &done);
// The same for the batch: a partially tested person's probability becomes "N/A".
void RatingDescription_Invisible(PersonScores &scores, const TestsDone &done);

// "a... High", "b. Moderate", "c. Borderline", "d... Low"; anything else "N/A".
QString batchRiskText(const QString &probability);

} // namespace kivo
