#pragma once

#include "shell/legacy/OldDatabase.h"

struct sqlite3;

namespace kivo::legacy {

// An old database kept as an SQLite file, opened read-only: its journal mode and its bytes
// stay as they are. A file that fails SQLite's quick check is refused as damaged, and one with
// an unfinished change in a journal beside it is refused as it stands.
class OldSqliteDatabase : public OldDatabase
{
public:
    explicit OldSqliteDatabase(const QString &path);
    ~OldSqliteDatabase() override;

    QString format() const override { return QStringLiteral("SQLite"); }
    QStringList tableNames() override;
    OldTable readTable(const QString &name, const RowRules &rules = {}) override;

private:
    void check();

    sqlite3 *m_db = nullptr;
};

} // namespace kivo::legacy
