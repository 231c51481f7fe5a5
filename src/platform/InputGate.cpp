#include "platform/InputGate.h"

#include <QApplication>
#include <QEvent>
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
}

bool InputGate::isHeld()
{
    return instance().m_holds > 0;
}

bool InputGate::isKeyboardHeld()
{
    return instance().m_keyboardHolds > 0;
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
    event->accept(); // dropped, and nobody else gets it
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
