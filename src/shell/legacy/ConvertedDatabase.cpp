#include "shell/legacy/ConvertedDatabase.h"

#include "library/TracedError.h"
#include "platform/db/Connection.h"
#include "shell/legacy/StopSignals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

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

QString journalOf(const QString &path)
{
    return path + QStringLiteral("-journal");
}

// Runs of the command in one folder take turns while they look for stray parts and make the
// converted database, so that no run takes another's part for a stray one.
class FolderLock
{
public:
    explicit FolderLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            throw standardFileError(folder);
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~FolderLock() { ::close(m_fd); }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

private:
    int m_fd;
};

// What a run killed while making the converted database leaves: its part (named as
// createConvertedDatabase names it) and the part's journal.
void removeStrayParts(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression partName(QStringLiteral("^%1\\.[^./]{6}\\.part(-journal)?$")
                                          .arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    for (const QString &name : folder.entryList({target.fileName() + QStringLiteral(".*.part*")}, QDir::Files)) {
        if (partName.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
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
        throwIfStopped();
        if (!QFile::rename(partial, path))
            throw standardFileError(path);
    } catch (...) {
        db.close();
        QFile::remove(partial);
        QFile::remove(journalOf(partial));
        throw;
    }
}

bool ensureConvertedDatabase(const QString &path)
{
    const FolderLock lock(QFileInfo(path).absolutePath());
    removeStrayParts(path);
    if (QFileInfo::exists(path))
        return false;
    createConvertedDatabase(path);
    return true;
}

void removeConvertedDatabase(const QString &path, QStringList &removed)
{
    for (const QString &file : {path, journalOf(path)}) {
        if (QFileInfo::exists(file) && QFile::remove(file))
            removed << file;
    }
}

} // namespace kivo::legacy
