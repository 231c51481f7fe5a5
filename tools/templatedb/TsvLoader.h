#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

class Connection;

// Loads one tab-separated file into the table of the same name: the first line names the
// columns, every further line is one row, inserted in file order (which is the table order the
// programs read). In a cell "\t", "\n" and "\\" stand for a tab, a line break and a backslash.
// An empty cell is empty text in a text column and null in any other. A cell of a BLOB column
// names a file, looked for in `fileDirs` and then beside the TSV file; its bytes are stored.
// Throws std::runtime_error with the file and line on any fault.
void loadTsvFile(Connection &connection, const QString &tsvPath, const QStringList &fileDirs);

} // namespace kivo
