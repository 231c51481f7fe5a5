/*
 * Keeps a table of factories by name and turns a request for a name into a start or a replace on
 * the shared Navigator. The name travels as the screen's object name, which currentName reads
 * back. The end of the program closes the screen first, then the windows still visible, and only
 * then runs the callback and the exit.
 */
#include "platform/NamedScreens.h"

#include "platform/Navigator.h"

#include <QApplication>

namespace kivo {

void NamedScreens::setPlaceholder(Placeholder placeholder)
{
    m_placeholder = std::move(placeholder);
}

void NamedScreens::setOnEnd(std::function<void(bool)> onEnd)
{
    m_onEnd = std::move(onEnd);
}

void NamedScreens::registerScreen(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

bool NamedScreens::isRegistered(const QString &name) const
{
    return m_factories.contains(name);
}

ScreenBase *NamedScreens::make(const QString &name) const
{
    const Factory factory = m_factories.value(name);
    // An unknown name yields an empty std::function, which tests false and falls through. The
    // result is dereferenced next, so a factory or placeholder must not return null.
    ScreenBase *screen = factory ? factory() : m_placeholder ? m_placeholder(name) : new ScreenBase;
    screen->setObjectName(name);
    return screen;
}

void NamedScreens::show(const QString &name)
{
    Navigator &nav = Navigator::instance();
    nav.setQuitOnLastScreen(false); // the program ends through endProgram only
    // The factory runs later, from the event loop, so the name is captured by copy and this object
    // must still exist then.
    if (ScreenBase *from = nav.current())
        nav.replace(from, [this, name] { return make(name); });
    else
        nav.start(make(name));
}

ScreenBase *NamedScreens::current()
{
    return Navigator::instance().current();
}

QString NamedScreens::currentName()
{
    ScreenBase *screen = current();
    return screen ? screen->objectName() : QString();
}

void NamedScreens::closeAll()
{
    if (current())
        Navigator::instance().start(nullptr);
}

void NamedScreens::endProgram(bool returnToShell, int exitCode)
{
    closeAll();
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible())
            w->close();
    }
    if (m_onEnd)
        m_onEnd(returnToShell);
    if (m_exit)
        m_exit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void NamedScreens::setExitHandler(std::function<void(int)> handler)
{
    m_exit = std::move(handler);
}

} // namespace kivo
