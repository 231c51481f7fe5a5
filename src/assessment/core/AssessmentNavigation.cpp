/*
 * Forwards the assessment program's screen changes to one kivo::NamedScreens object, which is
 * given two callbacks: one makes a placeholder for a name without a factory, the other goes back
 * to the shell. Screens are registered first and then shown by name.
 */
#include "assessment/core/AssessmentNavigation.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/core/PendingScreen.h"
#include "common/launch/ModuleLaunch.h"
#include "platform/NamedScreens.h"

namespace AssessmentNavigation {

namespace {

kivo::NamedScreens &screens()
{
    // Built on the first call and kept for the run. The callbacks read the program folder and
    // launch data only when they run, so the navigator may be built before those are set.
    static kivo::NamedScreens s(
        // Made while the opener is still the current screen: its way back leads there.
        [](const QString &name) -> kivo::ScreenBase * {
            const QString opener = kivo::NamedScreens::currentName();
            // With no current screen there is no opener to go back to, so the way back is the
            // module menu, "Form77".
            return new PendingScreen(name, opener.isEmpty() ? QStringLiteral("Form77") : opener);
        },
        [](bool returnToShell) {
            if (returnToShell)
                kivo::returnToShell(assessmentState().programFolder, assessmentState().launch);
        });
    return s;
}

} // namespace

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

} // namespace AssessmentNavigation
