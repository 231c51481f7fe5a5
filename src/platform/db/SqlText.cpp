/*
 * Prepares statement text for SQLite: one function rewrites named markers, the other quotes names
 * put into generated SQL.
 */
#include "platform/db/SqlText.h"

namespace kivo {

namespace {
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}
} // namespace

// Walks the text once; each branch copies or rewrites one whole piece and sets i just past it. "a
// = ?id AND b = '?x'" gives "a = :id AND b = '?x'".
QString translateMarkers(const QString &sql, QStringList *markers)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        // Quoted text and names are copied as they stand.
        QChar close;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            close = c;
        else if (c == QLatin1Char('['))
            close = QLatin1Char(']');
        if (!close.isNull()) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == close) {
                    // A doubled quote stays inside the quoted text.
                    if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end: j is n, mid stops at the end of the text and the
            // loop finishes.
            out += sql.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // A digit after the mark, as in ?1, is SQLite's own numbered form and is copied unchanged.
        if (c == QLatin1Char('?') && i + 1 < n && isNameChar(sql.at(i + 1)) && !sql.at(i + 1).isDigit()) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            if (markers && !markers->contains(name))
                markers->append(name);
            out += QLatin1Char(':') + name;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// The name a"b becomes "a""b", so a quote inside a name cannot end it.
QString quoteIdentifier(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace kivo
