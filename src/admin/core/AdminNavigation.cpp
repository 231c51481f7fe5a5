/*
 * Forwards screen changes and the end of the program to one NamedScreens object, and gives it the
 * placeholder screen and the way back to the menu shell.
 */
#include "admin/core/AdminNavigation.h"

#include "admin/core/AdminState.h"
#include "admin/core/PlaceholderScreen.h"
#include "common/launch/ModuleLaunch.h"
#include "platform/NamedScreens.h"

namespace AdminNavigation {

namespace {

kivo::NamedScreens &screens()
{
    // Built at the first call and kept for the rest of the run. The second callback reads the
    // folder and the launch arguments when it runs, so values set after construction count. The
    // call needs its kivo:: because the bool parameter has the same name as the function.
    static kivo::NamedScreens s(
        [](const QString &name) -> kivo::ScreenBase * { return new PlaceholderScreen(name); },
        [](bool returnToShell) {
            if (returnToShell)
                kivo::returnToShell(adminState().programFolder, adminState().launch);
        });
    return s;
}

} // namespace

void registerScreen(const QString &name, Factory factory)
{
    screens().registerScreen(name, std::move(factory));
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

} // namespace AdminNavigation
