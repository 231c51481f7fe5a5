#include "admin/people/archives/ArchiveStore.h"

#include "common/Schema.h"
#include "common/VersionUpgrade.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "common/ProductRow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace kivo::archives {

namespace {

FailPoint g_failAt = FailPoint::None;
int g_busyWaitMs = kivo::Connection::BusyTimeoutMs;

void hit(FailPoint point)
{
    if (g_failAt != point)
        return;
    g_failAt = FailPoint::None;
    throw ArchiveError(EIO, QStringLiteral("Input/output error (injected)"));
}

ArchiveError systemError(int err, const QString &what)
{
    const int number = (err == EACCES || err == EROFS || err == EPERM) ? ArchiveError::PermissionDenied : err;
    return ArchiveError(number, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
}

// An open sqlite3 handle that closes itself.
class Handle
{
public:
    Handle(const QString &path, int flags)
    {
        const QByteArray name = QFile::encodeName(path);
        m_rc = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
        if (m_db)
            sqlite3_busy_timeout(m_db, g_busyWaitMs);
    }
    ~Handle() { sqlite3_close_v2(m_db); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    bool ok() const { return m_rc == SQLITE_OK; }
    int rc() const { return m_rc; }
    sqlite3 *db() const { return m_db; }
    QString message() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// The first column of the first row of a statement, as text; empty on any failure.
QString firstText(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString result;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return result;
}

// Removes a temporary database file (and any journal of it) unless released.
class TempFile
{
public:
    explicit TempFile(const QString &folder, const QString &forName)
    {
        QDir().mkpath(folder);
        if (g_failAt == FailPoint::NoWriteAccess) {
            g_failAt = FailPoint::None;
            throw systemError(EACCES, QStringLiteral("A file cannot be written in ") + QDir::toNativeSeparators(folder));
        }
        for (int attempt = 0; attempt < 20 && m_path.isEmpty(); ++attempt) {
            const QString candidate = QDir(folder).filePath(
                QStringLiteral(".%1.%2.tmp").arg(forName).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            const int fd = ::open(QFile::encodeName(candidate).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                ::close(fd);
                m_path = candidate;
            } else if (errno != EEXIST) {
                throw systemError(errno, QStringLiteral("A file cannot be written in ") + QDir::toNativeSeparators(folder));
            }
        }
        if (m_path.isEmpty())
            throw ArchiveError(EEXIST, QStringLiteral("No temporary file could be made in ") + folder);
    }
    ~TempFile()
    {
        if (m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral("-journal"));
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    QString path() const { return m_path; }
    void release() { m_path.clear(); }

private:
    QString m_path;
};

// Copies the database `source` page by page into the (empty) database file `target`. SQLite's
// backup takes the source's read lock, so a copy never catches half a transaction of another
// program, whatever journal the source has.
void backupInto(const QString &source, const QString &target)
{
    hit(FailPoint::TemporaryCopy);
    Handle src(source, SQLITE_OPEN_READONLY);
    if (!src.ok())
        throw ArchiveError(ArchiveError::NotADatabase, QStringLiteral("The database cannot be read: ") + src.message());
    Handle dst(target, SQLITE_OPEN_READWRITE);
    if (!dst.ok())
        throw ArchiveError(dst.rc(), QStringLiteral("The copy cannot be written: ") + dst.message());
    sqlite3_backup *backup = sqlite3_backup_init(dst.db(), "main", src.db(), "main");
    if (!backup)
        throw ArchiveError(sqlite3_errcode(dst.db()), QStringLiteral("The copy cannot be made: ") + dst.message());
    int rc = SQLITE_OK;
    for (int waited = 0;; waited += 100) {
        rc = sqlite3_backup_step(backup, -1);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= g_busyWaitMs)
            break;
        sqlite3_sleep(100);
    }
    sqlite3_backup_finish(backup);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw ArchiveError(ArchiveError::InUse, QStringLiteral("The database is in use by another program"));
    if (rc != SQLITE_DONE)
        throw ArchiveError(rc, QStringLiteral("The copy cannot be made: ") + QString::fromUtf8(sqlite3_errstr(rc)));
    // The copy keeps a rollback journal, whatever the source used.
    sqlite3_exec(dst.db(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Renames the finished temporary file over the target. With `lockTarget` the target's write lock
// is held meanwhile, so no other program is half-way through writing it (and a journal left by a
// crashed writer has been rolled back) when it is replaced.
void replaceFile(TempFile &temp, const QString &target, bool lockTarget)
{
    std::unique_ptr<Handle> lock;
    if (lockTarget && QFileInfo::exists(target)) {
        lock = std::make_unique<Handle>(target, SQLITE_OPEN_READWRITE);
        if (!lock->ok() || sqlite3_exec(lock->db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw ArchiveError(ArchiveError::InUse, QStringLiteral("The working database is in use by another program (")
                                                        + lock->message() + QStringLiteral(")"));
    }
    hit(FailPoint::Replace);
    if (std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(target).constData()) != 0)
        throw systemError(errno, QStringLiteral("The file cannot be replaced: ") + QDir::toNativeSeparators(target));
    temp.release();
    if (lock)
        sqlite3_exec(lock->db(), "ROLLBACK", nullptr, nullptr, nullptr);
    syncFolder(QFileInfo(target).absolutePath());
}

void requireDatabase(const QString &path)
{
    const QString problem = databaseProblem(path);
    if (!problem.isEmpty())
        throw ArchiveError(ArchiveError::NotADatabase, problem);
}

// Brings a prepared copy to version 5.1; false when the upgrade failed (it has shown its box).
bool upgradeCopy(const QString &path)
{
    const QString cs = kivo::connectionStringFor(path);
    try {
        if (kivo::Is_Version51_Database(cs))
            return true;
    } catch (const kivo::DbError &e) {
        throw ArchiveError(ArchiveError::NotADatabase, e.description());
    }
    return kivo::Upgrade_To_Version51(cs);
}

QString keepSafetyCopy(const QString &workingDatabase, const QString &safetyFolder, const QDateTime &when)
{
    try {
        hit(FailPoint::SafetyCopy);
        const QString path = safetyCopyPath(safetyFolder, when);
        snapshot(workingDatabase, path);
        return path;
    } catch (const ArchiveError &e) {
        // Its own number: a working database that cannot be read is no fault of the chosen file.
        throw ArchiveError(e.number() == ArchiveError::NotADatabase ? EIO : e.number(),
                           QStringLiteral("No safety copy of the working database could be kept in ")
                                           + QDir::toNativeSeparators(safetyFolder) + QStringLiteral(". ")
                                           + e.description());
    }
}

// Copies `source` beside the working database, lets `prepare` adjust it, checks it, keeps a safety
// copy of the working database and then puts the copy in its place.
template<typename Prepare>
QString replaceWorking(const QString &workingDatabase, const QString &source, const QString &safetyFolder,
                       const QDateTime &when, Prepare prepare)
{
    if (sameFile(workingDatabase, source))
        throw ArchiveError(ArchiveError::SameFile, QStringLiteral("The file chosen is the working database itself."));
    requireDatabase(source);
    TempFile temp(QFileInfo(workingDatabase).absolutePath(), QFileInfo(workingDatabase).fileName());
    backupInto(source, temp.path());
    if (!upgradeCopy(temp.path()))
        return {};
    prepare(temp.path());
    requireDatabase(temp.path());
    const QString safety = keepSafetyCopy(workingDatabase, safetyFolder, when);
    replaceFile(temp, workingDatabase, true);
    return safety;
}

} // namespace

ArchiveError::ArchiveError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

QString archiveFileName(const QDateTime &when)
{
    return QStringLiteral("KivoRuzaArchive_") + when.toString(QStringLiteral("ddMMyy_HHmm")) + QStringLiteral(".mdb");
}

QString safetyCopyPath(const QString &folder, const QDateTime &when)
{
    const QString stem = QStringLiteral("KivoRuzaSafetyCopy_") + when.toString(QStringLiteral("ddMMyy_HHmmss"));
    QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".mdb"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral("_%1.mdb").arg(n));
    return path;
}

QString databaseProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return QStringLiteral("The file does not exist.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The file cannot be read.");
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return QStringLiteral("The file is not a KIVO Vavu database.");
    file.close();
    Handle db(path, SQLITE_OPEN_READONLY);
    if (!db.ok())
        return QStringLiteral("The database cannot be read (") + db.message() + QStringLiteral(").");
    const QString check = firstText(db.db(), "PRAGMA quick_check");
    if (check != QLatin1String("ok")) {
        const int rc = sqlite3_errcode(db.db());
        if (!check.isEmpty() || rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB)
            return QStringLiteral("The database is damaged.");
        return QStringLiteral("The database cannot be read (") + db.message() + QStringLiteral(").");
    }
    const QString tables = firstText(db.db(), "SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                              "AND lower(name) IN ('people', 'customer_details')");
    if (tables != QLatin1String("2"))
        return QStringLiteral("The file is not a KIVO Vavu database.");
    return {};
}

bool sameFile(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

void snapshot(const QString &source, const QString &target)
{
    if (sameFile(source, target))
        throw ArchiveError(ArchiveError::SameFile, QStringLiteral("The copy would replace the database itself."));
    const QFileInfo info(target);
    TempFile temp(info.absolutePath(), info.fileName());
    backupInto(source, temp.path());
    requireDatabase(temp.path());
    replaceFile(temp, target, false);
}

QString loadInto(const QString &workingDatabase, const QString &source, const QString &safetyFolder,
                 const QDateTime &when)
{
    return replaceWorking(workingDatabase, source, safetyFolder, when, [](const QString &) {});
}

QString clearInto(const QString &workingDatabase, const QString &templateDatabase, const QString &safetyFolder,
                  const QDateTime &when)
{
    // The template's product row holds the generator's first password: keep the institution's own.
    return replaceWorking(workingDatabase, templateDatabase, safetyFolder, when, [&](const QString &copy) {
        try {
            kivo::Connection working;
            working.openFile(workingDatabase);
            const QVariantMap code = kivo::productRow::parameters();
            if (working.scalar(kivo::productRow::select(QStringLiteral("count(*)")), code).toInt() == 0)
                return;
            QVariantMap row = code;
            for (const char *column : {"Institution", "Admin_Password", "Xtra_Integer"})
                row.insert(QString::fromLatin1(column),
                           working.scalar(kivo::productRow::select(QString::fromLatin1(column)), code));
            working.close();
            kivo::Connection fresh;
            fresh.openFile(copy);
            fresh.execute(QStringLiteral("UPDATE Customer_Details SET Institution = ?Institution, Admin_Password = "
                                         "?Admin_Password, Xtra_Integer = ?Xtra_Integer WHERE ")
                              + kivo::productRow::condition(),
                          row);
        } catch (const kivo::DbError &e) {
            throw ArchiveError(e.number(), QStringLiteral("The administrator settings cannot be carried over: ")
                                               + e.description());
        }
    });
}

void failAt(FailPoint point)
{
    g_failAt = point;
}

void setBusyWaitMs(int ms)
{
    g_busyWaitMs = ms;
}

} // namespace kivo::archives
