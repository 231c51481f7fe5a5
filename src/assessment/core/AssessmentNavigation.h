#pragma once

#include "platform/NamedScreens.h"

#include <QString>

#include <functional>

// How the assessment program moves between its screens, by form name, over the shared navigator.
// The start form stays behind as the backdrop; every other screen replaces the one before it
// without nesting. Screens register their factories under their form names ("Form13", "Form42",
// ...); a name without one opens a placeholder with a way back to the screen that opened it.
namespace AssessmentNavigation {

using Factory = kivo::NamedScreens::Factory;

void registerScreen(const QString &name, Factory factory);
bool isRegistered(const QString &name);
// Ends the current screen and shows the named one (at once when none is on show).
void show(const QString &name);
// The screen on show now (nullptr before the first and after the program has ended).
kivo::ScreenBase *current();
QString currentName();
// Ends the current screen without showing another (tests, and the end of the program).
void closeAll();

// Ends the program: closes every screen and window, and when asked starts the menu shell from the
// program folder with the return argument first. Tests replace the last step (the program's exit).
void endProgram(bool returnToShell, int exitCode = 0);
void setExitHandler(std::function<void(int exitCode)> handler);

} // namespace AssessmentNavigation
