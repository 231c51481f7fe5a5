/*
 * Reads KIVO_Groups into a list, with selectAll supplying the columns that readAll expects in the
 * recordset.
 */
#include "admin/people/groups/GroupsTable.h"

#include "platform/db/Recordset.h"

namespace kivo::groups {

QString selectAll()
{
    return QStringLiteral("SELECT GroupName, Show_Name, Dob_as_pw FROM KIVO_Groups ORDER BY rowid");
}

QList<GroupEntry> readAll(Recordset &rs)
{
    QList<GroupEntry> entries;
    // The loop leaves the recordset at its end. A NULL name becomes an empty string and NULL flags
    // become 0.
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant name = rs.field(QStringLiteral("GroupName"));
        entries.append({name.isNull() ? QString() : name.toString(), rs.field(QStringLiteral("Show_Name")).toInt(),
                        rs.field(QStringLiteral("Dob_as_pw")).toInt()});
    }
    return entries;
}

} // namespace kivo::groups
