#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

struct sqlite3;
struct sqlite3_stmt;

namespace kivo::detail {

// One prepared statement with its values bound: the layer's own building block.
// Markers "?name" take their values from `params` by name (the key may also carry the "?").
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql, const QVariantMap &params = {});
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // True while it delivers a row; false once done.
    bool step();
    void runToEnd();

    int columnCount() const;
    QString columnName(int i) const;
    QString tableName(int i) const;  // the table a column comes from, empty for expressions
    QString originName(int i) const; // the column's own name in that table
    QVariant value(int i) const;
    bool isReadOnly() const;

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

[[noreturn]] void throwSqliteError(sqlite3 *db, int rc, const QString &context = {});

// Counts data statements for the failure seam (FaultInjection.h); throws when one is to fail.
void countDataStatement();

} // namespace kivo::detail
