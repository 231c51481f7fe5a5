#pragma once

#include "JetFileWriter.h"

#include <QString>
#include <QVariantMap>

#include <sys/types.h>

// The older product's database for the conversion's tests, from the committed schema script
// tests/data/legacy/old.sql: as an SQLite file, or as the shapes of its tables in a Jet file.
namespace legacyfixtures {

// Makes the SQLite file with the old tables, no rows.
void createOldSqliteDatabase(const QString &path);

// Makes the SQLite file with the old tables holding the rows of `tables` (made for a Jet file),
// as the old product would keep the same data there: a Date/Time as its day-first text, a
// memo as its text, a column the SQLite tables lack (one dropped or added since) left out, and
// the columns that an older row was written without left Null.
void writeOldSqliteDatabase(const QString &path, const QList<jetfile::Table> &tables);

// Every row of a table, as column -> value, in row order.
QList<QVariantMap> tableRows(const QString &path, const QString &table);

// The old tables with the Jet types the old product gave them and no rows: ID and "Pupil ID"
// Long Integer, test codes, flags and counts Integer, dates Date/Time, ages Single, times Double,
// comments Memo, anything else Text.
QList<jetfile::Table> oldJetTables();

// The fields of /proc/PID/stat after the process's name ("state ppid ..."); empty when it is gone.
QList<QByteArray> statOf(pid_t pid);
// The processes whose parent is `parent`.
QList<pid_t> childrenOf(qint64 parent);

} // namespace legacyfixtures
