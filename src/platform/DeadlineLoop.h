#pragma once

#include <QDeadlineTimer>

class QEventLoop;

namespace kivo {

// Runs `loop` until a monotonic deadline (or until someone quits it earlier). The loop's timer is
// re-armed in slices of at most 50 ms and, in the last millisecond, at once: the kernel lets a
// long poll timeout run up to 0.1% late, while short slices end within a fraction of a millisecond.
void runUntil(QEventLoop &loop, const QDeadlineTimer &deadline);

} // namespace kivo
