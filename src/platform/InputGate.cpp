#include "platform/InputGate.h"

#include "platform/ScreenBase.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace kivo {

namespace {
bool isMouseInput(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

bool isKeyInput(QEvent::Type t)
{
    return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride
        || t == QEvent::Shortcut;
}

// A screen that has ended, or a window no longer on show, takes nothing more.
bool canTakeInput(QWidget *w)
{
    if (!w)
        return false;
    QWidget *top = w->window();
    if (auto *screen = qobject_cast<ScreenBase *>(top); screen && screen->hasEnded())
        return false;
    return top->isVisible();
}

QWidget *topLevelOf(QObject *o)
{
    if (auto *w = qobject_cast<QWidget *>(o))
        return w->window();
    if (auto *win = qobject_cast<QWindow *>(o)) {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top->windowHandle() == win)
                return top;
        }
    }
    return nullptr;
}
} // namespace

InputGate &InputGate::instance()
{
    static InputGate *gate = new InputGate;
    static bool installed = false;
    // Installed on the first use after the application object exists.
    if (!installed && QCoreApplication::instance()) {
        gate->moveToThread(QCoreApplication::instance()->thread());
        QCoreApplication::instance()->installEventFilter(gate);
        installed = true;
    }
    return *gate;
}

void InputGate::hold(bool keyboardToo)
{
    InputGate &g = instance();
    ++g.m_holds;
    if (keyboardToo)
        ++g.m_keyboardHolds;
    g.m_stack.append(keyboardToo);
}

void InputGate::release()
{
    InputGate &g = instance();
    if (g.m_stack.isEmpty())
        return;
    const bool keyboardToo = g.m_stack.takeLast();
    --g.m_holds;
    if (keyboardToo)
        --g.m_keyboardHolds;
    if (g.m_holds == 0) {
        // Kept keys and timers that came due are handled once the caller is back in the event loop.
        if (!g.m_kept.isEmpty())
            QMetaObject::invokeMethod(&g, &InputGate::deliverKept, Qt::QueuedConnection);
        emit g.holdsEnded();
    }
}

bool InputGate::isHeld()
{
    return instance().m_holds > 0;
}

bool InputGate::isKeyboardHeld()
{
    return instance().m_keyboardHolds > 0;
}

InputGate *InputGate::notifier()
{
    return &instance();
}

void InputGate::keepKeysDuringHolds(QWidget *window, KeyFilter keep)
{
    InputGate &g = instance();
    g.m_rules.removeIf([window](const KeepRule &r) { return !r.window || r.window == window; });
    if (window && keep)
        g.m_rules.append({window, std::move(keep)});
}

int InputGate::keptKeyCount()
{
    return int(instance().m_kept.size());
}

const InputGate::KeepRule *InputGate::ruleFor(QWidget *window) const
{
    for (const KeepRule &r : m_rules) {
        if (r.window && r.window == window)
            return &r;
    }
    return nullptr;
}

bool InputGate::keep(QObject *watched, QKeyEvent *event)
{
    QWidget *top = topLevelOf(watched);
    const KeepRule *rule = top ? ruleFor(top) : nullptr;
    if (!rule || !rule->keep(*event))
        return false;
    // A key reaches the window first and then its focus widget: keep it once, for the widget
    // that would have taken it.
    QWidget *target = qobject_cast<QWidget *>(watched);
    if (!target)
        target = top->focusWidget() ? top->focusWidget() : top;
    m_kept.append({target, std::shared_ptr<QKeyEvent>(static_cast<QKeyEvent *>(event->clone()))});
    return true;
}

void InputGate::deliverKept()
{
    if (m_delivering)
        return;
    m_delivering = true;
    // A handler may hold again (a key click played to its end): the keys after it wait for that
    // hold to end, and keys pressed during it join the queue behind them.
    while (m_holds == 0 && !m_kept.isEmpty()) {
        const KeptKey key = m_kept.takeFirst();
        if (!canTakeInput(key.target))
            continue;
        QKeyEvent copy(key.event->type(), key.event->key(), key.event->modifiers(), key.event->nativeScanCode(),
                       key.event->nativeVirtualKey(), key.event->nativeModifiers(), key.event->text(),
                       key.event->isAutoRepeat(), quint16(key.event->count()));
        QCoreApplication::sendEvent(key.target, &copy);
    }
    m_delivering = false;
}

bool InputGate::eventFilter(QObject *watched, QEvent *event)
{
    if (m_holds == 0)
        return false;
    const QEvent::Type t = event->type();
    const bool drop = isMouseInput(t) || (m_keyboardHolds > 0 && isKeyInput(t));
    if (!drop)
        return false;
    if (QWidget *top = topLevelOf(watched); top && top->property("kivoInputGatePass").toBool())
        return false;
    if (t == QEvent::KeyPress)
        keep(watched, static_cast<QKeyEvent *>(event));
    event->accept(); // dropped (or kept for later), and nobody else gets it now
    return true;
}

InputHold::InputHold(bool keyboardToo)
{
    InputGate::hold(keyboardToo);
}

InputHold::~InputHold()
{
    InputGate::release();
}

} // namespace kivo
