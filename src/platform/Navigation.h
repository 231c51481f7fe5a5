#pragma once

#include "platform/NamedScreens.h"

#include <QString>

#include <functional>

// How a program moves between its screens, by form name, over the shared navigator: a screen
// "unloads itself and shows the next" by naming it; the navigator shows the next once control is
// back in the event loop and deletes the old one, so nothing nests however often the user goes
// round. The program's screens register their factories under their form names ("Form5",
// "Form42", ...). Each program sets up, before it registers its screens, what differs between the
// programs: the screen shown for a name without a factory, and its way back to the menu shell.
namespace Navigation {

using Factory = kivo::NamedScreens::Factory;

void setUp(kivo::NamedScreens::Placeholder placeholder, std::function<void(bool returnToShell)> onEnd);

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

} // namespace Navigation
