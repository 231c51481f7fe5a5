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
#include <QList>
#include <QMap>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <signal.h>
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

// The computer's name as it goes into temporary file names: letters, digits and "-" only.
QString hostTag()
{
    QString tag = QSysInfo::machineHostName();
    tag.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9-]")), QStringLiteral("-"));
    return tag.isEmpty() ? QStringLiteral("host") : tag;
}

// Removes a temporary database file (and any journal of it) unless released. Its name,
// "." target "." computer "." process "." random ".tmp", says who made it.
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
                QStringLiteral(".%1.%2.%3.%4.tmp")
                    .arg(forName, hostTag())
                    .arg(::getpid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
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

// Renames the finished temporary file over the target, a file no connection holds open (an
// archive or a safety copy; the working database is only ever written through SQLite).
void replaceFile(TempFile &temp, const QString &target)
{
    if (std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(target).constData()) != 0)
        throw systemError(errno, QStringLiteral("The file cannot be replaced: ") + QDir::toNativeSeparators(target));
    temp.release();
    syncFolder(QFileInfo(target).absolutePath());
}

// The tables of the database `db` in creation order, each with its columns, as written.
QList<std::pair<QString, QStringList>> tablesAndColumns(sqlite3 *db)
{
    QList<std::pair<QString, QStringList>> result;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
                               "WHERE m.type = 'table' ORDER BY m.rowid, p.cid", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString table = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            if (result.isEmpty() || result.last().first != table)
                result.append({table, {}});
            result.last().second.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))));
        }
    }
    sqlite3_finalize(st);
    return result;
}

// Refuses a database that lacks any table or column that the programs use.
void requireComplete(const QString &path)
{
    const QStringList missing = missingSchemaParts(path);
    if (missing.isEmpty())
        return;
    constexpr int listed = 10;
    QString names = missing.mid(0, listed).join(QStringLiteral(", "));
    if (missing.size() > listed)
        names += QStringLiteral(" and %1 more").arg(missing.size() - listed);
    throw ArchiveError(ArchiveError::NotADatabase,
                       QStringLiteral("The file is not a complete KIVO Vavu database. It lacks: ") + names
                           + QStringLiteral("."));
}

void requireDatabase(const QString &path)
{
    const QString problem = databaseProblem(path);
    if (!problem.isEmpty())
        throw ArchiveError(ArchiveError::NotADatabase, problem);
}

// Brings a prepared copy to the current version; false when the upgrade failed (it has shown its box).
bool upgradeCopy(const QString &path)
{
    try {
        return kivo::Upgrade_Database(kivo::connectionStringFor(path));
    } catch (const kivo::DbError &e) {
        throw ArchiveError(ArchiveError::NotADatabase, e.description());
    }
}

