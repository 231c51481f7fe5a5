#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

class Connection;

// Removing persons and groups from a database. Each call is one transaction: a failure leaves
// every row as it was and throws DbError.

// The person's People row and the rows of the six result tables.
void deletePupil(Connection &connection, const QString &studentCode);

// Everybody (wholeList) or the members of one group: their result rows and People rows; the
// groups table is left alone. Returns the number of People rows deleted.
int deletePupilsInGroup(Connection &connection, const QString &groupName, bool wholeList);

// The group's rows of KIVO_Groups; its members, if any, are not touched.
void deleteGroup(Connection &connection, const QString &groupName);

} // namespace kivo
