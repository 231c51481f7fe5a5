#pragma once
// A user's double or triple click on a real X server (run_x_test.sh), made by the server itself
// (XTEST) where the pointer stands, without a move: presses `gap` milliseconds apart, the second
// one not before the window that the first click opens lies under the pointer (where a quick hand
// meets it). It runs from the event loop, so it goes on while the program waits in a dialog of its
// own. It notes which of the program's windows each press reached, and when, by the X server's
// clock, as the platform counts a double click.

#include "TestDesktop.h"
#include "XTestInput.h"

#include "controls/hotlabel/HotLabel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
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

    // Every press made, the double-click interval over since the last one (a click now is a single
    // click), and what was to run then has run.
    bool settled() const { return m_settled; }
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
    // "presses apart (ms, X server's clock): 81, 502"
    QString gapsText() const
    {
        QStringList ms;
        for (qint64 g : gaps())
            ms << QString::number(g);
        return QStringLiteral("presses apart (ms, X server's clock): ") + ms.join(QStringLiteral(", "));
    }
    // Whether every press after the first came within the platform's double-click interval of the
    // one before, as a double or triple click does.
    bool quick() const
    {
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        const QList<qint64> g = gaps().mid(0, m_presses - 1);
        return g.size() == m_presses - 1 && std::all_of(g.begin(), g.end(), [&](qint64 t) { return t < interval; });
    }

    // Whether the test runs where quick clicks can be made: on an X server, whose double-click
    // interval leaves room for the quick rows.
    static void checkDesktop()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(QGuiApplication::styleHints()->mouseDoubleClickInterval() >= 400);
    }

    // The rows of a test of quick clicks: under each window manager, on each part of the button
    // ("lblCaption", "imgPicture"), double clicks 80, 150 and 250 ms apart and a triple click.
    static void addRows(const QStringList &parts)
    {
        QTest::addColumn<QString>("wm");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("gap");
        for (const QString &wm : TestDesktop::windowManagers()) {
            for (const QString &part : parts) {
                for (const auto &[presses, gap] : {std::pair{2, 80}, {2, 150}, {2, 250}, {3, 150}}) {
                    const QString row = QStringLiteral("%1: %2, %3 click %4 ms apart")
                                            .arg(wm, part, QLatin1String(presses == 2 ? "double" : "triple"))
                                            .arg(gap);
                    QTest::newRow(qPrintable(row)) << wm << part << presses << gap;
                }
            }
        }
    }

    // The row of addRows() that the test is at.
    struct Row
    {
        QString wm;
        QString part;
        int presses;
        int gap;
    };
    static Row row()
    {
        QFETCH(QString, wm);
        QFETCH(QString, part);
        QFETCH(int, presses);
        QFETCH(int, gap);
        return {wm, part, presses, gap};
    }

    // A part of a hot label of `parent` ("lblCaption", "imgPicture") where it stands on the screen;
    // empty when it is not on show.
    static QRect partOnScreen(QWidget *parent, const char *button, const QString &part)
    {
        auto *h = parent ? parent->findChild<HotLabel *>(QLatin1String(button)) : nullptr;
        QWidget *w = h ? h->findChild<QWidget *>(part) : nullptr;
        return w && w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
    }

    // The pointer comes onto `spot` from the corner of the screen (over one of the program's
    // windows, so the program sees it leave) and the button there turns hot; the hand takes longer
    // than a double click, so a click before has ended.
    static void pointAt(QPoint spot, HotLabel *button)
    {
        const QPoint corner = QGuiApplication::primaryScreen()->geometry().bottomLeft();
        xinput::movePointer(corner);
        QTRY_VERIFY(!button->underMouse());
        QSignalSpy hot(button, &HotLabel::MouseIn);
        xinput::movePointer(spot);
        QTRY_VERIFY(hot.count() > 0);
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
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
            const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
            if (m_sinceLast.elapsed() > interval + 100) {
                m_timer.stop();
                if (m_then)
                    std::exchange(m_then, {})();
                m_settled = true;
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
    bool m_settled = false;
    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    QPointer<QWidget> m_entered;
    QList<quint64> m_times;
    QStringList m_reached;
};
