/*
 * Reads an old database through SQLite's C API, over one read-only connection that lives as long
 * as the object. The constructor opens the file and checks it, so the table methods only ever run
 * on a file whose check said "ok". A table is read by matching the requested name against the
 * names in the schema, then copying its rows into memory. Damage and an unfinished change are
 * thrown as 3049, an unknown table as 3078, and other failures to open or check under SQLite's own
 * primary code.
 */
#include "shell/legacy/OldSqliteDatabase.h"

#include "library/TracedError.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace kivo::legacy {

OldSqliteDatabase::OldSqliteDatabase(const QString &path)
    : OldDatabase(path)
{
    // An absolute path keeps SQLite from giving a name a special meaning: a relative ":memory:"
    // would open an empty database in memory instead of the file.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const int rc = sqlite3_open_v2(absolute.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message and has to be
        // closed; the text is copied first because it belongs to the connection.
        const QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw TracedError(rc & 0xff, QStringLiteral("SQLite"), QStringLiteral("%1: %2").arg(message, path));
    }
    // Set before the check, the first real read, so that a lock held by another program is waited
    // for up to 10 seconds.
    sqlite3_busy_timeout(m_db, 10000);
    // Nothing is written: a read-only connection cannot change the file, nor its journal mode.
    sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    try {
        check();
    } catch (...) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw;
    }
}

// A damaged file can read as rows of nonsense (a page of another table read as persons), so
// the file's structure is checked before anything is read from it.
void OldSqliteDatabase::check()
{
    sqlite3_stmt *statement = nullptr;
    // SQLite reads the file only when a statement needs it, so a file that is no database at all
    // shows up here and not at the open. The argument 1 ends the check at its first problem, so
    // one row tells the outcome.
    int rc = sqlite3_prepare_v2(m_db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    QString verdict;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
    }
    sqlite3_finalize(statement);
    if (rc == SQLITE_ROW && verdict == u"ok")
        return;
    if (rc == SQLITE_ROW) {
        throw TracedError(3049, oldDatabaseSource(),
                          QStringLiteral("The old database is damaged: the SQLite file fails its check (%1): %2")
                              .arg(verdict, path()));
    }
    // No row came, so the check itself could not run. The extended code is needed to tell a
    // pending rollback from other read-only errors, which share its primary code.
    const int extended = sqlite3_extended_errcode(m_db);
    if (extended == SQLITE_READONLY_ROLLBACK) {
        // Finishing or undoing that change would write to the old file, which is only read here.
        throw TracedError(3049, oldDatabaseSource(),
                          QStringLiteral("The old database has an unfinished change beside it, in %1-journal; both "
                                         "are left as they are, and the file converts once a program that may "
                                         "write to it has finished or undone that change: %1")
                              .arg(path()));
    }
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    // The low byte is the primary code, so the more specific kinds of corruption count as damage
    // too.
    if ((extended & 0xff) == SQLITE_CORRUPT || (extended & 0xff) == SQLITE_NOTADB) {
        throw TracedError(3049, oldDatabaseSource(),
                          QStringLiteral("The old database is damaged: %1: %2").arg(message, path()));
    }
    // An extended code such as 261 (busy, in recovery) is reported as its primary code: 261 & 0xff
    // = 5.
    throw TracedError(extended & 0xff, QStringLiteral("SQLite"), QStringLiteral("%1: %2").arg(message, path()));
}

OldSqliteDatabase::~OldSqliteDatabase()
{
    sqlite3_close_v2(m_db);
}

QStringList OldSqliteDatabase::tableNames()
{
    try {
        QStringList names;
        // An unescaped underscore matches any character in LIKE, which would also hide a user's
        // table named "sqlite1".
        detail::Statement statement(m_db, QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        while (statement.step())
            names << statement.value(0).toString();
        return names;
    } catch (const std::exception &) {
        TracedError error = currentError(QStringLiteral("SQLite"));
        error.setDescription(error.description() + QStringLiteral(": ") + path());
        throw error;
    }
}

OldTable OldSqliteDatabase::readTable(const QString &name, const RowRules &)
{
    OldTable table;
    // This lookup stays outside the try below, since its errors already carry the path. Asking for
    // "people" finds "People", and the result keeps the file's spelling.
    for (const QString &existing : tableNames()) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            table.name = existing;
    }
    if (table.name.isEmpty())
        throw TracedError(3078, oldDatabaseSource(),
                          QStringLiteral("The old database has no table %1: %2").arg(name, path()));
    try {
        // A table name cannot be bound as a parameter, so it is quoted into the text.
        detail::Statement statement(m_db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoteIdentifier(table.name)));
        // Columns are taken before the first step, so an empty table still reports them.
        for (int i = 0; i < statement.columnCount(); ++i)
            table.columns << statement.columnName(i);
        while (statement.step()) {
            QVariantList row;
            row.reserve(table.columns.size());
            for (int i = 0; i < table.columns.size(); ++i)
                row << statement.value(i);
            table.rows << row;
        }
    } catch (const std::exception &) {
        throw currentError(QStringLiteral("SQLite"));
    }
    return table;
}

} // namespace kivo::legacy
