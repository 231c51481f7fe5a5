/*
 * Turns one person's requested and chosen words into a verbal total, centile, standard score and
 * level. Marking runs first because it finds the highest presented item, which then limits the
 * gaps that are credited. The total is looked up in the norms, while the level comes from fixed
 * bands and needs no norms row.
 */
#include "scoring/VerbalScoring.h"

namespace kivo {

namespace {
const QString NotShown = QStringLiteral("---");

const QString &shownText(const QString &cell)
{
    return cell.isEmpty() ? NotShown : cell;
}
} // namespace

// Two blank cells match as "---" and give -1, while a requested word with a blank choice differs
// and gives 0, so it counts as presented and wrong.
int Mark_VerbalIQ_Item(const QString &linkWord, const QString &chosenWord)
{
    const QString &link = shownText(linkWord);
    const QString &chosen = shownText(chosenWord);
    if (chosen != link)
        return 0;
    return chosen == NotShown ? -1 : 1;
}

int verbalLevelForTotal(int total)
{
    if (total <= 36)
        return 1;
    if (total <= 50)
        return 2;
    if (total <= 76)
        return 3;
    if (total <= 85)
        return 4;
    return 5;
}

void Lookup_VerbalIQ_Norms(int right, int credited, const VerbalNorms &norms, VerbalScore &result)
{
    const int total = right + credited;
    int centile = 0;
    int ss = 0;
    for (const VerbalNormRow &row : norms) {
        // Taken over before the comparison, so the last row's values stand when no row matches.
        centile = row.Centile;
        ss = row.SS;
        if (row.scoreIsNumber && row.Score == total)
            break;
    }
    result.VerbalTotal = total;
    result.VerbalCentile = centile;
    result.VerbalSS = ss;
    result.VerbalLevel = verbalLevelForTotal(total);
}

VerbalScore Score_VerbalIQ(const VerbalAnswers &requested, const VerbalAnswers &chosen, const VerbalNorms &norms)
{
    // Items 3 and 4 right, 5 not presented and 6 wrong give last 6, right 2 and credited 1, so the
    // total is 3.
    VerbalScore result;
    for (int n = VerbalFirstScoredItem; n <= VerbalItemCount; ++n) {
        const int mark = Mark_VerbalIQ_Item(requested[n], chosen[n]);
        result.mark[n] = mark;
        if (mark != -1)
            result.last = n;
        if (mark == 1)
            ++result.right;
    }
    // Items jumped over below the highest item presented are credited as right.
    for (int n = VerbalFirstScoredItem; n <= result.last; ++n) {
        if (result.mark[n] == -1)
            ++result.credited;
    }
    Lookup_VerbalIQ_Norms(result.right, result.credited, norms, result);
    return result;
}

} // namespace kivo
