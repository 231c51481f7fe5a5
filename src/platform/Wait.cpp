/*
 * Pauses by running a nested event loop up to a deadline or, when waits are instant, by only
 * advancing the manual clock.
 */
#include "platform/Wait.h"

#include "platform/DeadlineLoop.h"
#include "platform/InputGate.h"
#include "platform/NestedLoop.h"
#include "platform/TenthsTimer.h"

#include <QEventLoop>

#include <optional>

namespace kivo {

namespace {
std::optional<bool> &instantSetting()
{
    static std::optional<bool> instant;
    return instant;
}
} // namespace

void Wait::setInstant(bool on)
{
    instantSetting() = on;
}

bool Wait::isInstant()
{
    // The environment is read once, and only if setInstant has not chosen before.
    if (!instantSetting())
        instantSetting() = qEnvironmentVariableIntValue("KIVO_WAIT_INSTANT") == 1;
    return *instantSetting();
}

void Wait::milliseconds(int ms, bool holdInput)
{
    if (ms <= 0)
        return;
    if (isInstant()) {
        TenthsTimer::advanceManualClock(ms); // times measured across it come out as in real time
        return;
    }
    // Declared outside the if, so that the hold lasts until the function returns, past the loop.
    std::optional<InputHold> hold;
    if (holdInput)
        hold.emplace(true);
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    NestedLoop nested;
    QEventLoop loop;
    runUntil(loop, deadline);
}

} // namespace kivo
