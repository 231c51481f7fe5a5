#pragma once

#include <QtGlobal>

#include <random>

namespace kivo {

// The run's one random generator: seeded once from the system at first use, seedable in tests.
class Random
{
public:
    static Random &instance();

    void seed(quint32 value);
    // A whole number in [lowInclusive, highExclusive). highExclusive must exceed lowInclusive.
    int bounded(int lowInclusive, int highExclusive);
    // For std::shuffle and the like.
    std::mt19937 &engine() { return m_engine; }

private:
    Random();
    std::mt19937 m_engine;
};

} // namespace kivo
