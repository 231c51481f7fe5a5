#pragma once

#include <QString>

namespace kivo {

// How a cell's text sorts when a column header is clicked: numbers by value, dates
// ("dd/mm/yy", "dd/mm/yyyy", and "yyyy/mm/dd" such as the "0000/00/00" of no date) by date,
// anything else as text without regard to case. Blank cells go last in either order.
struct GridSortKey
{
    enum Kind { Number, Date, Text, Blank };

    Kind kind = Blank;
    double value = 0; // the number, or a date as yyyymmdd
    QString text;     // folded to lower case

    static GridSortKey fromText(const QString &cellText);
};

// Ascending order of two non-blank keys: numbers before dates before texts.
// Returns <0, 0 or >0.
int compareGridSortKeys(const GridSortKey &a, const GridSortKey &b);

} // namespace kivo
