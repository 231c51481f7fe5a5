/*
 * Holds the shell's shared state and its way of ending at once. Both the state and the end handler
 * are function statics, made on first use.
 */
#include "shell/ShellState.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)> &endHandler()
{
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

ShellState &shellState()
{
    static ShellState state;
    return state;
}

void resetShellState()
{
    shellState() = ShellState{};
}

QString shellTrace(const char *container, const char *procedure)
{
    return QLatin1String(kProgramName) + QLatin1Char('.') + QLatin1String(container) + QLatin1Char('.')
        + QLatin1String(procedure);
}

void endProgramNow(int code)
{
    // A handler that returns does not stop the exit below; one that throws does.
    if (endHandler())
        endHandler()(code);
    // _Exit flushes no C streams, so buffered output would be lost without this.
    std::fflush(nullptr);
    std::_Exit(code);
}

void setEndProgramHandler(std::function<void(int)> handler)
{
    endHandler() = std::move(handler);
}
