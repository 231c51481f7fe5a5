#pragma once

#include "common/launch/LaunchArguments.h"

#include <QString>
#include <QStringList>

namespace kivo {

// The module's side of the hand-over with the shell.

// True when the command line (the arguments after the program name) is exactly the launch
// argument and the one-time token handed over by the shell matches. The token is used up either
// way. A refusal must be treated as a wrong command line.
bool acceptModuleLaunch(const QStringList &argumentsAfterProgram, const LaunchArguments &settings);

// Starts the shell from the program folder with the return argument, detached. False when it
// could not be started.
bool returnToShell(const QString &programFolder, const LaunchArguments &settings);

} // namespace kivo
