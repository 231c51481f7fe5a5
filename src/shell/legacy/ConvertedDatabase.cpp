#include "shell/legacy/ConvertedDatabase.h"

#include "library/TracedError.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>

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

void createConvertedDatabase(const QString &path)
{
    registerSchema();
    QFile schema(QStringLiteral(":/legacy/converted.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw TracedError(53, QStringLiteral("KivoConvert"), QStringLiteral("File not found: %1").arg(schema.fileName()));
    const QString text = QString::fromUtf8(schema.readAll());

    Connection db;
    db.createFile(path);
    try {
        Transaction transaction(db);
        runSqlScript(db, text);
        transaction.commit();
        db.close();
    } catch (...) {
        db.close();
        QFile::remove(path);
        throw;
    }
}

} // namespace kivo::legacy
