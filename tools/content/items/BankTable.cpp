/*
 * Reads a tab-separated table whole into memory and hands out its cells by row number and column
 * name. load refuses a file with a row whose width differs from the first line, and cell relies on
 * that.
 */
#include "BankTable.h"

#include <QFile>

namespace kivo::content {

std::optional<BankTable> BankTable::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    // Empty lines at the end are no rows. One in the middle stays and counts as a single cell, so
    // it fails the width check unless the table has just one column.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    BankTable table;
    table.path = path;
    if (lines.isEmpty()) {
        if (error)
            *error = QStringLiteral("%1: no line of column names").arg(path);
        return std::nullopt;
    }
    table.columns = lines.takeFirst().split(QLatin1Char('\t'));
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        if (cells.size() != table.columns.size()) {
            if (error)
                *error = QStringLiteral("%1:%2: %3 cells where the first line names %4")
                             .arg(path)
                             .arg(i + 2)
                             .arg(cells.size())
                             .arg(table.columns.size());
            return std::nullopt;
        }
        table.rows << cells;
    }
    return table;
}

QString BankTable::cell(int row, const QString &column) const
{
    // An unknown column, a row out of range and an empty cell all give an empty string.
    const qsizetype i = columns.indexOf(column);
    return i < 0 || row < 0 || row >= rows.size() ? QString() : rows.at(row).at(i);
}

QString BankTable::where(int row) const { return QStringLiteral("%1:%2").arg(path).arg(row + 2); }

} // namespace kivo::content
