#pragma once

#include <QString>

#include <functional>

namespace kivo {

class Connection;

// Opens the database and runs one task on it. A database error shows the Abort/Retry/Ignore box
// (DbUi): Abort ends the program, Retry runs the whole task again on a fresh connection, Ignore
// gives up. `beforeBox`, when given, runs after each failure before the box stands (a screen hides
// its progress bar, say). True when the task ran to its end.
bool runDbTask(const QString &connectionString, const std::function<void(Connection &)> &task,
               const std::function<void()> &beforeBox = {});

} // namespace kivo
