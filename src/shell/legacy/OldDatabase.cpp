/*
 * Picks the reader for an old database from the file's first bytes and holds the helpers that both
 * kinds of reader can share. openOldDatabase() only looks at the header and closes the file again;
 * the reader it returns is given the path and not the open file.
 */
#include "shell/legacy/OldDatabase.h"

#include "library/TracedError.h"
#include "shell/legacy/OldJetDatabase.h"
#include "shell/legacy/OldSqliteDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

namespace kivo::legacy {

// If two columns differ only in case, the first one wins.
int OldTable::column(const QString &wanted) const
{
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool OldDatabase::hasTable(const QString &name)
{
    for (const QString &table : tableNames()) {
        if (table.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

double singleAsDouble(float value)
{
    // Nine significant digits always give a single back; fewer are taken when they do too.
    constexpr int enough = std::numeric_limits<float>::max_digits10;
    // For 12.3 the texts tried are 1e+01, 12 and 12.3, and the third gives the same single back. A
    // NaN equals nothing, so it falls through to the last line.
    for (int digits = 1; digits < enough; ++digits) {
        const double shorter = QString::number(value, 'g', digits).toDouble();
        if (static_cast<float>(shorter) == value)
            return shorter;
    }
    return QString::number(value, 'g', enough).toDouble();
}

std::unique_ptr<OldDatabase> openOldDatabase(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw TracedError(53, oldDatabaseSource(), QStringLiteral("File not found: %1").arg(path));
    // A shorter file just gives fewer bytes, hence the size check before byte 0x14 is relied on.
    const QByteArray head = file.read(32);
    file.close();

    // A Jet file starts with a page of type 0 that names its engine; byte 0x14 tells the version.
    if (head.size() >= 0x15 && head.startsWith(QByteArray("\x00\x01\x00\x00", 4))
        && head.mid(4, 15) == "Standard Jet DB")
        return std::make_unique<OldJetDatabase>(path);
    // The explicit length keeps the closing zero byte in the comparison.
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return std::make_unique<OldSqliteDatabase>(path);
    if (head.mid(4, 15) == "Standard ACE DB")
        throw TracedError(3343, oldDatabaseSource(),
                          QStringLiteral("%1 is a database of a later Access version (ACE), not Jet 3 or Jet 4").arg(path));
    throw TracedError(3343, oldDatabaseSource(),
                      QStringLiteral("Unrecognized database format: %1 is neither a Jet 3/4 nor an SQLite database").arg(path));
}

} // namespace kivo::legacy
