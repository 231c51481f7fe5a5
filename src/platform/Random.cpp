/*
 * Draws whole numbers from one shared engine, whose sequence seed() restarts for repeatable runs.
 */
#include "platform/Random.h"

#include <stdexcept>

namespace kivo {

Random::Random()
    : m_engine(std::random_device{}())
{
}

Random &Random::instance()
{
    static Random r;
    return r;
}

void Random::seed(quint32 value)
{
    m_engine.seed(value);
}

int Random::bounded(int lowInclusive, int highExclusive)
{
    if (highExclusive <= lowInclusive)
        throw std::invalid_argument("Random::bounded: empty range");
    // Both ends are included here, so bounded(1, 7) draws 1 to 6.
    std::uniform_int_distribution<int> d(lowInclusive, highExclusive - 1);
    return d(m_engine);
}

} // namespace kivo
