/*
 * Checks a module's start by command line and token together, and starts the shell again when the
 * module hands back.
 */
#include "common/launch/ModuleLaunch.h"

#include "common/launch/LaunchToken.h"
#include "platform/Launcher.h"

#include <QDir>

namespace kivo {

bool acceptModuleLaunch(const QStringList &argumentsAfterProgram, const LaunchArguments &settings)
{
    const bool commandLine = isLaunchCommandLine(argumentsAfterProgram, settings);
    // Called outside the && because a wrong command line would otherwise skip it and leave the
    // token in place.
    const bool token = consumeLaunchToken();
    return commandLine && token;
}

bool returnToShell(const QString &programFolder, const LaunchArguments &settings)
{
    return Launcher::start(QDir(programFolder).filePath(QStringLiteral("KivoShell")), {settings.giveBack});
}

} // namespace kivo
