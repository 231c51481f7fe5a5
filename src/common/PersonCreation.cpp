/*
 * Adds a person together with one row in each result table, all under the same student code, and
 * tells whether a code is already taken. Both functions take their tables from
 * schema::resultTables(), so a table added there is filled and searched alike. Creation does not
 * look for an existing code itself; that is left to the caller.
 */
#include "common/PersonCreation.h"

#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlText.h"

#include <optional>

namespace kivo {

void createPersonWithResultRows(Connection &connection, const NewPerson &person,
                                const std::function<void(int)> &progress)
{
    // Begun only when the caller has no transaction open. Otherwise the rows join the caller's,
    // and committing them is the caller's task.
    std::optional<Transaction> transaction;
    if (!connection.inTransaction())
        transaction.emplace(connection);

    connection.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename, Sex, DOB, Reasoning, "
                                      "VerbalIQ, Reading, Spelling, Memory, Show_Name, Dob_as_pw, password, GroupName) "
                                      "VALUES (?code, ?surname, ?forename, ?sex, ?dob, 0, 0, 0, 0, 0, ?show, ?dobpw, "
                                      "?password, ?group)"),
                       {{QStringLiteral("code"), person.StudentCode},
                        {QStringLiteral("surname"), person.Surname},
                        {QStringLiteral("forename"), person.Forename},
                        {QStringLiteral("sex"), person.Sex},
                        {QStringLiteral("dob"), person.DOB},
                        {QStringLiteral("show"), person.Show_Name},
                        {QStringLiteral("dobpw"), person.Dob_as_pw},
                        {QStringLiteral("password"), person.password},
                        {QStringLiteral("group"), person.GroupName}});
    if (progress)
        progress(1);
    const QStringList &tables = schema::resultTables();
    for (int i = 0; i < tables.size(); ++i) {
        // A table name cannot be a bound parameter, so it is quoted into the text while the code
        // is bound.
        connection.execute(QStringLiteral("INSERT INTO %1 (StudentCode) VALUES (?code)").arg(quoteIdentifier(tables.at(i))),
                           {{QStringLiteral("code"), person.StudentCode}});
        // Reported after the third table, between 1 for the person's row and 7 at the end; with
        // fewer than three tables it is left out.
        if (i == 2 && progress)
            progress(4);
    }
    if (transaction)
        transaction->commit();
    if (progress)
        progress(7);
}

bool studentCodeInUse(Connection &connection, const QString &studentCode)
{
    // A result row without a person also makes the code count as in use.
    QStringList tables{QStringLiteral("People")};
    tables << schema::resultTables();
    for (const QString &table : tables) {
        const QVariant found = connection.scalar(
            QStringLiteral("SELECT 1 FROM %1 WHERE StudentCode = ?code LIMIT 1").arg(quoteIdentifier(table)),
            {{QStringLiteral("code"), studentCode}});
        if (!found.isNull())
            return true;
    }
    return false;
}

} // namespace kivo
