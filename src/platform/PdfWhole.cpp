#include "platform/PdfWhole.h"

#include <QByteArray>
#include <QFile>

namespace kivo {

namespace {

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The unsigned number at *at (blanks before it skipped), moving *at past it; -1 when there is none.
qint64 numberAt(const QByteArray &b, qsizetype *at)
{
    qsizetype i = *at;
    while (i < b.size() && isPdfSpace(b[i]))
        ++i;
    const qsizetype first = i;
    qint64 n = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9' && i - first < 12)
        n = n * 10 + (b[i++] - '0');
    if (i == first)
        return -1;
    *at = i;
    return n;
}

} // namespace

bool isWholePdf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray b = file.readAll();
    if (!b.startsWith("%PDF-"))
        return false;

    // "startxref", the table's offset, and "%%EOF" on the last line, ended as every line is.
    if (!b.endsWith("%%EOF\n") && !b.endsWith("%%EOF\r\n") && !b.endsWith("%%EOF\r"))
        return false;
    const qsizetype startxref = b.lastIndexOf("startxref");
    if (startxref < 0)
        return false;
    qsizetype at = startxref + 9;
    const qint64 table = numberAt(b, &at);
    if (table < 0 || table >= startxref || b.mid(table, 4) != "xref")
        return false;

    // Subsections of "first count" and entries of 20 bytes: "oooooooooo ggggg n\r\n" (or f: free).
    at = table + 4;
    int listed = 0;
    while (true) {
        qsizetype next = at;
        const qint64 first = numberAt(b, &next);
        if (first < 0)
            break; // the table's end: "trailer"
        const qint64 count = numberAt(b, &next);
        if (count < 0)
            return false;
        while (next < b.size() && isPdfSpace(b[next]) && b[next] != '\n' && b[next] != '\r')
            ++next;
        while (next < b.size() && (b[next] == '\n' || b[next] == '\r'))
            ++next;
        for (qint64 i = 0; i < count; ++i, next += 20) {
            if (next + 20 > startxref)
                return false;
            const QByteArray entry = b.mid(next, 18);
            if (entry[10] != ' ' || entry[16] != ' ' || (entry[17] != 'n' && entry[17] != 'f'))
                return false;
            if (entry[17] == 'f')
                continue;
            qsizetype offsetAt = 0;
            const qint64 offset = numberAt(entry, &offsetAt);
            if (offset < 0 || offset >= table)
                return false;
            // The object there is the one listed: "number generation obj".
            const QByteArray expected = QByteArray::number(first + i) + ' ' + QByteArray::number(entry.mid(11, 5).toInt())
                                        + " obj";
            if (b.mid(offset, expected.size()) != expected)
                return false;
            ++listed;
        }
        at = next;
    }
    return listed > 0 && b.mid(at).trimmed().startsWith("trailer");
}

} // namespace kivo
