#pragma once

#include <QString>

namespace kivo {

// Names the running program: its application name (what the desktop and the accessibility tree
// call it) and its title, which a box without a title of its own shows. The title is kept apart
// from Qt's application display name, which the X11 platform appends to every window's title.
void nameProgram(const QString &applicationName, const QString &title);
// The title given to nameProgram(); the application name while none is given. Needs the
// application object.
QString programTitle();

} // namespace kivo
