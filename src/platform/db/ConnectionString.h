#pragma once

#include <QString>

namespace kivo {

// The database file named by "Provider=...;Data Source=PATH" (keys in any letter case, the
// value optionally in quotes), with "\" turned into "/". Empty when no Data Source is given.
QString dataSourceOf(const QString &connectionString);

// "Provider=...;Data Source=" followed by the path, the form the programs keep.
QString connectionStringFor(const QString &path);

// The same with ";Mode=Read": connections opened on it may only read (SQLite's read-only mode).
QString readOnlyConnectionStringFor(const QString &path);
// True when the connection string asks for "Mode=Read" (keys and value in any letter case).
bool isReadOnlyConnectionString(const QString &connectionString);

} // namespace kivo
