/*
 * Repeats connecting and running the task until it succeeds or the box is answered with anything
 * but Retry.
 */
#include "common/DbTask.h"

#include "common/DbUi.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

namespace kivo {

bool runDbTask(const QString &connectionString, const std::function<void(Connection &)> &task,
               const std::function<void()> &beforeBox)
{
    for (;;) {
        try {
            // Local to the try block, so it is already destroyed when the handler runs and the box
            // stands.
            Connection connection;
            connection.open(connectionString);
            task(connection);
            return true;
        } catch (const DbError &error) {
            if (beforeBox)
                beforeBox();
            if (showDbErrorBox(error) != AdoBoxAnswer::Retry)
                return false; // Ignore, or Abort when a test keeps the program alive
        }
    }
}

} // namespace kivo
