#pragma once
// A user's double or triple click on a real X server (run_x_test.sh), made by the server itself
// (XTEST) where the pointer stands, without a move: presses `gap` milliseconds apart, the second
// one not before the window that the first click opens lies under the pointer (where a quick hand
// meets it). It runs from the event loop, so it goes on while the program waits in a dialog of its
// own. It notes which of the program's windows each press reached, and when, by the X server's
// clock, as the platform counts a double click.

#include "XTestInput.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <utility>

class QuickClicks : public QObject
{
public:
    // `next` names the window that the first click opens (null until it is on show); none when the
    // click opens nothing.
    QuickClicks(int presses, int gap, std::function<QWidget *()> next = {})
        : m_presses(presses), m_gap(gap), m_next(std::move(next))
    {
        qApp->installEventFilter(this);
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, &QuickClicks::step);
    }

    void start()
    {
        press();
        m_timer.start();
    }

    // Every press made, and the double-click interval over since the last one: a click now is a
    // single click.
    bool settled() const
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        return m_made == m_presses && m_sinceLast.elapsed() > interval + 100;
    }
    // Runs once the clicks have settled.
    void whenSettled(std::function<void()> then) { m_then = std::move(then); }
    // How far the clicks have come, for a failure's message.
    QString state() const
    {
        return QStringLiteral("%1 of %2 presses made; the windows they reached: %3")
            .arg(m_made)
            .arg(m_presses)
            .arg(m_reached.join(QStringLiteral(", ")));
    }

    // The windows (their object names) that the presses reached, in order.
    QStringList reached() const { return m_reached; }
    // The time from each press to the next, in milliseconds by the X server's clock.
    QList<qint64> gaps() const
    {
        QList<qint64> g;
        for (qsizetype i = 1; i < m_times.size(); ++i)
            g << qint64(m_times[i] - m_times[i - 1]);
        return g;
    }
    // Whether every press after the first came within the platform's double-click interval of the
    // one before, as a double or triple click does.
    bool quick() const
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const QList<qint64> g = gaps().mid(0, m_presses - 1);
        return g.size() == m_presses - 1 && std::all_of(g.begin(), g.end(), [&](qint64 t) { return t < interval; });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && watched->isWindowType()) {
            m_times << static_cast<QMouseEvent *>(event)->timestamp();
            m_reached << windowName(static_cast<QWindow *>(watched));
        } else if (event->type() == QEvent::Enter && watched->isWidgetType()) {
            m_entered = static_cast<QWidget *>(watched)->window();
        }
        return false;
    }

private:
    static QString windowName(QWindow *window)
    {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == window)
                return top->objectName();
        }
        return QStringLiteral("?");
    }

    void press()
    {
        m_entered = nullptr;
        xinput::clickHere();
        m_sinceLast.start();
        ++m_made;
    }

    void step()
    {
        if (m_made == m_presses) {
            if (settled()) {
                m_timer.stop();
                if (m_then)
                    std::exchange(m_then, {})();
            }
            return;
        }
        if (m_sinceLast.elapsed() < m_gap)
            return;
        // The second press waits for the pointer to have entered the window the first click opened.
        if (m_made == 1 && m_next && (!m_next() || m_entered != m_next()))
            return;
        press();
    }

    const int m_presses;
    const int m_gap;
    std::function<QWidget *()> m_next;
    std::function<void()> m_then;
    int m_made = 0;
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    QPointer<QWidget> m_entered;
    QList<quint64> m_times;
    QStringList m_reached;
};
