/*
 * Holds one process-wide atomic countdown that data statements tick down, throwing an injected I/O
 * error when it reaches zero.
 */
#include "platform/db/FaultInjection.h"

#include "platform/db/DbError.h"
#include "platform/db/Statement.h"

#include <atomic>

#include <sqlite3.h>

namespace kivo {

namespace {
std::atomic<int> g_failIn{0};
}

void faults::failDataStatement(int n)
{
    g_failIn = n;
}

void faults::clear()
{
    g_failIn = 0;
}

void detail::countDataStatement()
{
    // Zero or less means no failure is set.
    if (g_failIn.load() <= 0)
        return;
    if (--g_failIn == 0)
        throw DbError(SQLITE_IOERR, QStringLiteral("SQLite"), QStringLiteral("disk I/O error (injected)"));
}

} // namespace kivo
