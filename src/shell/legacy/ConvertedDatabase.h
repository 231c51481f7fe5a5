#pragma once

#include <QString>

namespace kivo {
class Connection;
}

namespace kivo::legacy {

// Runs a schema script: statements end with ";", lines starting with "--" are comments.
void runSqlScript(Connection &db, const QString &script);

// The converted database's place under a program folder: "system/Ostra05ConversionDB.mdb".
QString convertedDatabasePath(const QString &baseDirectory);

// Makes an empty converted database (Ostra_People and the nine result tables, no rows) at
// `path`, from the schema the build also makes the installed one from. The file must not exist.
void createConvertedDatabase(const QString &path);

} // namespace kivo::legacy
