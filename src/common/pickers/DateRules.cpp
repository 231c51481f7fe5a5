/*
 * Date arithmetic and texts behind the date-of-birth lists, free of any widget.
 */
#include "common/pickers/DateRules.h"

bool IsLeapYear(int year)
{
    return QDate::isLeapYear(year);
}

bool IsLeapYear(const QDate &date)
{
    return QDate::isLeapYear(date.year());
}

namespace kivo {

int lastBirthYear(const QDate &today)
{
    // Counts by calendar year alone: in 2024 the last year is 2009, whatever the day.
    return today.year() - 15;
}

QString dateOfBirthText(int day, int month, int year)
{
    const QString yearText = QString::number(year);
    // Day and month are padded to two digits: 5, 3, 2005 gives "05/03/05".
    return QStringLiteral("%1/%2/%3")
        .arg(day, 2, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(yearText.right(2));
}

const QStringList &monthNames()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

} // namespace kivo
