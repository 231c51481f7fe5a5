#pragma once
// The desktop around a test program on its own X server (run_x_test.sh): a window manager of the
// test's choice, one of two common ones (openbox; xfwm4, Xfce's), and a panel (xfce4-panel) along
// the top of the screen that lists the windows and takes its strip off the work area, as a desktop
// session has. A test names the window manager it runs under; the panel stays while one window
// manager replaces another. The panel and the window managers that keep settings get a private
// session bus of their own; the test program itself stays off any bus.

#include "XWindowState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <functional>

class TestDesktop
{
public:
    static QStringList windowManagers() { return {QStringLiteral("openbox"), QStringLiteral("xfwm4")}; }

    // Makes `wm` the window manager, with the panel on show; a failure names what did not come up.
    static QString use(const QString &wm)
    {
        State &s = state();
        if (!s.bus && !startBus())
            return QStringLiteral("no session bus for the desktop");
        if (s.current != wm) {
            const QString failure = startWindowManager(wm);
            if (!failure.isEmpty())
                return failure;
        }
        const bool newPanel = !s.panel;
        if (newPanel) {
            s.panel = start(QStringLiteral("xfce4-panel"), {});
            if (!s.panel)
                return QStringLiteral("xfce4-panel did not start");
        }
        // The window manager takes the panel's strip off the work area once it manages the panel.
        if (!waitFor([] { return workAreaTop() > 0; }, 30000))
            return QStringLiteral("the panel did not take its strip of the screen under ") + wm;
        // A panel that has just started maps its windows one after another: the test's windows
        // come after the last.
        if (newPanel && !settled())
            return QStringLiteral("the panel's windows kept changing");
        return {};
    }

private:
    struct State
    {
        QProcess *bus = nullptr;
        QProcess *panel = nullptr;
        QProcess *wm = nullptr;
        QString current;
        QString busAddress;
    };

    static State &state()
    {
        static State s;
        static const bool cleanup = [] {
            qAddPostRoutine([] {
                State &s = state();
                for (QProcess *p : {s.wm, s.panel, s.bus}) {
                    if (!p)
                        continue;
                    p->terminate();
                    if (!p->waitForFinished(3000))
                        p->kill();
                    p->waitForFinished(3000);
                    delete p;
                }
                s = State();
            });
            return true;
        }();
        Q_UNUSED(cleanup);
        return s;
    }

    static QProcessEnvironment environment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), state().busAddress);
        // Settings and caches in the test's own home folder; no accessibility bus, no session manager.
        const QString home = QDir::homePath();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        env.insert(QStringLiteral("GTK_A11Y"), QStringLiteral("none"));
        env.remove(QStringLiteral("SESSION_MANAGER"));
        return env;
    }

    static QProcess *start(const QString &program, const QStringList &arguments, bool quiet = true)
    {
        auto *p = new QProcess;
        p->setProcessEnvironment(environment());
        if (quiet)
            p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(program, arguments);
        if (!p->waitForStarted(10000)) {
            delete p;
            return nullptr;
        }
        return p;
    }

    static bool startBus()
    {
        State &s = state();
        s.bus = start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")},
                      false);
        if (!s.bus)
            return false;
        QDeadlineTimer deadline(10000);
        while (!s.bus->canReadLine() && !deadline.hasExpired())
            s.bus->waitForReadyRead(200);
        s.busAddress = QString::fromUtf8(s.bus->readLine()).trimmed();
        return !s.busAddress.isEmpty();
    }

    static QString startWindowManager(const QString &wm)
    {
        State &s = state();
        const xcb_window_t before = checkWindow();
        const qsizetype docks = dockCount();
        QStringList arguments{QStringLiteral("--replace")};
        QString name;
        if (wm == QStringLiteral("openbox")) {
            arguments << QStringLiteral("--sm-disable");
            name = QStringLiteral("Openbox");
        } else if (wm == QStringLiteral("xfwm4")) {
            arguments << QStringLiteral("--compositor=off") << QStringLiteral("--sm-client-disable");
            name = QStringLiteral("Xfwm4");
        } else {
            return QStringLiteral("no such window manager: ") + wm;
        }
        QProcess *old = s.wm;
        s.wm = start(wm, arguments);
        s.current.clear();
        if (!s.wm)
            return wm + QStringLiteral(" did not start");
        // The new one announces itself on a check window of its own once the old one has gone, then
        // takes on the windows there are (the panel's docks). A window mapped before it has done so
        // would be taken on as one that was there, without the keyboard.
        const bool up = waitFor([&] { return checkWindow() != before && checkWindow() && wmName() == name; }, 20000)
            && waitFor([&] { return dockCount() >= docks; }, 20000);
        QTest::qWait(300);
        if (old) {
            if (!old->waitForFinished(5000))
                old->kill();
            old->waitForFinished(3000);
            delete old;
        }
        if (!up)
            return wm + QStringLiteral(" did not take over the screen");
        s.current = wm;
        return {};
    }

    static bool waitFor(const std::function<bool()> &done, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        return true;
    }

    static xcb_window_t checkWindow()
    {
        const QList<xcb_window_t> ids =
            xwindow::windowList(xwindow::rootProperty("_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW));
        return ids.isEmpty() ? 0 : ids.first();
    }

    // Whether the managed windows stay the same for a second.
    static bool settled()
    {
        QDeadlineTimer deadline(20000);
        QList<xcb_window_t> seen = clients();
        QDeadlineTimer still(1000);
        while (!deadline.hasExpired()) {
            QTest::qWait(100);
            const QList<xcb_window_t> now = clients();
            if (now != seen) {
                seen = now;
                still.setRemainingTime(1000);
            } else if (still.hasExpired()) {
                return true;
            }
        }
        return false;
    }

    static QList<xcb_window_t> clients()
    {
        return xwindow::windowList(xwindow::rootProperty("_NET_CLIENT_LIST", XCB_ATOM_WINDOW));
    }

    // The managed windows that are docks (the panel's).
    static qsizetype dockCount()
    {
        const xcb_atom_t dock = xwindow::atom("_NET_WM_WINDOW_TYPE_DOCK");
        qsizetype n = 0;
        for (xcb_window_t id : clients()) {
            // A list of atoms reads as a list of window ids: both are 32-bit X ids.
            const QList<xcb_window_t> types =
                xwindow::windowList(xwindow::property(id, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM));
            n += types.contains(dock);
        }
        return n;
    }

    static QString wmName()
    {
        return QString::fromUtf8(xwindow::property(checkWindow(), "_NET_WM_NAME", xwindow::atom("UTF8_STRING")));
    }

    // The top of the work area that the window manager leaves the windows (_NET_WORKAREA).
    static int workAreaTop()
    {
        const QByteArray raw = xwindow::rootProperty("_NET_WORKAREA", XCB_ATOM_CARDINAL);
        if (raw.size() < int(2 * sizeof(uint32_t)))
            return 0;
        uint32_t top;
        std::memcpy(&top, raw.constData() + sizeof(uint32_t), sizeof top);
        return int(top);
    }
};
