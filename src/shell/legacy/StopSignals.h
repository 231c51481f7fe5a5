#pragma once

#include <QString>

#include <sys/types.h>

namespace kivo::legacy {

// SIGINT and SIGTERM, caught while the kivo-convert command runs: a signal kills the process
// that is reading the old file at once, and the run stops at its next step, where what it made
// is removed again. Without a StopSignals in place nothing is caught and nothing stops.
class StopSignals
{
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;
};

// The signal that asked the run to stop; 0 while none has.
int stopSignal();

// Throws kivo::TracedError 18 "Stopped by SIGTERM" (or SIGINT) once a signal asked the run to stop.
void throwIfStopped();

// "SIGTERM", "SIGKILL", ...
QString signalName(int signal);

// The process reading the old file now (0 for none), which a stop signal kills at once.
void setReadingProcess(pid_t process);

// In a newly forked reading process: the signals take their default action again, and the
// process forgets the parent's state.
void resetStopSignalsInChild();

} // namespace kivo::legacy
