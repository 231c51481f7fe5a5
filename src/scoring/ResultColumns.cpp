/*
 * Names the columns of the result tables, builds the query that reads them and turns a fetched row
 * into answer arrays. The column lists fix the cell order that the FromRow functions rely on: they
 * find an item by its position in the row, not by name. A change to a list therefore needs the
 * matching change in its converter.
 */
#include "scoring/ResultColumns.h"

#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

#include <algorithm>

namespace kivo::resultcolumns {

namespace {

bool isBlank(const QVariant &cell)
{
    // A numeric 0 or a text of spaces is not blank; only null and the empty string are.
    return cell.isNull() || (cell.typeId() == QMetaType::QString && cell.toString().isEmpty());
}

bool allBlank(const QVariantList &row)
{
    return std::all_of(row.begin(), row.end(), isBlank);
}

QString text(const QVariant &cell)
{
    return cell.isNull() ? QString() : cell.toString();
}

} // namespace

QStringList numberedColumns(const QString &prefix, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << prefix + QString::number(n);
    return names;
}

QStringList reasoningColumns()
{
    return numberedColumns(QStringLiteral("Item_"), ReasoningFirstMainItem, ReasoningLastItem);
}

QStringList verbalColumns()
{
    return numberedColumns(QStringLiteral("Requested"), 1, VerbalItemCount) + numberedColumns(QStringLiteral("Chosen"), 1, VerbalItemCount);
}

QStringList wordTestColumns()
{
    return numberedColumns(QStringLiteral("R"), 1, WordTestItemCount);
}

QStringList digitSpanColumns()
{
    return numberedColumns(QStringLiteral("R"), 1, DigitSpanItemCount) + numberedColumns(QStringLiteral("C"), 1, DigitSpanItemCount);
}

QString selectFrom(const QString &table, const QStringList &columns, const QString &where)
{
    // StudentCode is selected in front of the requested columns but does not shift the converters'
    // positions, because currentRow picks fields by name. The where text goes in unquoted, so it
    // must be valid SQL with values left as parameters.
    QStringList quoted{quoteIdentifier(QStringLiteral("StudentCode"))};
    for (const QString &column : columns)
        quoted << quoteIdentifier(column);
    return QStringLiteral("SELECT ") + quoted.join(QLatin1Char(',')) + QStringLiteral(" FROM ") + quoteIdentifier(table)
           + QLatin1Char(' ') + where;
}

QVariantList currentRow(const Recordset &rows, const QStringList &columns)
{
    QVariantList values;
    values.reserve(columns.size());
    for (const QString &column : columns)
        values << rows.field(column);
    return values;
}

std::optional<ReasoningMarks> reasoningFromRow(const QVariantList &row)
{
    if (allBlank(row))
        return std::nullopt;
    ReasoningMarks marks;
    // Cell 0 belongs to item 6, so the row may hold at most 51 cells before the index passes the
    // end of marks.
    for (int i = 0; i < row.size(); ++i)
        marks[ReasoningFirstMainItem + i] = text(row.at(i));
    return marks;
}

bool verbalFromRow(const QVariantList &row, VerbalAnswers &requested, VerbalAnswers &chosen)
{
    // Only the scored items decide whether anything was stored.
    bool any = false;
    for (int n = 1; n <= VerbalItemCount; ++n) {
        const QVariant &r = row.at(n - 1);
        // The chosen answers follow the whole requested block: item 1 is in cells 0 and
        // VerbalItemCount.
        const QVariant &c = row.at(VerbalItemCount + n - 1);
        requested[n] = text(r);
        chosen[n] = text(c);
        if (n >= VerbalFirstScoredItem && (!isBlank(r) || !isBlank(c)))
            any = true;
    }
    // Both arrays have been filled even when this is false, so callers must go by the result and
    // not by the contents.
    return any;
}

std::optional<WordTestMarks> wordTestFromRow(const QVariantList &row)
{
    if (allBlank(row))
        return std::nullopt;
    WordTestMarks marks;
    for (int n = 1; n <= WordTestItemCount; ++n)
        marks[n] = row.at(n - 1);
    return marks;
}

bool digitSpanFromRow(const QVariantList &row, DigitSpanAnswers &requested, DigitSpanAnswers &chosen)
{
    // Unlike verbalFromRow, this leaves both arrays untouched when it returns false. A row holding
    // only right answers still counts as stored.
    if (allBlank(row))
        return false;
    for (int n = 1; n <= DigitSpanItemCount; ++n) {
        requested[n] = text(row.at(n - 1));
        chosen[n] = text(row.at(DigitSpanItemCount + n - 1));
    }
    return true;
}

} // namespace kivo::resultcolumns
