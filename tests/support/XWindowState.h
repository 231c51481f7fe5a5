#pragma once
// What the X server holds for a top-level window: its title as the desktop shows it
// (_NET_WM_NAME) and its window manager states (_NET_WM_STATE); and which window has the keyboard
// and how the windows are stacked, as the window manager tells the desktop. Read back over Qt's
// own X11 connection. For tests that run on a real X server (run_x_test.sh).

#include <QByteArray>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace xwindow {

inline xcb_connection_t *connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

inline xcb_atom_t atom(const char *name)
{
    xcb_connection_t *c = connection();
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

inline QString atomName(xcb_atom_t a)
{
    xcb_connection_t *c = connection();
    xcb_get_atom_name_reply_t *r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
    QString name;
    if (r)
        name = QString::fromLatin1(xcb_get_atom_name_name(r), xcb_get_atom_name_name_length(r));
    std::free(r);
    return name;
}

// The raw value of a property; empty when the window has none.
inline QByteArray property(xcb_window_t window, const char *name, xcb_atom_t type = XCB_ATOM_ANY)
{
    xcb_connection_t *c = connection();
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom(name), type, 0, 4096), nullptr);
    QByteArray value;
    if (r)
        value = QByteArray(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return value;
}

inline QByteArray property(const QWidget *window, const char *name, xcb_atom_t type = XCB_ATOM_ANY)
{
    return property(xcb_window_t(window->winId()), name, type);
}

// The raw value of a property of the root window, where the window manager publishes its state.
inline QByteArray rootProperty(const char *name, xcb_atom_t type)
{
    return property(xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root, name, type);
}

inline QList<xcb_window_t> windowList(const QByteArray &raw)
{
    QList<xcb_window_t> ids;
    for (int i = 0; i + int(sizeof(xcb_window_t)) <= raw.size(); i += int(sizeof(xcb_window_t))) {
        xcb_window_t id;
        std::memcpy(&id, raw.constData() + i, sizeof id);
        ids << id;
    }
    return ids;
}

// The window that has the keyboard as the window manager tells the desktop (_NET_ACTIVE_WINDOW);
// 0 when none has.
inline xcb_window_t activeWindow()
{
    const QList<xcb_window_t> ids = windowList(rootProperty("_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW));
    return ids.isEmpty() ? 0 : ids.first();
}

// The managed windows from the bottom to the top (_NET_CLIENT_LIST_STACKING).
inline QList<xcb_window_t> stacking()
{
    return windowList(rootProperty("_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW));
}

// Whether the window manager has taken the window on (it sets WM_STATE when it does).
inline bool isManaged(const QWidget *window)
{
    return !property(window, "WM_STATE").isEmpty();
}

// Waits until the window manager has taken the window on.
inline bool managed(const QWidget *window)
{
    QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        if (isManaged(window))
            return true;
        QTest::qWait(20);
    }
    return false;
}

inline QString title(const QWidget *window)
{
    return QString::fromUtf8(property(window, "_NET_WM_NAME", atom("UTF8_STRING")));
}

// The names of the window's states ("_NET_WM_STATE_SKIP_TASKBAR", ...).
inline QStringList states(const QWidget *window)
{
    const QByteArray raw = property(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    QStringList names;
    for (int i = 0; i + int(sizeof(xcb_atom_t)) <= raw.size(); i += int(sizeof(xcb_atom_t))) {
        xcb_atom_t a;
        std::memcpy(&a, raw.constData() + i, sizeof a);
        names << atomName(a);
    }
    return names;
}

// How the desktop's task bar and pager list the window: "listed" (neither skip state), "kept off"
// (both), or the states it has when they disagree.
inline QString taskBarEntry(const QWidget *window)
{
    const QStringList s = states(window);
    const bool bar = s.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR"));
    const bool pager = s.contains(QStringLiteral("_NET_WM_STATE_SKIP_PAGER"));
    if (bar == pager)
        return bar ? QStringLiteral("kept off") : QStringLiteral("listed");
    return QStringLiteral("only ") + s.join(QLatin1Char(' '));
}

} // namespace xwindow
