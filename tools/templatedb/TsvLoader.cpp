/*
 * Turns a tab-separated file into rows of an existing table. The whole file is read into memory
 * and its header checked against the table's columns, which also yields one INSERT statement that
 * is reused for each row. Cells are split on raw tabs first and unescaped afterwards, so an
 * escaped tab never adds a cell. Faults found here go through one helper that throws with path and
 * line. No transaction is opened here, so rows inserted before a fault stay until the caller
 * commits or drops them.
 */
#include "TsvLoader.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariantMap>

#include <stdexcept>

namespace kivo {

namespace {

[[noreturn]] void fail(const QString &path, int line, const QString &what)
{
    throw std::runtime_error(QStringLiteral("%1:%2: %3").arg(path).arg(line).arg(what).toStdString());
}

// Scans left to right and consumes both characters of a known escape, so a backslash, a backslash
// and an "n" give a backslash and an "n", not a line break. A backslash before any other
// character, or at the end of the cell, is kept as it stands.
QString unescape(const QString &cell)
{
    QString out;
    out.reserve(cell.size());
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const QChar c = cell.at(i);
        if (c == QLatin1Char('\\') && i + 1 < cell.size()) {
            const QChar next = cell.at(i + 1);
            if (next == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (next == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

void loadTsvFile(Connection &connection, const QString &tsvPath, const QStringList &fileDirs)
{
    QFile file(tsvPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(tsvPath, 0, QStringLiteral("cannot be read"));
    // Only the last extension is dropped: "a.b.tsv" loads table "a.b".
    const QString table = QFileInfo(tsvPath).completeBaseName();
    if (!connection.tableNames().contains(table, Qt::CaseSensitive))
        fail(tsvPath, 0, QStringLiteral("no table named %1").arg(table));

    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    // The final newline leaves an empty last element, which must not count as a row. A blank line
    // further up stays and splits into one empty cell, so it fails the cell count unless the
    // header has a single column.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        fail(tsvPath, 1, QStringLiteral("no line of column names"));

    const QStringList header = lines.first().split(QLatin1Char('\t'));
    const QStringList existing = connection.columnNames(table);
    QStringList types;
    QStringList quoted;
    QStringList markers;
    for (int i = 0; i < header.size(); ++i) {
        if (!existing.contains(header.at(i), Qt::CaseSensitive))
            fail(tsvPath, 1, QStringLiteral("%1 has no column named %2").arg(table, header.at(i)));
        // Upper-cased so that the type tests below also match a schema that declares "blob" or
        // "text". The list runs parallel to the header: types.at(i) belongs to cell i.
        types << connection
                     .scalar(QStringLiteral("SELECT upper(type) FROM pragma_table_info(?table) WHERE name = ?column"),
                             {{QStringLiteral("table"), table}, {QStringLiteral("column"), header.at(i)}})
                     .toString();
        quoted << quoteIdentifier(header.at(i));
        // Parameters are numbered by position, so a column name never has to serve as a parameter
        // name. For two columns the list is "?c0, ?c1", matching the keys "c0" and "c1" filled in
        // for each row.
        markers << QStringLiteral("?c%1").arg(i);
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoteIdentifier(table), quoted.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));

    const QString tsvDir = QFileInfo(tsvPath).absolutePath();
    // Index 0 is the header, so the row at index l stands on line l + 1 of the file.
    for (int l = 1; l < lines.size(); ++l) {
        const QStringList cells = lines.at(l).split(QLatin1Char('\t'));
        if (cells.size() != header.size())
            fail(tsvPath, l + 1, QStringLiteral("%1 cells where the header names %2").arg(cells.size()).arg(header.size()));
        QVariantMap values;
        for (int i = 0; i < cells.size(); ++i) {
            const QString cell = unescape(cells.at(i));
            const QString &type = types.at(i);
            // Left unset, this is the null stored for an empty cell outside text columns.
            QVariant value;
            if (type == QLatin1String("BLOB")) {
                if (!cell.isEmpty()) {
                    QString found;
                    // The first directory holding the name wins, so an entry in fileDirs overrides
                    // a file beside the TSV file.
                    for (const QString &dir : fileDirs + QStringList{tsvDir}) {
                        const QString candidate = QDir(dir).filePath(cell);
                        if (QFileInfo::exists(candidate)) {
                            found = candidate;
                            break;
                        }
                    }
                    QFile blob(found);
                    if (found.isEmpty() || !blob.open(QIODevice::ReadOnly))
                        fail(tsvPath, l + 1, QStringLiteral("file %1 not found").arg(cell));
                    value = blob.readAll();
                }
            } else if (!cell.isEmpty() || type.startsWith(QLatin1String("TEXT"))) {
                value = cell;
            }
            values.insert(QStringLiteral("c%1").arg(i), value);
        }
        try {
            connection.execute(insert, values);
        } catch (const DbError &error) {
            fail(tsvPath, l + 1, error.description());
        }
    }
}

} // namespace kivo
