/*
 * Turns one person's scores into a few lines of plain-English interpretation. The construction,
 * recognition and memory ratings are sorted into red, amber and green bands, while the
 * probability, rule category and non-verbal category select an outcome code from 0 to 17.
 * SummaryPanel joins the two: the code decides how the band lines are laid out in numbered slots
 * and which caution goes with them. Compose_Notes then flattens the slots into one string.
 */
#include "scoring/Interpretation.h"

#include <QStringList>

namespace kivo {

namespace {

// Joined on without a separator, so each text put before it has to end in a space.
const QString ConsultManual = QStringLiteral(
    "For assistance in interpreting and acting on these findings please consult the Administrator's Manual.");

// Returns the matching tests as letters in the fixed order C, R, M, which is also the order they
// are named in. A rating of 0 is dropped before inSet is asked; otherwise the green test, x < 4,
// would accept it.
template<typename Pred>
QString lettersWhere(const PersonScores &s, Pred inSet)
{
    QString set;
    if (s.ConstructionRating > 0 && inSet(s.ConstructionRating))
        set += QLatin1Char('C');
    if (s.RecognitionRating > 0 && inSet(s.RecognitionRating))
        set += QLatin1Char('R');
    if (s.MemoryRating > 0 && inSet(s.MemoryRating))
        set += QLatin1Char('M');
    return set;
}

// "the Word Construction and Working Memory tests" without the leading "the " and the full stop.
QString testNames(const QString &letters)
{
    QStringList names;
    for (const QChar letter : letters) {
        if (letter == QLatin1Char('C'))
            names << QStringLiteral("Word Construction");
        else if (letter == QLatin1Char('R'))
            names << QStringLiteral("Word Recognition");
        else if (letter == QLatin1Char('M'))
            names << QStringLiteral("Working Memory");
    }
    QString joined;
    // Three names need the comma form; for two, join alone supplies the "and". An empty set would
    // come out as " tests", so the Composer methods check for that first.
    if (names.size() == 3)
        joined = names[0] + QStringLiteral(", ") + names[1] + QStringLiteral(" and ") + names[2];
    else
        joined = names.join(QStringLiteral(" and "));
    return joined + (names.size() == 1 ? QStringLiteral(" test") : QStringLiteral(" tests"));
}

// Gathers the lines of one panel; it only refers to the scores, so they must outlive it.
struct Composer
{
    const PersonScores &scores;
    InterpretationLines lines;

