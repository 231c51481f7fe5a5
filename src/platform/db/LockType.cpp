/*
 * Turns lock names into enum values by a chain of string comparisons.
 */
#include "platform/db/LockType.h"

namespace kivo {

LockType lockTypeFromName(const QString &name)
{
    if (name == QLatin1String("Optimistic"))
        return LockType::Optimistic;
    if (name == QLatin1String("ReadOnly"))
        return LockType::ReadOnly;
    if (name == QLatin1String("Pessimistic"))
        return LockType::Pessimistic;
    if (name == QLatin1String("BatchOptimistic"))
        return LockType::BatchOptimistic;
    // A misspelt name, such as "optimistic", ends here and cannot write.
    return LockType::ReadOnly;
}

} // namespace kivo
