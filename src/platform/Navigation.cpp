/*
 * Forwards each call to one NamedScreens object shared by the whole program, or to that class's
 * static functions where the navigator alone holds the answer.
 */
#include "platform/Navigation.h"

namespace Navigation {

namespace {

kivo::NamedScreens &screens()
{
    // Built on first use, so a registration made during another file's static initialisation still
    // finds a working object.
    static kivo::NamedScreens s;
    return s;
}

} // namespace

void setUp(kivo::NamedScreens::Placeholder placeholder, std::function<void(bool)> onEnd)
{
    screens().setPlaceholder(std::move(placeholder));
    screens().setOnEnd(std::move(onEnd));
}

void registerScreen(const QString &name, Factory factory)
{
    screens().registerScreen(name, std::move(factory));
}

bool isRegistered(const QString &name)
{
    return screens().isRegistered(name);
}

void show(const QString &name)
{
    screens().show(name);
}

kivo::ScreenBase *current()
{
    return kivo::NamedScreens::current();
}

QString currentName()
{
    return kivo::NamedScreens::currentName();
}

void closeAll()
{
    kivo::NamedScreens::closeAll();
}

void endProgram(bool returnToShell, int exitCode)
{
    screens().endProgram(returnToShell, exitCode);
}

void setExitHandler(std::function<void(int)> handler)
{
    screens().setExitHandler(std::move(handler));
}

} // namespace Navigation
