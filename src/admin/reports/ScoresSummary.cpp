/*
 * Turns stored values into what the summary grid shows: date texts, a 0 or 1 for completion, a row
 * order, and a text with a back colour for a cell. The functions keep nothing between calls and
 * reach neither database nor widget. The screen uses the date and completion rules while it loads
 * people, the ordering once the scores exist, and the cell looks while it writes rows.
 */
#include "admin/reports/ScoresSummary.h"

#include "admin/core/AgeText.h"

#include <algorithm>
#include <numeric>

namespace kivo::summary {

namespace {
const QColor notTaken(225, 225, 225);
const QColor green(0, 192, 0);
const QColor orange(255, 128, 0);
const QColor red(255, 0, 0);
} // namespace

QString dateText(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QDate date = readDateText(text);
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yy")) : text;
}

QString Find_Test_Done_Date(const QStringList &dates)
{
    QString result = QStringLiteral("0000/00/00");
    // Position decides: with only the first and third entries filled, the third is returned even
    // if that test was taken earlier.
    for (const QString &date : dates) {
        if (!date.isEmpty())
            result = date;
    }
    return result;
}

int StudentCompletedTests(const TestsDone &done)
{
    // The sum relies on flags that are 0 or 1; four set flags add up to 4 and give 0.
    return done.Reasoning + done.VerbalIQ + done.Reading + done.Spelling + done.Memory == 5 ? 1 : 0;
}

QList<int> Do_Pupil_Risk_Ordering(const QList<BatchScoreColumn> &scores)
{
    QList<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // Indexes are sorted, not the scores themselves, and stability keeps ties in list order:
    // figures 5, 20, 5 give 1, 0, 2.
    std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) {
        return scores.at(a).riskFigure() > scores.at(b).riskFigure();
    });
    return order;
}

CellLook ratingCell(int rating)
{
    if (rating == 0)
        return {QStringLiteral(" "), notTaken};
    const QString text = QString::number(rating);
    if (rating >= 1 && rating <= 3)
        return {text, green};
    if (rating >= 4 && rating <= 6)
        return {text, orange};
    if (rating >= 7 && rating <= 9)
        return {text, red};
    // Reached only by a rating below 0 or above 9.
    return {text, QColor(0, 0, 0)};
}

CellLook categoryCell(int category, QChar kind)
{
    if (category == 0)
        return {QStringLiteral(" "), notTaken};
    const QString text = QString::number(category);
    if (kind == QLatin1Char('N'))
        return {text, QColor(0, 128, 255)};
    if (kind == QLatin1Char('V'))
        return {text, QColor(0, 255, 0)};
    return {text, QColor()};
}

CellLook riskCell(const QString &riskText)
{
    // Plain and prefixed wordings share a colour; matching is exact, including case.
    static const QStringList high{QStringLiteral("High"), QStringLiteral("a... High")};
    static const QStringList middle{QStringLiteral("Moderate"), QStringLiteral("b. Moderate"),
                                    QStringLiteral("Borderline"), QStringLiteral("c. Borderline")};
    static const QStringList low{QStringLiteral("Low"), QStringLiteral("d... Low")};
    if (high.contains(riskText))
        return {riskText, red};
    if (middle.contains(riskText))
        return {riskText, orange};
    if (low.contains(riskText))
        return {riskText, green};
    if (riskText == QStringLiteral("N/A"))
        return {riskText, QColor(255, 255, 255)};
    return {riskText, QColor()};
}

} // namespace kivo::summary
