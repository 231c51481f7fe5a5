#pragma once

#include "common/Schema.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// A working database of the version before the groups table and the login columns of People:
// every other table and column, the product row ("Old place", administrator password `admin`) and
// `persons` persons "Older, Bob", born 01/02/90.
inline void makeOldDatabase(const QString &path, int persons, const QString &admin = QStringLiteral("old"))
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    kivo::Connection c;
    c.createFile(path);
    kivo::Transaction t(c);
    for (const QString &statement : kivo::schema::workingDatabaseStatements()) {
        if (!statement.startsWith(QStringLiteral("CREATE TABLE KIVO_Groups")))
            c.execute(statement);
    }
    for (const char *column : {"Show_Name", "GroupName", "password", "Dob_as_pw"})
        c.execute(QStringLiteral("ALTER TABLE People DROP COLUMN %1").arg(QString::fromLatin1(column)));
    c.execute(QStringLiteral("INSERT INTO Customer_Details VALUES ('KIVOPLUS', 'Old place', ?admin, 0)"),
              {{QStringLiteral("admin"), admin}});
    for (int i = 0; i < persons; ++i)
        c.execute(QStringLiteral("INSERT INTO People (StudentCode, Surname, Forename, DOB) VALUES (?c, 'Older', 'Bob', "
                                 "'01/02/90')"),
                  {{QStringLiteral("c"), QStringLiteral("OLD%1").arg(i)}});
    t.commit();
}
