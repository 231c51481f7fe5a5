#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct sqlite3;

namespace kivo {

// One connection to a database file. Opening never creates a file: a missing file is an error.
// Rollback journal (a file in WAL mode is switched back), busy timeout of 10 s, and the names
// collation (NamesCollation.h) registered.
// Every failure throws DbError.
class Connection
{
public:
    static constexpr int BusyTimeoutMs = 10000;

    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Makes a new, empty database file (page size 4096, rollback journal) and leaves it open.
    // Fails when the file exists: only the generator and tests make database files.
    void createFile(const QString &path);
    // "Provider=...;Data Source=PATH", with ";Mode=Read" for a read-only connection.
    void open(const QString &connectionString);
    // `readOnly`: SQLite's read-only mode; every write fails ("attempt to write a readonly database").
    void openFile(const QString &path, bool readOnly = false);
    // Closing a closed connection is harmless; an open transaction is rolled back.
    void close() noexcept;
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }

    // Runs one statement that returns no rows; "?name" markers take their values from
    // `params`. Returns the number of rows changed.
    qint64 execute(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row, or a null QVariant when there is none.
    QVariant scalar(const QString &sql, const QVariantMap &params = {});
    qint64 lastInsertRowId() const;

    // BEGIN IMMEDIATE: the write lock is taken at once (waiting up to the busy timeout), so two
    // writers never deadlock half-way.
    void beginImmediate();
    void commit();
    void rollback() noexcept;
    bool inTransaction() const;

    // Schema: user tables in creation order (SQLite's own tables left out), a table's columns
    // in order, and adding a column. Names come from code.
    QStringList tableNames() const;
    QStringList columnNames(const QString &table) const;
    void addColumn(const QString &table, const QString &column, const QString &typeText);

private:
    void requireOpen() const;
    void control(const char *sql);
    void addNamesCollation();

    sqlite3 *m_db = nullptr;
    QString m_path;
};

// Rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace kivo
