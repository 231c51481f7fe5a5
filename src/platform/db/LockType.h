#pragma once

#include <QString>

namespace kivo {

// Recordset lock types, numbered as the callers know them.
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

// "Optimistic", "ReadOnly", "Pessimistic", "BatchOptimistic", compared exactly (case counts);
// any other name gives the read-only default.
LockType lockTypeFromName(const QString &name);

// Every lock but ReadOnly lets the recordset add, change and delete rows. Batch optimistic
// writes at once like optimistic: nothing caches changes until a batch update.
inline bool allowsWrites(LockType lock) { return lock != LockType::ReadOnly; }

} // namespace kivo
