#pragma once

#include <QString>
#include <QStringList>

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
// It is made as "<path>.XXXXXX.part" and moved into place once its tables are committed; a
// failure or a stop signal removes the part and its journal again.
void createConvertedDatabase(const QString &path);

// Makes the empty converted database at `path` (whose folder exists) unless there is one;
// true when it made it. The parts that runs killed while making one left behind are removed.
bool ensureConvertedDatabase(const QString &path);

// Removes a converted database that this run made, with a journal that a failed write left
// beside it; adds the files it removed to `removed`.
void removeConvertedDatabase(const QString &path, QStringList &removed);

} // namespace kivo::legacy
