#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

class IniFile;

// The command lines that tie the modules to the shell: the shell starts a module with the launch
// argument as its whole command line; a module starts the shell with the return argument.
// Both are settings: product.ini [SETTINGS] launchargument and returnargument, when present and
// not empty, replace the built-in values. All three programs must read the same product.ini.
inline constexpr char kDefaultLaunchArgument[] = "739154";
inline constexpr char kDefaultReturnArgument[] = "482";
inline constexpr char kLaunchArgumentKey[] = "launchargument";
inline constexpr char kReturnArgumentKey[] = "returnargument";

struct LaunchArguments
{
    QString launch = QString::fromLatin1(kDefaultLaunchArgument);
    QString giveBack = QString::fromLatin1(kDefaultReturnArgument);

    // The settings of the product.ini in programFolder (defaults where it or a key is missing).
    static LaunchArguments forProgramFolder(const QString &programFolder);
    // The same from a product.ini already read (null: none could be read).
    static LaunchArguments fromIni(const IniFile *ini);
};

// The command line after the program name, taken as one text, compared exactly (no trimming,
// case-sensitive) with the launch argument: only a single argument equal to it passes.
bool isLaunchCommandLine(const QStringList &argumentsAfterProgram, const LaunchArguments &settings);

} // namespace kivo