// Copies the database file that `locked` holds under its write lock, byte for byte through the
// connection's own file (closing another descriptor of a locked file would drop SQLite's locks),
// into a new file at `target`. While the lock is held nobody can be half-way through a write, so
// the bytes are the database as last committed.
void copyLockedFile(sqlite3 *locked, const QString &target)
{
    sqlite3_file *file = nullptr;
    if (sqlite3_file_control(locked, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw ArchiveError(EIO, QStringLiteral("The working database cannot be read"));
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throw ArchiveError(EIO, QStringLiteral("The working database cannot be read"));
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw systemError(EACCES, QStringLiteral("The copy cannot be written: ") + QDir::toNativeSeparators(target));
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (sqlite3_int64 offset = 0; offset < size; offset += chunk.size()) {
        const int n = int(std::min<sqlite3_int64>(chunk.size(), size - offset));
        if (file->pMethods->xRead(file, chunk.data(), n, offset) != SQLITE_OK)
            throw ArchiveError(EIO, QStringLiteral("The working database cannot be read"));
        if (out.write(chunk.constData(), n) != n)
            throw ArchiveError(EIO, QStringLiteral("The copy cannot be written: ") + out.errorString());
    }
    if (!out.flush() || ::fsync(out.handle()) != 0)
        throw ArchiveError(EIO, QStringLiteral("The copy cannot be written: ") + out.errorString());
}

// The safety copy of the working database that `locked` holds under its write lock.
QString keepSafetyCopy(sqlite3 *locked, const QString &safetyFolder, const QDateTime &when)
{
    try {
        hit(FailPoint::SafetyCopy);
        const QString path = safetyCopyPath(safetyFolder, when);
        TempFile temp(safetyFolder, QFileInfo(path).fileName());
        copyLockedFile(locked, temp.path());
        requireDatabase(temp.path());
        replaceFile(temp, path);
        return path;
    } catch (const ArchiveError &e) {
        // Its own number: a working database that cannot be read is no fault of the chosen file.
        throw ArchiveError(e.number() == ArchiveError::NotADatabase ? EIO : e.number(),
                           QStringLiteral("No safety copy of the working database could be kept in ")
                                           + QDir::toNativeSeparators(safetyFolder) + QStringLiteral(". ")
                                           + e.description());
    }
}

// Runs a backup step, waiting out another program's lock up to the busy wait.
int backupStep(sqlite3_backup *backup, int pages)
{
    int rc = SQLITE_OK;
    for (int waited = 0;; waited += 100) {
        rc = sqlite3_backup_step(backup, pages);
        if ((rc != SQLITE_BUSY && rc != SQLITE_LOCKED) || waited >= g_busyWaitMs)
            return rc;
        sqlite3_sleep(100);
    }
}

// Writes the checked copy into the working database through SQLite's backup, so that every
// connection open on it (here or in another program) sees the new content at once. The backup's
// write lock is taken first; under it the safety copy is made, so no save committed by another
// program can fall between the safety copy and the replacement.
QString replaceContent(const QString &workingDatabase, const QString &copy, const QString &safetyFolder,
                       const QDateTime &when)
{
    Handle working(workingDatabase, SQLITE_OPEN_READWRITE);
    if (!working.ok())
        throw ArchiveError(ArchiveError::InUse, QStringLiteral("The working database cannot be opened (")
                                                    + working.message() + QStringLiteral(")"));
    // Another program registering person after person leaves the lock free only for moments:
    // look for it often, not at the growing intervals of SQLite's own busy wait.
    sqlite3_busy_handler(
        working.db(),
        [](void *, int tries) {
            if (tries * 2 >= g_busyWaitMs)
                return 0;
            sqlite3_sleep(2);
            return 1;
        },
        nullptr);
    Handle source(copy, SQLITE_OPEN_READONLY);
    if (!source.ok())
        throw ArchiveError(ArchiveError::NotADatabase, QStringLiteral("The copy cannot be read: ") + source.message());
    std::unique_ptr<sqlite3_backup, int (*)(sqlite3_backup *)> backup(
        sqlite3_backup_init(working.db(), "main", source.db(), "main"), &sqlite3_backup_finish);
    if (!backup)
        throw ArchiveError(ArchiveError::InUse, QStringLiteral("The working database cannot be replaced: ")
                                                    + working.message());
    int rc = backupStep(backup.get(), 0); // no page yet: only the lock
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
        throw ArchiveError(ArchiveError::InUse, QStringLiteral("The working database is in use by another program"));
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw ArchiveError(rc, QStringLiteral("The working database cannot be replaced: ")
                                   + QString::fromUtf8(sqlite3_errstr(rc)));
    const QString safety = keepSafetyCopy(working.db(), safetyFolder, when);
    hit(FailPoint::Replace);
    rc = backupStep(backup.get(), -1);
    if (rc != SQLITE_DONE)
        throw ArchiveError(rc == SQLITE_BUSY ? int(ArchiveError::InUse) : rc,
                           QStringLiteral("The working database cannot be replaced: ")
                               + QString::fromUtf8(sqlite3_errstr(rc)));
    rc = sqlite3_backup_finish(backup.release());
    if (rc != SQLITE_OK)
        throw ArchiveError(rc, QStringLiteral("The working database cannot be replaced: ")
                                   + QString::fromUtf8(sqlite3_errstr(rc)));
    return safety;
}

// Copies `source` beside the working database, lets `prepare` adjust it, checks it, and then
// writes it into the working database, keeping a safety copy of what it held.
template<typename Prepare>
QString replaceWorking(const QString &workingDatabase, const QString &source, const QString &safetyFolder,
                       const QDateTime &when, Prepare prepare)
{
    if (sameFile(workingDatabase, source))
        throw ArchiveError(ArchiveError::SameFile, QStringLiteral("The file chosen is the working database itself."));
    undoUnfinishedChange(source);
    requireDatabase(source);
    TempFile temp(QFileInfo(workingDatabase).absolutePath(), QFileInfo(workingDatabase).fileName());
    backupInto(source, temp.path());
    if (!upgradeCopy(temp.path()))
        return {};
    prepare(temp.path());
    requireDatabase(temp.path());
    requireComplete(temp.path());
    return replaceContent(workingDatabase, temp.path(), safetyFolder, when);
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
        if (sqlite3_extended_errcode(db.db()) == SQLITE_READONLY_ROLLBACK) {
            const QString name = QDir::toNativeSeparators(info.absoluteFilePath());
            return QStringLiteral("A program stopped while it was writing this database: its unfinished change, "
                                  "kept in the file ") + name + QStringLiteral("-journal beside it, must be undone "
                                  "before the database can be read, and it cannot be undone here because the file "
                                  "or its folder may not be written. Copy both files into a folder where you may "
                                  "write, and choose the database there.");
        }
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

void undoUnfinishedChange(const QString &path)
{
    if (!QFileInfo::exists(path + QStringLiteral("-journal")))
        return;
    // Opened for writing, SQLite rolls the journal back at the first read.
    Handle db(path, SQLITE_OPEN_READWRITE);
    if (db.ok())
        firstText(db.db(), "SELECT count(*) FROM sqlite_master");
}

QStringList missingSchemaParts(const QString &path)
{
    static const QList<std::pair<QString, QStringList>> wanted = [] {
        Handle model(QStringLiteral(":memory:"), SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY);
        for (const QString &statement : kivo::schema::workingDatabaseStatements())
            sqlite3_exec(model.db(), statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        return tablesAndColumns(model.db());
    }();
    Handle db(path, SQLITE_OPEN_READONLY);
    QMap<QString, QSet<QString>> present; // lower-case names: SQLite compares names blind to case
    for (const auto &[table, columns] : tablesAndColumns(db.db())) {
        QSet<QString> &set = present[table.toLower()];
        for (const QString &column : columns)
            set.insert(column.toLower());
    }
    QStringList missing;
    for (const auto &[table, columns] : wanted) {
        const auto found = present.constFind(table.toLower());
        if (found == present.constEnd()) {
            missing << QStringLiteral("the table ") + table;
            continue;
        }
        for (const QString &column : columns) {
            if (!found->contains(column.toLower()))
                missing << table + u'.' + column;
        }
    }
    return missing;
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
    hit(FailPoint::Replace);
    replaceFile(temp, target);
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

int removeLeftovers(const QString &folder)
{
    static const QRegularExpression ours(
        QStringLiteral(R"(^\..+\.([A-Za-z0-9-]+)\.(\d+)\.[0-9a-f]{8}\.tmp(-journal)?$)"));
    // Earlier versions named them without computer and process.
    static const QRegularExpression older(QStringLiteral(R"(^\..+\.[0-9a-f]{8}\.tmp(-journal)?$)"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList({QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp-journal")},
                                                             QDir::Files | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        bool stale = false;
        const QRegularExpressionMatch m = ours.match(entry.fileName());
        if (m.hasMatch()) {
            // A process of this computer that has ended; another computer's only after a day,
            // as it may still be at work in a shared folder.
            const bool here = m.captured(1) == hostTag();
            const pid_t pid = pid_t(m.captured(2).toLongLong());
            stale = here ? (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
                         : entry.lastModified().toUTC() < now.addDays(-1);
        } else if (older.match(entry.fileName()).hasMatch()) {
            stale = entry.lastModified().toUTC() < now.addSecs(-3600);
        }
        if (stale && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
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
