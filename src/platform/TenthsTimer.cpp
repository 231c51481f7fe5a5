/*
 * Each timer stores only its start reading and subtracts it from the current one, both taken from
 * a clock source shared by the whole process.
 */
#include "platform/TenthsTimer.h"

#include <QElapsedTimer>

namespace kivo {

namespace {
struct MonotonicSource
{
    QElapsedTimer real;
    bool manual = false;
    qint64 manualMs = 0;

    MonotonicSource() { real.start(); }
    qint64 nowMs() const { return manual ? manualMs : real.elapsed(); }
};

MonotonicSource &source()
{
    static MonotonicSource s;
    return s;
}
} // namespace

void TenthsTimer::start()
{
    m_startMs = source().nowMs();
    m_started = true;
}

qint64 TenthsTimer::milliseconds() const
{
    if (!m_started)
        return 0;
    return source().nowMs() - m_startMs;
}

qint64 TenthsTimer::tenths() const
{
    // Integer division drops the remainder: 199 ms gives 1 tenth, not 2.
    return milliseconds() / 100;
}

void TenthsTimer::useManualClock(bool on)
{
    source().manual = on;
    // Either switch puts the manual clock back to 0.
    source().manualMs = 0;
}

void TenthsTimer::advanceManualClock(qint64 ms)
{
    source().manualMs += ms;
}

} // namespace kivo
