/*
 * Holds the program's one person list, created empty at first use.
 */
#include "admin/core/StudentList.h"

StudentListData &StudentList()
{
    static StudentListData list;
    return list;
}
