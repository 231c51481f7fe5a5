#pragma once

#include "platform/ScreenBase.h"

#include <QObject>
#include <QPointer>

namespace kivo {

// Shows one screen at a time. A screen ends and names the next; the navigator creates the next,
// shows it, and deletes the old one. Screens never run modal loops of their own, so nothing nests
// however often the user goes back and forth. Dialogs stay ordinary modal dialogs.
// An ended screen is hidden at once but deleted only when no wait, sound or dialog of ours is
// running, so a screen's code that was waiting returns into a live (hidden) object.
class Navigator : public QObject
{
    Q_OBJECT

public:
    static Navigator &instance();

    // Shows the first screen (or replaces whatever is current at once).
    void start(ScreenBase *first);
    // Queued: `from` ends and next() is shown, once control is back in the event loop.
    // A `from` that is no longer the current screen is ignored (a double click that finishes twice).
    void replace(ScreenBase *from, ScreenBase::Factory next);
    ScreenBase *current() const { return m_current; }

    // Whether the application quits when a screen ends without a next one (default true).
    void setQuitOnLastScreen(bool on) { m_quitOnLast = on; }
    // Whether screens are shown full screen (default true); tests may show them normally.
    void setShowFullScreen(bool on) { m_fullScreen = on; }

signals:
    void screenChanged(kivo::ScreenBase *screen);
    void lastScreenClosed();

private:
    Navigator() = default;
    void show(ScreenBase *screen);
    void endScreen(ScreenBase *screen);
    void reap();

    QList<QPointer<ScreenBase>> m_ended; // hidden, deleted once no nested loop runs
    bool m_reapScheduled = false;

    QPointer<ScreenBase> m_current;
    bool m_quitOnLast = true;
    bool m_fullScreen = true;
    bool m_pending = false;
};

} // namespace kivo
