/*
 * Reads the launch and return arguments from product.ini over the built-in defaults, and checks a
 * command line against the launch argument.
 */
#include "common/launch/LaunchArguments.h"

#include "common/datafolder/DataFolder.h"
#include "platform/IniFile.h"

namespace kivo {

LaunchArguments LaunchArguments::forProgramFolder(const QString &programFolder)
{
    const std::optional<IniFile> ini = IniFile::load(productIniPath(programFolder));
    return fromIni(ini ? &*ini : nullptr);
}

LaunchArguments LaunchArguments::fromIni(const IniFile *ini)
{
    LaunchArguments settings;
    if (!ini)
        return settings;
    const QString section = QStringLiteral("SETTINGS");
    const std::optional<QString> launch = ini->value(section, QLatin1String(kLaunchArgumentKey));
    // An empty value keeps the default, so an empty argument cannot become the launch argument.
    if (launch && !launch->isEmpty())
        settings.launch = *launch;
    const std::optional<QString> giveBack = ini->value(section, QLatin1String(kReturnArgumentKey));
    if (giveBack && !giveBack->isEmpty())
        settings.giveBack = *giveBack;
    return settings;
}

bool isLaunchCommandLine(const QStringList &argumentsAfterProgram, const LaunchArguments &settings)
{
    // The size test comes first because first() needs a list that is not empty.
    return argumentsAfterProgram.size() == 1 && argumentsAfterProgram.first() == settings.launch;
}

} // namespace kivo
