/*
 * Reads the tab-separated UTF-8 sources of the content. Both loaders skip blank and "#" lines but
 * count them, split the rest at runs of tabs, and return nothing when the file cannot be opened.
 * ContentTable::load leaves the meaning of the cells to its callers, who name a faulty row through
 * where(). loadManifest checks each entry itself and gives up at the first bad line.
 */
#include "ContentTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

namespace kivo::content {

std::optional<ContentTable> ContentTable::load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    ContentTable table;
    table.path = path;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Counted before lines are skipped, so the number matches what an editor shows.
        ++lineNo;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        ContentRow row;
        row.line = lineNo;
        // Several tabs in a row only align the columns; "-" stands for an empty cell.
        static const QRegularExpression tabs(QStringLiteral("\t+"));
        // The line is trimmed first, so tabs at either end make no cells, and an empty first cell
        // has to be written as "-". For example "a", two tabs, "-", one tab, "b" gives "a", an
        // empty cell and "b".
        for (QString cell : line.trimmed().split(tabs)) {
            cell = cell.trimmed();
            row.cells << (cell == QLatin1String("-") ? QString() : cell);
        }
        table.rows << row;
    }
    // A file with nothing but comments gives a table without rows, which is not an error.
    return table;
}

QString ContentTable::where(const ContentRow &row) const
{
    return QStringLiteral("%1:%2").arg(path).arg(row.line);
}

std::optional<QList<ManifestEntry>> loadManifest(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    static const QRegularExpression sizeRx(QStringLiteral("^(\\d+)x(\\d+)$"));
    QList<ManifestEntry> entries;
    QSet<QString> seen;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#')))
            continue;
        static const QRegularExpression tabs(QStringLiteral("\t+"));
        QStringList cells;
        // Unlike in ContentTable::load, "-" stays as it is here and is dealt with where the second
        // cell is read.
        for (const QString &c : line.trimmed().split(tabs))
            cells << c.trimmed();
        // Puts file and line before the reason. The nullopt it returns converts to the function's
        // own result, so a check can return it directly.
        auto fail = [&](const QString &why) {
            if (error)
                *error = QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why);
            return std::nullopt;
        };
        ManifestEntry e;
        e.path = cells.value(0);
        // Two dots are refused anywhere, even inside a file name such as "a..b.wav".
        if (e.path.contains(QLatin1Char('\\')) || e.path.startsWith(QLatin1Char('/')) || e.path.contains(QLatin1String("..")))
            return fail(QStringLiteral("a path is relative to the program folder and uses \"/\": %1").arg(e.path));
        const QString fit = cells.value(1);
        if (!fit.isEmpty() && fit != QLatin1String("-")) {
            // The size pattern is tried before the number: "48x48" sets width and height, "6.0"
            // sets the window. The other fields keep their defaults.
            const auto m = sizeRx.match(fit);
            if (m.hasMatch()) {
                e.width = m.captured(1).toInt();
                e.height = m.captured(2).toInt();
            } else {
                bool ok = false;
                const double seconds = fit.toDouble(&ok);
                if (!ok || seconds <= 0)
                    return fail(QStringLiteral("\"%1\" is neither a window in seconds nor a size WxH").arg(fit));
                e.window = seconds;
            }
        }
        e.note = cells.mid(2).join(QLatin1Char(' '));
        // Paths that differ only in case count as the same, because they would be one file on
        // Windows. The entry itself keeps the spelling of the manifest.
        if (seen.contains(e.path.toLower()))
            return fail(QStringLiteral("%1 is listed twice").arg(e.path));
        seen.insert(e.path.toLower());
        entries << e;
    }
    return entries;
}

} // namespace kivo::content
