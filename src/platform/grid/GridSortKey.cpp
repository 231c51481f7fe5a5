/*
 * Turns a cell's text into a key that sorts by meaning and compares two such keys. fromText()
 * trims the text, then tries a number, then a date, and falls back to case-folded text.
 * compareGridSortKeys() looks at the kind first and at the value only between keys of one kind.
 */
#include "platform/grid/GridSortKey.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace kivo {

namespace {

// Two-digit years: 30 and above are 19yy, below 30 are 20yy, as the stored dates of birth.
int fullYear(const QString &digits)
{
    const int y = digits.toInt();
    if (digits.size() == 4)
        return y;
    return y >= 30 ? 1900 + y : 2000 + y;
}

// Leaves key untouched when it returns false, so a text key keeps value 0.
bool dateKey(const QString &t, double *key)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    static const QRegularExpression yearFirst(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    int y = 0, m = 0, d = 0;
    if (const auto match = dayFirst.match(t); match.hasMatch()) {
        d = match.captured(1).toInt();
        m = match.captured(2).toInt();
        y = fullYear(match.captured(3));
    } else if (const auto match2 = yearFirst.match(t); match2.hasMatch()) {
        y = match2.captured(1).toInt();
        m = match2.captured(2).toInt();
        d = match2.captured(3).toInt();
        if (y == 0 && m == 0 && d == 0) { // no date at all: before every date
            *key = 0;
            return true;
        }
    } else {
        return false;
    }
    // 5/3/24 becomes 20240305, so comparing the numbers compares the dates.
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return false;
    *key = y * 10000.0 + m * 100.0 + d;
    return true;
}

} // namespace

GridSortKey GridSortKey::fromText(const QString &cellText)
{
    GridSortKey key;
    const QString t = cellText.trimmed();
    if (t.isEmpty())
        return key;
    bool ok = false;
    // The C locale reads "1.5" alike whatever the user's regional settings.
    const double n = QLocale::c().toDouble(t, &ok);
    if (ok && std::isfinite(n)) { // "Nan" and "Inf" are names, not numbers
        key.kind = Number;
        key.value = n;
    } else if (dateKey(t, &key.value)) {
        key.kind = Date;
    } else {
        key.kind = Text;
        key.text = t.toCaseFolded();
    }
    return key;
}

int compareGridSortKeys(const GridSortKey &a, const GridSortKey &b)
{
    // Relies on the order of the Kind enumerators; reordering them changes the sorting.
    if (a.kind != b.kind)
        return a.kind < b.kind ? -1 : 1;
    if (a.kind == GridSortKey::Text)
        return QString::localeAwareCompare(a.text, b.text);
    if (a.value == b.value)
        return 0;
    return a.value < b.value ? -1 : 1;
}

} // namespace kivo
