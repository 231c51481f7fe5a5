/*
 * Builds the what() text from all three parts, as in "no such table: T (SQLite 1)".
 */
#include "platform/db/DbError.h"

namespace kivo {

DbError::DbError(int number, const QString &source, const QString &description)
    : std::runtime_error(QStringLiteral("%1 (%2 %3)").arg(description, source).arg(number).toStdString())
    , m_number(number)
    , m_source(source)
    , m_description(description)
{
}

} // namespace kivo
