/*
 * Gives the real time or one fixed moment shared by the whole process; today() goes through now(),
 * so both follow setFixed() until reset() clears the moment.
 */
#include "platform/Clock.h"

#include <optional>

namespace kivo {

namespace {
std::optional<QDateTime> &fixedMoment()
{
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    if (fixedMoment())
        return *fixedMoment();
    return QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void Clock::reset()
{
    fixedMoment().reset();
}

bool Clock::isFixed()
{
    return fixedMoment().has_value();
}

} // namespace kivo
