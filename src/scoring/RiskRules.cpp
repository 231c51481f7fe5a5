/*
 * Derives a person's rule category, probability and colours from the two categories and three
 * ratings. RatingDescription drives it: the category selects either a rule on the rating sum or
 * the normal rule on the single ratings, and Secondary_Rating_Check may then lower the outcome.
 * The rules are linked by exact text, so a category or probability string must be changed in step
 * wherever it is compared.
 */
#include "scoring/RiskRules.h"

namespace kivo {

namespace {
// The three bands meet without gap or overlap for whole numbers: 3 is green, 4 and 6 are amber, 7
// is red.
bool isRed(int x) { return x > 6; }
bool isAmber(int x) { return x > 3 && x < 7; }
bool isGreen(int x) { return x < 4; }

int redCount(int c, int r, int m) { return int(isRed(c)) + int(isRed(r)) + int(isRed(m)); }
int amberCount(int c, int r, int m) { return int(isAmber(c)) + int(isAmber(r)) + int(isAmber(m)); }

bool borderlineTest(int c, int r, int m)
{
    // A red memory rating counts only while neither word rating is red: (2, 2, 8) passes, (7, 2,
    // 8) does not.
    return isAmber(c) || isAmber(r) || (isRed(m) && c < 7 && r < 7);
}
} // namespace

RatingBand ratingBand(int rating)
{
    if (isRed(rating))
        return RatingBand::Red;
    if (isAmber(rating))
        return RatingBand::Amber;
    return RatingBand::Green;
}

QString ratingColourName(int rating)
{
    switch (ratingBand(rating)) {
    case RatingBand::Red:
        return QStringLiteral("red");
    case RatingBand::Amber:
        return QStringLiteral("orange");
    case RatingBand::Green:
        break;
    }
    return QStringLiteral("green");
}

unsigned int ratingColourRgb(int rating)
{
    switch (ratingBand(rating)) {
    case RatingBand::Red:
        return 0xffff0000u;
    case RatingBand::Amber:
        return 0xffff8000u;
    case RatingBand::Green:
        break;
    }
    return 0xff00ff00u;
}

QString Rule_Category(int nonVerbalCategory, int verbalCategory)
{
    const int nv = nonVerbalCategory;
    const int v = verbalCategory;
    // A category of 0, meaning not taken, ends here with an empty rule category, which later leads
    // to "Not determined".
    if (nv < 1 || nv > 5 || v < 1 || v > 5)
        return QString();
    if (v >= 3)
        return QStringLiteral("Normal");
    // From here the verbal category is 1 or 2. With 2 the non-verbal category no longer matters;
    // with 1 it decides: 1 gives "No_Cat", 2 and 3 "Special_B", 4 and 5 "Special_A".
    if (v == 2)
        return QStringLiteral("Special_A");
    // Verbal category 1.
    if (nv == 1)
        return QStringLiteral("No_Cat");
    if (nv <= 3)
        return QStringLiteral("Special_B");
    return QStringLiteral("Special_A");
}

QString Probability_Special_Rule_Alpha(int ratingSum)
{
    if (ratingSum < 19)
        return QStringLiteral("Low");
    if (ratingSum <= 20)
        return QStringLiteral("Borderline");
    if (ratingSum <= 22)
        return QStringLiteral("Moderate");
    return QStringLiteral("High");
}

QString Probability_Special_Rule_Bravo(int ratingSum)
{
    // Each limit lies one point above that of the Alpha rule: a sum of 23 is "High" there but
    // "Moderate" here.
    if (ratingSum < 20)
        return QStringLiteral("Low");
    if (ratingSum <= 21)
        return QStringLiteral("Borderline");
    if (ratingSum <= 23)
        return QStringLiteral("Moderate");
    return QStringLiteral("High");
}

bool Check_High_Prob(int c, int r, int m)
{
    const int reds = redCount(c, r, m);
    // One red needs an amber beside it: (8, 5, 2) passes, (8, 2, 2) does not.
    return reds >= 2 || (reds == 1 && amberCount(c, r, m) >= 1);
}

bool Check_Moderate_Prob(int c, int r, int m)
{
    // The first part holds when exactly one of the two word ratings is red; a red memory rating
    // alone does not satisfy it.
    return (isRed(c) != isRed(r)) || amberCount(c, r, m) >= 2;
}

bool Check_Borderline_Prob(int c, int r, int m, int nonVerbalCategory)
{
    return nonVerbalCategory >= 3 && borderlineTest(c, r, m);
}

bool Check_Low_IQ_Borderline(int c, int r, int m, int nonVerbalCategory)
{
    // The same test as Check_Borderline_Prob for the other non-verbal categories, so the two are
    // never true together. Here a hit leads to "Low".
    return nonVerbalCategory < 3 && borderlineTest(c, r, m);
}

bool Check_Low_Prob(int c, int r, int m)
{
    return (isGreen(c) && isGreen(r) && isGreen(m)) || (isAmber(m) && isGreen(c) && isGreen(r));
}

QString Probability_Normal(int c, int r, int m, int nonVerbalCategory)
{
    // High returns at once, so the later assignments cannot replace it.
    if (Check_High_Prob(c, r, m))
        return QStringLiteral("High");
    const bool moderate = Check_Moderate_Prob(c, r, m);
    const bool borderline = Check_Borderline_Prob(c, r, m, nonVerbalCategory);
    bool low;
    if (borderline)
        low = Check_Low_Prob(c, r, m);
    else
        low = Check_Low_IQ_Borderline(c, r, m, nonVerbalCategory) || Check_Low_Prob(c, r, m);
    // Later results replace earlier ones: Low before Borderline before Moderate.
    QString probability = QStringLiteral("Not determined");
    // Several results can hold together. Ratings (5, 5, 2) are moderate by their two ambers, yet
    // end as "Borderline" with non-verbal category 4 and as "Low" with category 2. Ratings (7, 2,
    // 2) stay "Moderate", since neither later check applies.
    if (moderate)
        probability = QStringLiteral("Moderate");
    if (borderline)
        probability = QStringLiteral("Borderline");
    if (low)
        probability = QStringLiteral("Low");
    return probability;
}

QString Secondary_Rating_Check(const QString &probability, int c, int m)
{
    // Each branch returns, so the steps do not chain: "High" with a memory rating of 2 becomes
    // "Moderate" and is not lowered again to "Borderline".
    if (probability == QLatin1String("High"))
        return (c > 6 && m > 6) ? probability : QStringLiteral("Moderate");
    if (probability == QLatin1String("Moderate"))
        return m <= 4 ? QStringLiteral("Borderline") : probability;
    if (probability == QLatin1String("Borderline"))
        return m <= 4 ? QStringLiteral("Low") : probability;
    return probability;
}

void RatingDescription(PersonScores &s, const TestsDone &done)
{
    s.RuleCategory = Rule_Category(s.NonVerbalCategory, s.VerbalCategory);
    // A test not taken adds 0, which pulls the sum towards "Low" in the two special rules.
    s.RatingSum = s.ConstructionRating + s.MemoryRating + s.RecognitionRating;
    s.PartiallyTested = !done.allDone();
    const int c = s.ConstructionRating;
    const int r = s.RecognitionRating;
    const int m = s.MemoryRating;
    if (s.RuleCategory == QLatin1String("Special_A"))
        s.Probability = Probability_Special_Rule_Alpha(s.RatingSum);
    else if (s.RuleCategory == QLatin1String("Special_B"))
        s.Probability = Probability_Special_Rule_Bravo(s.RatingSum);
    else if (s.RuleCategory == QLatin1String("Normal"))
        s.Probability = Probability_Normal(c, r, m, s.NonVerbalCategory);
    else
        s.Probability = QStringLiteral("Not determined");
    // Runs after all rules, the special ones included. "Not determined" passes through unchanged.
    s.Probability = Secondary_Rating_Check(s.Probability, c, m);
    s.RecognitionColour = ratingColourName(r);
    s.ConstructionColour = ratingColourName(c);
    s.MemoryColour = ratingColourName(m);
}

void RatingDescription_Invisible(PersonScores &scores, const TestsDone &done)
{
    RatingDescription(scores, done);
    // Must come after RatingDescription, which sets both the flag and the probability; the other
    // fields keep their computed values.
    if (scores.PartiallyTested)
        scores.Probability = QStringLiteral("N/A");
}

QString batchRiskText(const QString &probability)
{
    // The leading letters make an ascending text sort run from High to Low. "Not determined" also
    // falls through to "N/A".
    if (probability == QLatin1String("High"))
        return QStringLiteral("a... High");
    if (probability == QLatin1String("Moderate"))
        return QStringLiteral("b. Moderate");
    if (probability == QLatin1String("Borderline"))
        return QStringLiteral("c. Borderline");
    if (probability == QLatin1String("Low"))
        return QStringLiteral("d... Low");
    return QStringLiteral("N/A");
}

} // namespace kivo
