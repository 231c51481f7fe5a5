#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <functional>

namespace kivo::legacy {

// How far a process that reads an old file may go. A damaged file can send the reading library
// into a loop that takes memory or processor time without end; a whole old database of a few
// thousand persons is read in a second or two and some tens of MB.
struct ReadingLimits
{
    qint64 memoryBytes = qint64(512) << 20; // beyond what the process holds when it starts
    int cpuSeconds = 60;
    int deadlineMs = 120'000; // after which it is killed, whatever it is doing
};

// Runs `read` in a child process held to `limits` and returns what it wrote to its stream; an
// error that `read` raises is raised here as it was. The child's standard output and error go
// nowhere, and it dies with this process. `what` names what is read ("the table People of the
// Jet file") in the error raised for a child that gives no answer: 3049 "The old database is
// damaged" when it crashed or its own memory or processor time limit stopped it (saying which),
// 7 when the memory allowed to this process from outside was smaller than its own limit and ran
// out, 18 "Reading the old database stopped" when a signal from outside ended it and 18 "...did
// not finish within its time" at the deadline. A stop signal (StopSignals.h) kills the child and
// raises 18 "Stopped by SIGTERM".
QByteArray readInChild(const std::function<void(QDataStream &)> &read, const ReadingLimits &limits,
                       const QString &what, const QString &path);

} // namespace kivo::legacy
