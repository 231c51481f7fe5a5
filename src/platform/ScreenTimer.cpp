/*
 * Runs a handler on a repeating QTimer and holds back ticks that come during an input hold or
 * while the handler is running. A held-back tick leaves only a flag, which the end of a hold turns
 * into one queued run. Both paths first check that the screen has not ended.
 */
#include "platform/ScreenTimer.h"

#include "platform/InputGate.h"
#include "platform/ScreenBase.h"

#include <utility>

namespace kivo {

ScreenTimer::ScreenTimer(QWidget *screen, int intervalMs, std::function<void()> handler)
    : QObject(screen)
    , m_screen(screen)
    , m_handler(std::move(handler))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ScreenTimer::onTimeout);
    connect(InputGate::notifier(), &InputGate::holdsEnded, this, &ScreenTimer::onHoldsEnded);
}

void ScreenTimer::setEnabled(bool on)
{
    if (!on) {
        m_timer.stop();
        // Also cancels a run that onHoldsEnded has queued, as that checks the flag again.
        m_due = false;
    } else if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void ScreenTimer::setInterval(int ms)
{
    m_timer.setInterval(ms);
}

bool ScreenTimer::screenEnded() const
{
    if (!m_screen)
        return true;
    auto *screen = qobject_cast<ScreenBase *>(m_screen->window());
    return screen && screen->hasEnded();
}

void ScreenTimer::onTimeout()
{
    if (screenEnded()) {
        setEnabled(false);
        return;
    }
    if (InputGate::isHeld() || m_running) {
        m_due = true;
        return;
    }
    run();
}

void ScreenTimer::onHoldsEnded()
{
    if (!m_due)
        return;
    // Not from inside the code that ended the hold: once control is back in the event loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // If two holds end before the event loop runs, two calls are queued: the first clears
            // the flag in run(), so the second stops here.
            if (!m_due || !isEnabled())
                return;
            if (screenEnded()) {
                setEnabled(false);
                return;
            }
            if (InputGate::isHeld() || m_running)
                return; // held again: the next end of a hold fires it
            run();
        },
        Qt::QueuedConnection);
}

void ScreenTimer::run()
{
    // Cleared before the handler, so that a tick arriving in an event loop the handler runs can
    // set it again.
    m_due = false;
    m_running = true;
    m_handler();
    m_running = false;
}

} // namespace kivo
