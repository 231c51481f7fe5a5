#pragma once

#include "platform/ScreenBase.h"

#include <QHash>
#include <QString>

#include <functional>

namespace kivo {

// A program's screens by form name, over the shared navigator: a screen "unloads itself and shows
// the next" by naming it; the navigator shows the next once control is back in the event loop and
// deletes the old one, so nothing nests however often the user goes round. A name without a
// registered factory opens the program's placeholder (a bare screen until the program gives one).
class NamedScreens
{
public:
    using Factory = std::function<ScreenBase *()>;
    using Placeholder = std::function<ScreenBase *(const QString &name)>;

    void setPlaceholder(Placeholder placeholder);
    // onEnd runs while the program ends, after every screen and window has closed and before the
    // exit (the program's way back to the menu shell).
    void setOnEnd(std::function<void(bool returnToShell)> onEnd);

    void registerScreen(const QString &name, Factory factory);
    bool isRegistered(const QString &name) const;
    // Ends the current screen and shows the named one (at once when none is on show).
    void show(const QString &name);
    // The screen on show now (nullptr before the first and after the program has ended).
    static ScreenBase *current();
    static QString currentName();
    // Ends the current screen without showing another.
    static void closeAll();

    // Closes every screen and window, runs onEnd, then exits through the exit handler (tests) or
    // the application.
    void endProgram(bool returnToShell, int exitCode);
    void setExitHandler(std::function<void(int exitCode)> handler);

private:
    ScreenBase *make(const QString &name) const;

    QHash<QString, Factory> m_factories;
    Placeholder m_placeholder;
    std::function<void(bool)> m_onEnd;
    std::function<void(int)> m_exit;
};

} // namespace kivo
