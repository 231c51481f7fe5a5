#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// How the administration program moves between its screens. A screen that "unloads itself and
// shows the next" asks for the next one by name; the old screen is deleted once control is back
// in the event loop, so no chain of modal loops grows however often the user goes round.
// Screens of other parts of the program register their factories under their form names
// ("Form5", "Form36", ...); a name without one opens a placeholder with a working "Menu" button.
namespace AdminNavigation {

using Factory = std::function<QWidget *()>;

void registerScreen(const QString &name, Factory factory);
// Closes the current screen and shows the named one, maximised.
void show(const QString &name);
// The screen on show now (nullptr before the first and after the program has ended).
QWidget *current();
QString currentName();
// Closes the current screen without showing another (tests, and the end of the program).
void closeAll();

// Ends the program: closes every screen, and when asked starts the menu shell from the program
// folder with the return argument first. Tests replace the last step (the program's exit).
void endProgram(bool returnToShell, int exitCode = 0);
void setExitHandler(std::function<void(int exitCode)> handler);

} // namespace AdminNavigation
