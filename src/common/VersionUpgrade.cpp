#include "common/VersionUpgrade.h"

#include "common/DbUi.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace kivo {

bool Groups_Table_Exists(const QString &connectionString)
{
    Connection connection;
    connection.open(connectionString);
    bool found = false;
    for (const QString &name : connection.tableNames()) {
        if (name.startsWith(QLatin1String("MSys")))
            continue;
        if (name == QLatin1String("KIVO_Groups"))
            found = true;
    }
    return found;
}

bool DobAsPw_Field_Exists(const QString &connectionString)
{
    Connection connection;
    connection.open(connectionString);
    return connection.columnNames(QStringLiteral("People")).contains(QStringLiteral("Dob_as_pw"), Qt::CaseSensitive);
}

bool Is_Version51_Database(const QString &connectionString)
{
    const bool groups = Groups_Table_Exists(connectionString);
    const bool dobAsPw = DobAsPw_Field_Exists(connectionString);
    return groups && dobAsPw;
}

bool Upgrade_To_Version51(const QString &connectionString)
{
    try {
        Connection connection;
        connection.open(connectionString);
        Transaction transaction(connection);
        connection.execute(schema::groupsTableStatement());
        connection.execute(schema::universalGroupStatement());
        connection.addColumn(QStringLiteral("People"), QStringLiteral("Show_Name"), QStringLiteral("NUMBER"));
        connection.addColumn(QStringLiteral("People"), QStringLiteral("GroupName"), QStringLiteral("TEXT(50) COLLATE NOCASE"));
        connection.addColumn(QStringLiteral("People"), QStringLiteral("password"), QStringLiteral("TEXT(50) NULL"));
        connection.addColumn(QStringLiteral("People"), QStringLiteral("Dob_as_pw"), QStringLiteral("NUMBER"));
        connection.execute(QStringLiteral("UPDATE People SET Show_Name = 1"));
        connection.execute(QStringLiteral("UPDATE People SET GroupName = 'Universal'"));
        connection.execute(QStringLiteral("UPDATE People SET Dob_as_pw = 1"));
        connection.execute(QStringLiteral("UPDATE People SET password = NULL"));
        // SQLite text columns take empty text as they are: nothing to allow for "password".
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        dbUi().okBox(QStringLiteral("Error with updating to v5.1 database: ") + error.description()
                     + QStringLiteral(" - Error number ") + QString::number(error.number()));
        return false;
    }
}

} // namespace kivo
