#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

namespace kivo {

// A screen's timer (Timer1, Timer2, ...): an interval in milliseconds and an Enabled switch, the
// handler being the screen's own Timer_Timer method (tests may call that directly).
//
// The handler never runs during a hold (a wait, or a sound played to its end): a timer that came
// due meanwhile, however often, fires once afterwards, when the screen is back in its event loop.
// Nor does it run again while it is still running, nor once its screen has ended.
//
//     m_timer2 = new kivo::ScreenTimer(this, 100, [this] { Timer2_Timer(); });
//     m_timer2->setEnabled(true);
class ScreenTimer : public QObject
{
    Q_OBJECT

public:
    ScreenTimer(QWidget *screen, int intervalMs, std::function<void()> handler);

    // Enabling a disabled timer starts its interval afresh; enabling an enabled one changes nothing.
    void setEnabled(bool on);
    bool isEnabled() const { return m_timer.isActive(); }
    // Starts the interval afresh when enabled.
    void setInterval(int ms);
    int interval() const { return m_timer.interval(); }
    // Came due during a hold and waits to fire.
    bool isDue() const { return m_due; }

private:
    void onTimeout();
    void onHoldsEnded();
    bool screenEnded() const;
    void run();

    QTimer m_timer;
    QPointer<QWidget> m_screen;
    std::function<void()> m_handler;
    bool m_due = false;
    bool m_running = false;
};

} // namespace kivo
