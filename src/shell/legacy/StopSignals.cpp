#include "shell/legacy/StopSignals.h"

#include "library/TracedError.h"
#include "shell/legacy/OldDatabase.h"

#include <atomic>
#include <csignal>
#include <cstring>

namespace kivo::legacy {

namespace {

constexpr int Caught[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t g_stopSignal = 0;
std::atomic<pid_t> g_readingProcess{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read in a signal handler");

struct sigaction g_previous[std::size(Caught)];

void onStopSignal(int signal)
{
    if (g_stopSignal == 0)
        g_stopSignal = signal;
    // Only async-signal-safe calls here: the run itself notices the flag at its next step.
    const pid_t reader = g_readingProcess.load();
    if (reader > 0)
        ::kill(reader, SIGKILL);
}

} // namespace

StopSignals::StopSignals()
{
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a wait for the reading process returns at once
    for (size_t i = 0; i < std::size(Caught); ++i) {
        ::sigaction(Caught[i], &action, &g_previous[i]);
        // A signal ignored when the command started (a background job's SIGINT) stays ignored.
        if (g_previous[i].sa_handler == SIG_IGN)
            ::sigaction(Caught[i], &g_previous[i], nullptr);
    }
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(Caught); ++i)
        ::sigaction(Caught[i], &g_previous[i], nullptr);
}

int stopSignal()
{
    return g_stopSignal;
}

QString signalName(int signal)
{
    const char *abbreviation = ::sigabbrev_np(signal);
    return abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                        : QStringLiteral("signal %1").arg(signal);
}

void throwIfStopped()
{
    if (const int signal = stopSignal())
        throw TracedError(18, oldDatabaseSource(), QStringLiteral("Stopped by %1").arg(signalName(signal)));
}

void setReadingProcess(pid_t process)
{
    g_readingProcess.store(process);
}

void resetStopSignalsInChild()
{
    g_readingProcess.store(0);
    for (int signal : Caught) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onStopSignal)
            ::signal(signal, SIG_DFL);
    }
}

} // namespace kivo::legacy
