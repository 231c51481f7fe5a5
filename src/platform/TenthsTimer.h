#pragma once

#include <QtGlobal>

namespace kivo {

// Elapsed time in tenths of a second from a monotonic clock, truncated (never rounded).
// Item and test times use it; counting timer ticks drifts under load.
//
// Tests may switch every timer to a manual clock and advance it by hand.
class TenthsTimer
{
public:
    void start();
    bool isStarted() const { return m_started; }
    // 0 before start().
    qint64 tenths() const;
    qint64 milliseconds() const;

    static void useManualClock(bool on);
    static void advanceManualClock(qint64 ms);

private:
    qint64 m_startMs = 0;
    bool m_started = false;
};

} // namespace kivo
