/*
 * Reads and builds "key=value" strings separated by semicolons. Both readers go through the parts
 * in order and let the first matching key decide; parts without "=" are skipped.
 */
#include "platform/db/ConnectionString.h"
#include "platform/PathSeparators.h"

#include <QStringList>

namespace kivo {

QString dataSourceOf(const QString &connectionString)
{
    const QStringList parts = connectionString.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Runs of spaces inside the key shrink to one, so "Data   Source" matches too.
        const QString key = part.left(eq).simplified();
        if (key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(eq + 1).trimmed();
        // The length check keeps a single quote character from counting as both the opening and
        // the closing one.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        return withForwardSlashes(value);
    }
    return {};
}

QString connectionStringFor(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path;
}

QString readOnlyConnectionStringFor(const QString &path)
{
    return connectionStringFor(path) + QStringLiteral(";Mode=Read");
}

bool isReadOnlyConnectionString(const QString &connectionString)
{
    const QStringList parts = connectionString.split(QLatin1Char(';'));
    for (const QString &part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // The first Mode key settles it: "Mode=Write;Mode=Read" is not read-only.
        if (eq >= 0 && part.left(eq).trimmed().compare(QLatin1String("Mode"), Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1).trimmed().compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0;
    }
    return false;
}

} // namespace kivo
