#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// True when 29 February of that year exists (Gregorian calendar).
bool IsLeapYear(int year);
bool IsLeapYear(const QDate &date);

namespace kivo {

// First and last year of the date-of-birth year lists: people are at least fifteen years old.
constexpr int firstBirthYear = 1930;
int lastBirthYear(const QDate &today);

// "dd/mm/yy" from a day and month (1-based) and a four-digit year.
QString dateOfBirthText(int day, int month, int year);

// The twelve month names in calendar order.
const QStringList &monthNames();

} // namespace kivo
