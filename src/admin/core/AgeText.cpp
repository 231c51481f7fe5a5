/*
 * Turns two date texts into an age text by way of a count of completed months. Both texts are read
 * into dates, the months between them are counted, and the count is split into years and months.
 */
#include "admin/core/AgeText.h"

#include "common/DbUi.h"

#include <QRegularExpression>

namespace kivo {

QDate readDateText(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    // There is no end anchor, so a time after the date is ignored.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    if (const auto m = dayFirst.match(t); m.hasMatch()) {
        int year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year >= 30 ? 1900 : 2000;
        // A day that the calendar lacks, as in 31/02/2020, gives an invalid QDate.
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    if (const auto m = iso.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

int completedMonths(const QDate &birth, const QDate &reference)
{
    // With the dates swapped this test fails, so the recursion ends after one step.
    if (reference < birth)
        return -completedMonths(reference, birth);
    // Counts calendar months first; the last one is taken off again if it is not complete. From 31
    // January to 28 February 2023 the count is 1 and addMonths(1) gives 28 February, so 1 stays;
    // to 27 February it drops to 0.
    int months = (reference.year() - birth.year()) * 12 + reference.month() - birth.month();
    // addMonths keeps the day or takes the month's last day when it is shorter.
    if (birth.addMonths(months) > reference)
        --months;
    return months;
}

} // namespace kivo

QString Age_In_Years_Months(const QString &birth_date, const QString &reference_date)
{
    const QDate birth = kivo::readDateText(birth_date);
    const QDate reference = kivo::readDateText(reference_date);
    if (!birth.isValid() || !reference.isValid())
        return {};
    const int m = kivo::completedMonths(birth, reference);
    // Integer division cuts towards zero, so 11 is added first for a negative m: -5 gives -(16 /
    // 12) = -1, and -12 gives -(23 / 12) = -1.
    const int years = m >= 0 ? m / 12 : -((-m + 11) / 12); // rounded down
    const int months = m % 12;                              // keeps the sign of m
    return kivo::errorNumberText(years) + QStringLiteral(" y ") + kivo::errorNumberText(months)
        + QStringLiteral(" m");
}
