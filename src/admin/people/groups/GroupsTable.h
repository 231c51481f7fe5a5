#pragma once

#include <QList>
#include <QString>

namespace kivo {
class Recordset;
}

// A row of KIVO_Groups as the screens list it.
struct GroupEntry
{
    QString GroupName;
    int Show_Name = 0;
    int Dob_as_pw = 0;
};

// The one reading of the groups table that every group list uses: every row, in the table's
// order, however many there are.
namespace kivo::groups {

// The statement that reads them.
QString selectAll();
// The rows of a recordset opened on selectAll(), from its current row to the end.
QList<GroupEntry> readAll(Recordset &rs);

} // namespace kivo::groups
