#include "platform/TaskBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kivo {

namespace {
QPointer<QWidget> &programBackdrop()
{
    static QPointer<QWidget> window;
    return window;
}

xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The atoms that a window's property of atoms holds (_NET_WM_STATE, WM_PROTOCOLS).
QList<xcb_atom_t> atomList(xcb_connection_t *c, xcb_window_t id, xcb_atom_t property)
{
    QList<xcb_atom_t> atoms;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, property, XCB_ATOM_ATOM, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto *data = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply));
        for (int i = 0; i < xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t)); ++i)
            atoms.append(data[i]);
    }
    std::free(reply);
    return atoms;
}

void setAtomList(xcb_connection_t *c, xcb_window_t id, xcb_atom_t property, const QList<xcb_atom_t> &atoms)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.constData());
    xcb_flush(c);
}

// Adds the skip states to the window's _NET_WM_STATE while it is not yet mapped: the window
// manager reads the property when it maps the window, and Qt adds its own states (full screen,
// modal) to what it finds there rather than replacing it.
void markSkipped(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    const xcb_atom_t skips[] = {internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR"), internAtom(c, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE)
        return;

    QList<xcb_atom_t> atoms = atomList(c, id, state);
    for (xcb_atom_t skip : skips) {
        if (skip != XCB_ATOM_NONE && !atoms.contains(skip))
            atoms.append(skip);
    }
    setAtomList(c, id, state, atoms);
}

// Takes WM_TAKE_FOCUS out of the window's WM_PROTOCOLS while it is not yet mapped. A window that
// does not take the keyboard itself (WM_HINTS input false, as Qt sets it for
// Qt::WindowDoesNotAcceptFocus) but asks to be told to take it is still one that some window
// managers give the focus to: they tell it, and the keyboard goes nowhere.
void refuseTakeFocus(QWidget *window)
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t protocols = internAtom(c, "WM_PROTOCOLS");
    const xcb_atom_t takeFocus = internAtom(c, "WM_TAKE_FOCUS");
    if (protocols == XCB_ATOM_NONE || takeFocus == XCB_ATOM_NONE)
        return;

    QList<xcb_atom_t> atoms = atomList(c, id, protocols);
    if (atoms.removeAll(takeFocus) > 0)
        setAtomList(c, id, protocols, atoms);
}

// Whether the desktop says that no window is active (_NET_ACTIVE_WINDOW is None), so that the
// keyboard goes nowhere. A desktop that does not say which window is active is taken as one that
// made some window active.
bool noWindowActive()
{
    xcb_connection_t *c = x11Connection();
    if (!c)
        return false;
    const xcb_atom_t active = internAtom(c, "_NET_ACTIVE_WINDOW");
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (active == XCB_ATOM_NONE || !screen)
        return false;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, screen->root, active, XCB_ATOM_WINDOW, 0, 1), nullptr);
    bool none = false;
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 && xcb_get_property_value_length(reply) >= 4)
        none = *static_cast<const xcb_window_t *>(xcb_get_property_value(reply)) == XCB_WINDOW_NONE;
    std::free(reply);
    return none;
}

// A window with a parent belongs to the parent's window already (Qt makes it so for a dialog).
void standOverBackdrop(QWidget *window)
{
    QWidget *under = programBackdrop();
    if (window->parentWidget() || !under || under == window || !under->windowHandle() || !window->windowHandle())
        return;
    window->windowHandle()->setTransientParent(under->windowHandle());
}

// Sees the window's show event, which comes before the window is mapped.
class TaskBarSkip : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(parent());
        if (event->type() == QEvent::Show && watched == window && window->isWindow()) {
            markSkipped(window);
            standOverBackdrop(window);
        }
        return false;
    }
};

// Sees the backdrop's show event, before the window is mapped.
class KeyboardRefusal : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = static_cast<QWidget *>(parent());
        if (event->type() == QEvent::Show && watched == window && window->isWindow())
            refuseTakeFocus(window);
        return false;
    }
};
} // namespace

void keepOffTaskBar(QWidget *window)
{
    static const char marked[] = "kivoKeptOffTaskBar";
    if (window->property(marked).toBool())
        return;
    window->setProperty(marked, true);
    // The window manager takes a window as standing over another only when it is a dialog; a
    // dialog kept off the task bar is also one that it may give the keyboard back to.
    if (window->windowType() == Qt::Window)
        window->setWindowFlags((window->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    window->installEventFilter(new TaskBarSkip(window));
}

void setBackdrop(QWidget *window)
{
    programBackdrop() = window;
    if (!window)
        return;
    window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    window->installEventFilter(new KeyboardRefusal(window));
}

QWidget *backdrop()
{
    return programBackdrop();
}

void takeKeyboardBackAfterBox(QWidget *window)
{
    if (!window || !x11Connection())
        return;
    // The window manager hands the keyboard on when it has unmapped the box, a moment after this.
    constexpr int watchMs = 1500;
    constexpr int everyMs = 100;
    auto *watch = new QTimer(window);
    watch->setInterval(everyMs);
    QPointer<QWidget> target(window);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(watch, &QTimer::timeout, watch, [watch, target, ticks] {
        if (++*ticks * everyMs >= watchMs || !target) {
            watch->deleteLater();
            return;
        }
        if (target->isVisible() && !QGuiApplication::focusWindow() && noWindowActive())
            target->activateWindow();
    });
    watch->start();
}

} // namespace kivo
