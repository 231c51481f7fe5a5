/*
 * Deletes people and groups from the database by running parameterised DELETE statements over
 * People, the result tables and KIVO_Groups. Each function opens its own transaction and commits
 * only after its last statement, so the tables stay in step.
 */
#include "admin/people/delete/PeopleDeletion.h"

#include "common/Schema.h"
#include "platform/db/Connection.h"

namespace kivo {

namespace {

// The order in which a person's rows go: People first, then the result tables.
const QStringList &pupilTables()
{
    static const QStringList tables{QStringLiteral("People"),           QStringLiteral("Reasoning"),
                                    QStringLiteral("Word_Construction"), QStringLiteral("Word_Recognition"),
                                    QStringLiteral("DigitSpan"),         QStringLiteral("VerbalIQ"),
                                    QStringLiteral("VerbalIQ_Times")};
    return tables;
}

} // namespace

// Each table has its own DELETE keyed by StudentCode. A code with no rows in a table deletes
// nothing there, so a person without results goes through too.
void deletePupil(Connection &connection, const QString &studentCode)
{
    Transaction transaction(connection);
    for (const QString &table : pupilTables())
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE StudentCode = ?code").arg(table),
                           {{QStringLiteral("code"), studentCode}});
    transaction.commit();
}

int deletePupilsInGroup(Connection &connection, const QString &groupName, bool wholeList)
{
    // The same subquery picks the people for every result table. With wholeList, groupName goes
    // unused, and result rows whose StudentCode has no People row stay.
    const QString members = wholeList ? QStringLiteral("SELECT StudentCode FROM People")
                                      : QStringLiteral("SELECT StudentCode FROM People WHERE GroupName = ?group COLLATE NAMES");
    const QVariantMap params = wholeList ? QVariantMap{} : QVariantMap{{QStringLiteral("group"), groupName}};

    Transaction transaction(connection);
    // The result rows first, while People still says whose they are.
    for (const QString &table : schema::resultTables())
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE StudentCode IN (%2)").arg(table, members), params);
    // This condition must match the one in members, or people would lose their results but keep
    // their People row.
    const qint64 deleted =
        wholeList ? connection.execute(QStringLiteral("DELETE FROM People"))
                  : connection.execute(QStringLiteral("DELETE FROM People WHERE GroupName = ?group COLLATE NAMES"), params);
    transaction.commit();
    return int(deleted);
}

// Callers that want the members gone must call deletePupilsInGroup as well.
void deleteGroup(Connection &connection, const QString &groupName)
{
    Transaction transaction(connection);
    connection.execute(QStringLiteral("DELETE FROM KIVO_Groups WHERE GroupName = ?group COLLATE NAMES"),
                       {{QStringLiteral("group"), groupName}});
    transaction.commit();
}

} // namespace kivo
