#include "platform/DeadlineLoop.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace kivo {

void runUntil(QEventLoop &loop, const QDeadlineTimer &deadline)
{
    constexpr qint64 sliceMs = 50;
    QTimer slice;
    slice.setSingleShot(true);
    slice.setTimerType(Qt::PreciseTimer);
    const auto arm = [&] {
        const qint64 leftNs = deadline.remainingTimeNSecs();
        if (leftNs <= 0) {
            loop.quit();
            return;
        }
        // Whole milliseconds left, never past the deadline; under one, straight back to the check.
        slice.start(int(std::min(leftNs / 1000000, sliceMs)));
    };
    QObject::connect(&slice, &QTimer::timeout, &loop, arm);
    arm();
    if (!deadline.hasExpired())
        loop.exec();
}

} // namespace kivo
