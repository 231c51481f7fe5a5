#pragma once

#include <QDate>
#include <QString>

// Age of a person at a date, as the Reports page shows it.
//
// `Age_In_Years_Months` counts completed months from the date of birth to the reference date
// (a month is complete on the same day of a later month, or on that month's last day when it is
// shorter), so the text never runs ahead of a birthday. It is written as years, " y ", months,
// " m", each number with a leading blank when it is 0 or more: " 24 y  9 m". A reference date
// before the birth gives negative parts: years rounded down, months keeping the sign ("-1 y -5 m"
// for five months before). Texts that cannot be read as dates give an empty result.
QString Age_In_Years_Months(const QString &birth_date, const QString &reference_date);

namespace kivo {

// "dd/mm/yy" (a two-digit year of 30 or more is 19yy, below 30 is 20yy), "dd/mm/yyyy" or ISO
// "yyyy-mm-dd"; an invalid QDate otherwise.
QDate readDateText(const QString &text);
// Completed months from birth to reference; negative when reference comes first.
int completedMonths(const QDate &birth, const QDate &reference);

} // namespace kivo
