#pragma once

#include <QString>

#include <functional>

namespace kivo {

class Connection;

// Opens the database and runs one task on it. A database error shows the Abort/Retry/Ignore box
// (DbUi): Abort ends the program, Retry runs the whole task again on a fresh connection, Ignore
// gives up. True when the task ran to its end.
bool runDbTask(const QString &connectionString, const std::function<void(Connection &)> &task);

} // namespace kivo
