#pragma once

#include <QString>

namespace kivo {

// A database is of version 5.1 when it has a table named exactly "KIVO_Groups" and People has a
// column named exactly "Dob_as_pw" (letter case counts in both). The checks open connections of
// their own on the connection string and throw DbError when the file cannot be read or has no
// People table.
bool Groups_Table_Exists(const QString &connectionString);
bool DobAsPw_Field_Exists(const QString &connectionString);
bool Is_Version51_Database(const QString &connectionString);

// Adds the groups table with its "Universal" row and the four login columns of People, and
// replaces every password that an older version stored in clear text (the administrator's of the
// product row, people's, groups') by its hash, all in one transaction: on failure nothing is
// changed, the box "Error with updating to v5.1 database: ..." is shown (DbUi::okBox) and the
// result is false.
bool Upgrade_To_Version51(const QString &connectionString);

// Brings a database of any older version to the current one: Upgrade_To_Version51 when it is
// older than 5.1, else only the hashing of clear-text passwords, when it holds any (in one
// transaction too). Throws DbError when the version cannot be read.
bool Upgrade_Database(const QString &connectionString);

} // namespace kivo
