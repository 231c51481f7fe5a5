#include "common/VersionUpgrade.h"

#include "common/DbUi.h"
#include "common/Password.h"
#include "common/ProductRow.h"
#include "common/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QList>

#include <stdexcept>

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

namespace {

// A password that an older version stored in clear text, and where it stands.
struct ClearPassword
{
    QString table;
    QString column;
    qint64 rowid = 0;
    QString stored; // as it stands in the column
    QString clear;  // the text that typed passwords are compared with
};

// The clear-text passwords of one column; none when the table or column does not exist yet.
void collectClear(Connection &connection, const QString &table, const QString &column, const QString &condition,
                  bool trimmed, QList<ClearPassword> &out)
{
    if (!connection.tableNames().contains(table, Qt::CaseInsensitive)
        || !connection.columnNames(table).contains(column, Qt::CaseInsensitive))
        return;
    Recordset rows;
    rows.open(connection,
              QStringLiteral("SELECT rowid AS r, %1 AS p FROM %2 WHERE %1 IS NOT NULL AND %1 <> ''%3")
                  .arg(column, table, condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
              LockType::ReadOnly, condition.isEmpty() ? QVariantMap() : productRow::parameters());
    for (; !rows.eof(); rows.moveNext()) {
        const QString stored = rows.field(QStringLiteral("p")).toString();
        const QString clear = trimmed ? stored.trimmed() : stored;
        if (!isPasswordHash(clear) && !clear.isEmpty())
            out.append({table, column, rows.field(QStringLiteral("r")).toLongLong(), stored, clear});
    }
}

// People's and the groups' passwords (compared as stored) and the administrator password of the
// product row (compared trimmed).
QList<ClearPassword> clearPasswords(Connection &connection)
{
    QList<ClearPassword> found;
    collectClear(connection, QStringLiteral("People"), QStringLiteral("password"), {}, false, found);
    collectClear(connection, QStringLiteral("KIVO_Groups"), QStringLiteral("Password"), {}, false, found);
    collectClear(connection, QStringLiteral("Customer_Details"), QStringLiteral("Admin_Password"),
                 productRow::condition(), true, found);
    return found;
}

void addLoginColumns(Connection &connection)
{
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
}

// The passwords are hashed (on all cores) before the transaction; in it, the login columns are
// added when asked, and each clear password still as it was found is replaced by its hash.
bool upgrade(const QString &connectionString, bool withLoginColumns)
{
    try {
        Connection connection;
        connection.open(connectionString);
        const QList<ClearPassword> clear = clearPasswords(connection);
        if (!withLoginColumns && clear.isEmpty())
            return true;
        QStringList texts;
        for (const ClearPassword &c : clear)
            texts << c.clear;
        const QStringList hashes = hashPasswords(texts);

        Transaction transaction(connection);
        if (withLoginColumns)
            addLoginColumns(connection);
        for (int i = 0; i < clear.size(); ++i) {
            const ClearPassword &c = clear.at(i);
            connection.execute(QStringLiteral("UPDATE %1 SET %2 = ?hash WHERE rowid = ?r AND %2 = ?stored").arg(c.table, c.column),
                               {{QStringLiteral("hash"), hashes.at(i)},
                                {QStringLiteral("r"), c.rowid},
                                {QStringLiteral("stored"), c.stored}});
        }
        transaction.commit();
        return true;
    } catch (const DbError &error) {
        dbUi().okBox(QStringLiteral("Error with updating to v5.1 database: ") + error.description()
                     + QStringLiteral(" - Error number ") + QString::number(error.number()));
        return false;
    } catch (const std::exception &error) {
        dbUi().okBox(QStringLiteral("Error with updating to v5.1 database: ") + QString::fromUtf8(error.what()));
        return false;
    }
}

} // namespace

bool Upgrade_To_Version51(const QString &connectionString)
{
    return upgrade(connectionString, true);
}

bool Upgrade_Database(const QString &connectionString)
{
    return upgrade(connectionString, !Is_Version51_Database(connectionString));
}

} // namespace kivo