    void put(int slot, const QString &text)
    {
        // A slot out of range is dropped silently, and a second put to the same slot replaces the
        // first.
        if (slot >= 0 && slot < int(lines.size()))
            lines[slot] = text;
    }
    void dealWithReds(const QString &set, int slot)
    {
        if (!set.isEmpty())
            put(slot, QStringLiteral("Major difficulties shown in the ") + testNames(set) + QLatin1Char('.'));
    }
    void dealWithAmbers(const QString &set, int slot)
    {
        if (!set.isEmpty())
            put(slot, QStringLiteral("Some weaknesses shown in the ") + testNames(set) + QLatin1Char('.'));
    }
    void dealWithAmbersLowProbOnly(const QString &set, int slot)
    {
        if (!set.isEmpty())
            put(slot, QStringLiteral("Some weaknesses shown in the ") + testNames(set)
                          + QStringLiteral(", but these are insufficient to give a strong indication of dyslexia. ")
                          + ConsultManual);
    }
    void dealWithGreens(const QString &set, int slot)
    {
        if (!set.isEmpty())
            put(slot, QStringLiteral("No difficulties shown in the ") + testNames(set) + QLatin1Char('.'));
    }
    void caution(int slot, int outcome) { put(slot, CautionText(outcome, scores)); }
};

int linesUsedUp(const QString &reds, const QString &ambers)
{
    return int(!reds.isEmpty()) + int(!ambers.isEmpty());
}

} // namespace

// The three bands must meet without gap or overlap: 1 to 3 is green, 4 to 6 amber, 7 and up red.
// Ratings of C 7, R 5 and M 2 give "C" here, "R" as amber and "M" as green.
QString FindRedScores(const PersonScores &s)
{
    return lettersWhere(s, [](int x) { return x > 6; });
}

QString FindAmberScores(const PersonScores &s)
{
    return lettersWhere(s, [](int x) { return x > 3 && x < 7; });
}

QString FindGreenScores(const PersonScores &s)
{
    return lettersWhere(s, [](int x) { return x < 4; });
}

int outcomeCode(const PersonScores &s)
{
    static const QStringList probabilities = {QStringLiteral("High"), QStringLiteral("Moderate"),
                                              QStringLiteral("Borderline"), QStringLiteral("Low")};
    // The position, 0 to 3, serves as table column and as offset for the special categories. Any
    // other text gives -1 and ends at 17, whatever the rule category.
    const int p = probabilities.indexOf(s.Probability);
    if (s.RuleCategory == QLatin1String("Normal") && p >= 0) {
        // Columns run High, Moderate, Borderline, Low. Non-verbal 4 with Borderline is row 1,
        // column 2: outcome 7. The 0 in the last row means that no outcome applies.
        static const int byLevel[4][4] = {
            {1, 1, 6, 9}, // non-verbal 5
            {2, 2, 7, 9}, // 4
            {3, 3, 8, 9}, // 3
            {4, 5, 0, 10}, // 1 or 2
        };
        const int nv = s.NonVerbalCategory;
        const int row = nv >= 5 ? 0 : nv == 4 ? 1 : nv == 3 ? 2 : 3;
        return byLevel[row][p];
    }
    // High and Moderate share a code: the four probabilities give 11, 11, 12, 13 here and 14, 14,
    // 15, 16 for Special_B.
    if (s.RuleCategory == QLatin1String("Special_A") && p >= 0)
        return p < 2 ? 11 : 12 + (p - 2);
    if (s.RuleCategory == QLatin1String("Special_B") && p >= 0)
        return p < 2 ? 14 : 15 + (p - 2);
    return 17;
}

QString PartiallyTestedText(int nonVerbalCategory)
{
    static const char *const words[] = {"low", "below average", "average", "above average", "high"};
    const QString rest = QStringLiteral(
        "For KIVO Vavu to generate an automatic interpretation of these results it is necessary to complete all "
        "the tests. For further information consult the Administrator's Manual.");
    // Without a non-verbal result there is no ability to estimate: only the second part is said.
    if (nonVerbalCategory < 1 || nonVerbalCategory > 5)
        return rest;
    // Category 1 reads words[0], "low", and 5 reads words[4], "high"; the check above keeps the
    // index inside the array.
    return QStringLiteral("General ability is estimated to be ") + QLatin1String(words[nonVerbalCategory - 1])
           + QStringLiteral(". ") + rest;
}

QString CautionText(int outcome, const PersonScores &s)
{
    // Tested before the switch, so a partly tested person gets this text whatever the outcome
    // code.
    if (s.PartiallyTested)
        return PartiallyTestedText(s.NonVerbalCategory);
    switch (outcome) {
    case 1:
    case 2:
    case 3:
    case 5:
        return QStringLiteral("This is unexpected in view of overall general ability (see scores for verbal and "
                              "nonverbal reasoning) and thus appropriate action is indicated. ")
               + ConsultManual;
    case 4:
        // outcomeCode gives 4 only for a non-verbal category of 2 or less, so the verbal one tips
        // the balance: 2 + 3 = 5 takes this text, 2 + 4 = 6 the next.
        if (s.NonVerbalCategory + s.VerbalCategory < 6)
            return QStringLiteral("Even though overall general ability is below the average range (see scores for "
                                  "verbal and nonverbal reasoning), the test results suggest that dyslexic "
                                  "difficulties are a factor in this case, and thus appropriate action is "
                                  "indicated. ")
                   + ConsultManual;
        return QStringLiteral("These results are unexpected in view of overall general ability (see scores for "
                              "verbal and nonverbal reasoning) and thus appropriate action is indicated. ")
               + ConsultManual;
    case 6:
    case 7:
    case 8:
        return QStringLiteral("Although the KIVO Vavu results overall are borderline, the test results suggest some "
                              "problems that are unexpected in view of overall general ability (see scores for "
                              "verbal and nonverbal reasoning). This could be due to dyslexia and so appropriate "
                              "action is indicated. ")
               + ConsultManual;
    case 10:
        return QStringLiteral("These results are insufficient to give a strong indication of dyslexia, especially in "
                              "view of overall general ability being below the average range (see scores for verbal "
                              "and nonverbal reasoning). ")
               + ConsultManual;
    case 11:
        return QStringLiteral("These results are unexpected even though overall general ability is below the average "
                              "range. Dyslexia is therefore suspected, but results should be treated with caution. ")
               + ConsultManual;
    case 12:
        return QStringLiteral("This person has cognitive problems that could indicate dyslexia and thus further "
                              "investigation is recommended. However, verbal ability is below the average range so "
                              "these findings should be treated with caution. ")
               + ConsultManual;
    case 13:
        return QStringLiteral("Cognitive difficulties revealed by KIVO Vavu are more likely to be due to overall "
                              "general ability being below average rather than to dyslexia. ")
               + ConsultManual;
    case 14:
        return QStringLiteral("This person has cognitive problems that probably indicate dyslexia. However, overall "
                              "general ability is well below the average range so these results should be treated "
                              "with caution. ")
               + ConsultManual;
    case 15:
        return QStringLiteral("This person has cognitive problems that may indicate dyslexia and thus further "
                              "investigation is recommended. However, overall general ability is well below the "
                              "average range so these results should be treated with caution. ")
               + ConsultManual;
    case 16:
        return QStringLiteral("Cognitive difficulties revealed by KIVO Vavu are more likely to be due to overall "
                              "general ability being well below average rather than dyslexia. ")
               + ConsultManual;
    case 17:
        return QStringLiteral("This person's verbal and nonverbal reasoning skills are too low to be screened for "
                              "dyslexia using KIVO Vavu. If necessary, it is recommended that they should be referred "
                              "to an educational psychologist for assessment.");
    // Outcomes 0 and 9 have no caution and yield an empty string.
    default:
        break;
    }
    return QString();
}

InterpretationLines SummaryPanel(const PersonScores &scores)
{
    Composer out{scores, {}};
    const QString reds = FindRedScores(scores);
    const QString ambers = FindAmberScores(scores);
    const QString greens = FindGreenScores(scores);
    const int n = linesUsedUp(reds, ambers);
    const int outcome = outcomeCode(scores);

    // Here the greens lead, and the amber sentence carries the advice to consult the manual
    // itself, so no separate caution is put.
    if (outcome == 9) {
        out.dealWithGreens(greens, 0);
        out.dealWithAmbersLowProbOnly(ambers, 1);
        return out.lines;
    }

    out.dealWithReds(reds, 0);
    // Ambers move up to slot 0 when there are no reds, so the red and amber lines fill the first n
    // slots and slot n is the next free one.
    out.dealWithAmbers(ambers, reds.isEmpty() ? 0 : 1);

    if (outcome == 0) {
        // No outcome applies: the plain lines of each band, with no caution.
        out.dealWithGreens(greens, n);
    } else if (outcome == 10) {
        if (n == 1) {
            out.caution(1, 10);
            out.dealWithGreens(greens, 2);
        } else {
            out.dealWithGreens(greens, 0);
        }
    } else if (outcome <= 8) {
        // With C 7, R 5 and M 2, n is 2: reds take slot 0, ambers 1, the caution 2 and greens 3.
        // InterpretationLines needs at least those four slots, or put would drop the greens.
        if (n == 1 || n == 2)
            out.caution(n, outcome);
        out.dealWithGreens(greens, n + 1);
    } else {
        if (n == 1 || n == 2) {
            out.caution(n, outcome);
            out.dealWithGreens(greens, n + 1);
        } else {
            out.dealWithGreens(greens, 0);
            // An unlisted probability also leads to 17, so this caution is put even without a red
            // or amber line; for a partly tested person it becomes the request to complete all the
            // tests.
            if (outcome == 17)
                out.caution(1, 17);
        }
    }
    return out.lines;
}

QString Compose_Notes(const InterpretationLines &lines)
{
    QString notes;
    for (const QString &line : lines) {
        // Slots the layout left empty add no blank line; each kept line ends in a carriage return,
        // the last included.
        if (!line.isEmpty())
            notes += line + QLatin1Char('\r');
    }
    return notes;
}

} // namespace kivo
