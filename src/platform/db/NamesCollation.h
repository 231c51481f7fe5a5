#pragma once

#include <QString>

struct sqlite3;

namespace kivo {

// The collation that persons' and groups' names are ordered and compared by, registered as
// "NAMES" on every connection: Unicode-aware and blind to letter case, so that Çelik sorts among
// the C's and Øberg among the O's, and "year 7" equals "Year 7". Statements name it where they
// order or compare names ("ORDER BY Surname COLLATE NAMES"), so older files whose columns carry
// another collation sort the same way.
inline constexpr char kNamesCollation[] = "NAMES";

// Registers the collation on an open SQLite handle; false when SQLite refuses it.
bool registerNamesCollation(sqlite3 *db);

// <0, 0 or >0 as the collation orders two names.
int compareNames(const QString &a, const QString &b);

} // namespace kivo
