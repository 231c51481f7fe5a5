/*
 * Shows the new screen before hiding the old one, and deletes the old one later from a timer.
 * start does this at once, while replace queues it; both go through show and endScreen, which
 * collects ended screens for reap.
 */
#include "platform/Navigator.h"

#include "platform/NestedLoop.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace kivo {

Navigator &Navigator::instance()
{
    static Navigator *n = new Navigator;
    return *n;
}

void Navigator::show(ScreenBase *screen)
{
    m_current = screen;
    if (!screen)
        return;
    if (m_fullScreen)
        screen->showScreen();
    else
        screen->show();
    screen->raise();
    screen->activateWindow();
}

void Navigator::endScreen(ScreenBase *screen)
{
    if (!screen)
        return;
    screen->m_ended = true;
    screen->hide();
    m_ended.append(screen);
    if (!m_reapScheduled) {
        m_reapScheduled = true;
        QTimer::singleShot(0, this, &Navigator::reap);
    }
}

void Navigator::reap()
{
    // While it retries every 20 ms the scheduled flag stays set, so screens ended meanwhile join
    // the list without a second timer.
    if (NestedLoop::depth() > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(20, this, &Navigator::reap);
        return;
    }
    m_reapScheduled = false;
    const QList<QPointer<ScreenBase>> ended = std::exchange(m_ended, {});
    for (const QPointer<ScreenBase> &s : ended) {
        // The pointer is null if the screen was deleted elsewhere; one that was started again
        // after it ended is current and must survive.
        if (s && s != m_current)
            delete s.data();
    }
}

void Navigator::start(ScreenBase *first)
{
    ScreenBase *old = m_current;
    show(first);
    if (old && old != first)
        endScreen(old);
    emit screenChanged(first);
}

void Navigator::replace(ScreenBase *from, ScreenBase::Factory next)
{
    if (!from || from != m_current || m_pending)
        return;
    m_pending = true;
    QPointer<ScreenBase> guard(from);
    QTimer::singleShot(0, this, [this, guard, next = std::move(next)] {
        m_pending = false;
        // A start() in the meantime, or the deletion of the screen, makes this request stale, and
        // next is then never called.
        if (!guard || guard != m_current)
            return;
        ScreenBase *screen = next ? next() : nullptr;
        ScreenBase *old = guard;
        show(screen);
        endScreen(old);
        emit screenChanged(screen);
        if (!screen) {
            emit lastScreenClosed();
            if (m_quitOnLast)
                QCoreApplication::quit();
        }
    });
}

} // namespace kivo
