#include "shell/legacy/ConvertedDatabase.h"

#include "library/TracedError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

// The schema travels inside the static library: its resource is registered outside any namespace.
static void registerSchema()
{
    Q_INIT_RESOURCE(legacy);
}

namespace kivo::legacy {

QString convertedDatabasePath(const QString &baseDirectory)
{
    return QDir(baseDirectory).filePath(QStringLiteral("system/Ostra05ConversionDB.mdb"));
}

void runSqlScript(Connection &db, const QString &script)
{
    for (const QString &statement : script.split(u';')) {
        QString sql;
        for (const QString &line : statement.split(u'\n')) {
            if (!line.trimmed().startsWith(QLatin1String("--")))
                sql += line + u'\n';
        }
        if (!sql.trimmed().isEmpty())
            db.execute(sql);
    }
}

namespace {

TracedError standardFileError(const QString &path)
{
    return TracedError(75, QStringLiteral("KivoConvert"), QStringLiteral("Path/File access error: %1").arg(path));
}

} // namespace

void createConvertedDatabase(const QString &path)
{
    registerSchema();
    QFile schema(QStringLiteral(":/legacy/converted.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw TracedError(53, QStringLiteral("KivoConvert"), QStringLiteral("File not found: %1").arg(schema.fileName()));
    const QString text = QString::fromUtf8(schema.readAll());

    // Made under a name of its own and moved into place once its tables are committed: a run
    // that is killed on the way leaves no file without tables at the final name.
    QString partial;
    {
        QTemporaryFile name(path + QStringLiteral(".XXXXXX.part"));
        if (!name.open())
            throw standardFileError(path);
        partial = name.fileName();
    }
    Connection db;
    db.createFile(partial);
    try {
        Transaction transaction(db);
        runSqlScript(db, text);
        transaction.commit();
        db.close();
        if (!QFile::rename(partial, path))
            throw standardFileError(path);
    } catch (...) {
        db.close();
        QFile::remove(partial);
        throw;
    }
}

} // namespace kivo::legacy
