#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

class Connection;

namespace schema {

// The product's row in Customer_Details.
inline constexpr const char *ProductCode = "KIVOPLUS";
inline constexpr const char *DefaultGroup = "Universal";

// The six result tables, in the order a new person's rows are written.
const QStringList &resultTables();

// CREATE TABLE statements of the working database at version 5.1, and of the image database.
QStringList workingDatabaseStatements();
QStringList imageDatabaseStatements();
// Table names of each, in creation order.
QStringList workingDatabaseTables();
QStringList imageDatabaseTables();

// The groups table as the version 5.1 upgrade makes it, and its first row.
QString groupsTableStatement();
QString universalGroupStatement();

// Creates every table on an empty database and writes the product row (institution empty,
// the given administrator password text, print-own-report off) and the "Universal" group.
void createWorkingDatabase(Connection &connection, const QString &adminPasswordText);
void createImageDatabase(Connection &connection);

} // namespace schema
} // namespace kivo
