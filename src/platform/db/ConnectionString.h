#pragma once

#include <QString>

namespace kivo {

// The database file named by "Provider=...;Data Source=PATH" (keys in any letter case, the
// value optionally in quotes), with "\" turned into "/". Empty when no Data Source is given.
QString dataSourceOf(const QString &connectionString);

// "Provider=...;Data Source=" followed by the path, the form the programs keep.
QString connectionStringFor(const QString &path);

} // namespace kivo
