/*
 * Opens or creates an SQLite file, readies it and runs statements on one handle, m_db, which is
 * null while closed. open finds the path and leaves the rest to openFile, where a failure after
 * the handle is stored closes the connection before the error goes out. Statements with parameters
 * or results go through detail::Statement, fixed commands through control. Whether a transaction
 * is open is asked of SQLite's autocommit flag, not kept in a member; Transaction ties a begin to
 * a commit or a rollback.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/NamesCollation.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace kivo {

namespace {
// A connection is used by the thread that opened it, one statement at a time, so SQLite need not lock it
// on every call: reading a column otherwise takes and releases a lock, a third of the time a scoring of
// everybody spends reading its rows.
constexpr int kOneThread = SQLITE_OPEN_NOMUTEX;
} // namespace

Connection::~Connection()
{
    close();
}

void Connection::open(const QString &connectionString)
{
    const QString path = dataSourceOf(connectionString);
    if (path.isEmpty())
        throw DbError(DbError::BadConnectionString, QStringLiteral("KivoDb"),
                      QStringLiteral("The connection string names no Data Source: %1").arg(connectionString));
    openFile(path, isReadOnlyConnectionString(connectionString));
}

void Connection::openFile(const QString &path, bool readOnly)
{
    // Closing first means that a failed open leaves the connection closed, not still on the
    // earlier file.
    close();
    // An absolute path never reads as a "file:" URI.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(absolute.toUtf8().constData(), &db,
                                   (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | kOneThread, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite usually hands out a handle even when opening fails, and it must be closed; the
        // message is copied before that because it belongs to the handle.
        sqlite3_close(db);
        // The low byte is the primary result code: an extended code such as 270 becomes 14,
        // SQLITE_CANTOPEN.
        throw DbError(rc & 0xff, QStringLiteral("SQLite"), QStringLiteral("%1: %2").arg(message, path));
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    m_db = db;
    m_path = absolute;
    // m_db and m_path must be set by now, since the registration uses both and closes the
    // connection if it fails.
    addNamesCollation();
    // A read-only connection checks that the schema can be read but leaves the journal mode as it
    // finds it, because switching it writes to the file.
    if (readOnly) {
        try {
            detail::Statement schema(m_db, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
            schema.runToEnd();
        } catch (const DbError &error) {
            close();
            throw DbError(error.number(), error.source(), error.description() + QStringLiteral(": ") + path);
        }
        return;
    }
    try {
        // Reading the schema proves the file is a database (a text file opens without complaint).
        detail::Statement schema(m_db, QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        schema.runToEnd();
        detail::Statement probe(m_db, QStringLiteral("PRAGMA journal_mode"));
        QString mode;
        if (probe.step())
            mode = probe.value(0).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) {
            detail::Statement toDelete(m_db, QStringLiteral("PRAGMA journal_mode=DELETE"));
            toDelete.runToEnd();
        }
    } catch (const DbError &error) {
        // The statements of the try block are already destroyed here, so none is left on the
        // handle when it closes.
        close();
        throw DbError(error.number(), error.source(), error.description() + QStringLiteral(": ") + path);
    }
}

void Connection::createFile(const QString &path)
{
    close();
    // Checked by hand because SQLITE_OPEN_CREATE opens an existing file without an error.
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("KivoDb"), QStringLiteral("The file exists already: %1").arg(path));
    const QString absolute = QFileInfo(path).absoluteFilePath();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(absolute.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kOneThread, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(rc & 0xff, QStringLiteral("SQLite"), QStringLiteral("%1: %2").arg(message, path));
    }
    sqlite3_busy_timeout(db, BusyTimeoutMs);
    m_db = db;
    m_path = absolute;
    addNamesCollation();
    // The page size takes effect only while the database is still empty, so it is set before any
    // table is made.
    control("PRAGMA page_size = 4096");
    control("PRAGMA journal_mode = DELETE");
}

void Connection::addNamesCollation()
{
    if (!registerNamesCollation(m_db)) {
        // close() clears m_path, so the message needs a copy taken before it.
        const QString path = m_path;
        close();
        throw DbError(SQLITE_ERROR, QStringLiteral("KivoDb"),
                      QStringLiteral("The names collation could not be registered: %1").arg(path));
    }
}

void Connection::close() noexcept
{
    if (!m_db)
        return;
    // Autocommit is off just while a transaction is open.
    if (!sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Unlike sqlite3_close, this does not refuse when a statement is still unfinalized: the handle
    // is released once the last one is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
}

void Connection::requireOpen() const
{
    if (!m_db)
        throw DbError(DbError::ObjectClosed, QStringLiteral("KivoDb"), QStringLiteral("The connection is not open"));
}

qint64 Connection::execute(const QString &sql, const QVariantMap &params)
{
    requireOpen();
    detail::Statement statement(m_db, sql, params);
    // Counted before it runs, so a writing statement that then fails has been counted too.
    if (!statement.isReadOnly())
        detail::countDataStatement();
    statement.runToEnd();
    // SQLite counts the rows of the latest INSERT, UPDATE or DELETE; other kinds of statement
    // leave that count unchanged.
    return sqlite3_changes64(m_db);
}

QVariant Connection::scalar(const QString &sql, const QVariantMap &params)
{
    requireOpen();
    detail::Statement statement(m_db, sql, params);
    if (!statement.isReadOnly())
        detail::countDataStatement();
    QVariant result;
    // One step is enough: further rows are not fetched, and with no row the result stays null.
    if (statement.step() && statement.columnCount() > 0)
        result = statement.value(0);
    return result;
}

qint64 Connection::lastInsertRowId() const
{
    requireOpen();
    return sqlite3_last_insert_rowid(m_db);
}

void Connection::control(const char *sql)
{
    requireOpen();
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        detail::throwSqliteError(m_db, rc);
}

void Connection::beginImmediate()
{
    control("BEGIN IMMEDIATE");
}

void Connection::commit()
{
    control("COMMIT");
}

void Connection::rollback() noexcept
{
    // SQLite ends the transaction by itself after some errors, such as a full disk, and a ROLLBACK
    // would then have nothing to undo. The result is ignored, as nothing may be thrown from here.
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Connection::inTransaction() const
{
    return m_db && !sqlite3_get_autocommit(m_db);
}

QStringList Connection::tableNames() const
{
    requireOpen();
    // In LIKE a bare "_" matches any character, so without the escape a user table named
    // "sqlite3data" would be left out as well.
    detail::Statement statement(m_db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (statement.step())
        names << statement.value(0).toString();
    return names;
}

QStringList Connection::columnNames(const QString &table) const
{
    requireOpen();
    detail::Statement statement(m_db, QStringLiteral("SELECT name FROM pragma_table_info(?table) ORDER BY cid"),
                                {{QStringLiteral("table"), table}});
    QStringList names;
    while (statement.step())
        names << statement.value(0).toString();
    if (names.isEmpty())
        throw DbError(SQLITE_ERROR, QStringLiteral("SQLite"), QStringLiteral("no such table: %1").arg(table));
    return names;
}

void Connection::addColumn(const QString &table, const QString &column, const QString &typeText)
{
    // Identifiers cannot be bound as parameters, so both names are quoted into the text; typeText
    // goes in as it stands.
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quoteIdentifier(table), quoteIdentifier(column), typeText));
}

Transaction::Transaction(Connection &connection)
    : m_connection(connection)
{
    // If this throws, the object was never constructed and its destructor does not run, so nothing
    // is rolled back.
    m_connection.beginImmediate();
}

Transaction::~Transaction()
{
    if (!m_done)
        m_connection.rollback();
}

void Transaction::commit()
{
    m_connection.commit();
    // Set only after the commit succeeds: when it throws, the destructor still rolls back.
    m_done = true;
}

} // namespace kivo
