#include "shell/legacy/ReadingChild.h"

#include "library/TracedError.h"
#include "shell/legacy/OldDatabase.h"
#include "shell/legacy/StopSignals.h"

#include <QDeadlineTimer>
#include <QFile>

#include <glib.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <csignal>
#include <cstring>
#include <new>

namespace kivo::legacy {

namespace {

// What a reading child sends first.
enum Reply : qint32 { Answer = 0, Error = 1 };

// How a reading child ends when it sends no answer.
enum ChildExit : int { Answered = 0, PipeFailed = 1, OutOfMemory = 3, Crashed = 4, ParentGone = 5 };

constexpr int CrashSignals[] = {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// What the process holds when the child is made, which the child's memory limit comes on top of.
struct Footprint
{
    rlim_t addressSpace = 0;
    rlim_t data = 0;
};

Footprint currentFootprint()
{
    Footprint footprint;
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (statm.open(QIODevice::ReadOnly)) {
        // Pages: size resident shared text lib data dt.
        const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
        const auto page = rlim_t(::sysconf(_SC_PAGESIZE));
        footprint.addressSpace = rlim_t(fields.value(0).toULongLong()) * page;
        footprint.data = rlim_t(fields.value(5).toULongLong()) * page;
    }
    return footprint;
}

// Lowers a limit of this process (never above the hard limit it already has).
void lowerLimit(int resource, rlim_t soft, rlim_t hard)
{
    rlimit current{};
    if (::getrlimit(resource, &current) != 0)
        return;
    const rlimit lowered{std::min(soft, current.rlim_max), std::min(hard, current.rlim_max)};
    ::setrlimit(resource, &lowered);
}

// Under the memory limit an allocation that fails is the limit. The libraries take that in
// their own ways (GLib logs an error, its slice allocator aborts, a plain malloc's null is
// followed), so a child that goes down just after an allocation failed has met the limit.
void onCrash(int)
{
    ::_exit(errno == ENOMEM ? OutOfMemory : Crashed);
}

void onGLibError(const gchar *, GLogLevelFlags, const gchar *message, gpointer)
{
    ::_exit(errno == ENOMEM || (message && std::strstr(message, "failed to allocate")) ? OutOfMemory : Crashed);
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        at += written;
    }
    return true;
}

[[noreturn]] void runChild(const std::function<void(QDataStream &)> &read, const ReadingLimits &limits,
                           const Footprint &footprint, pid_t parent, int writeEnd)
{
    resetStopSignalsInChild();
    // The child ends when its parent does, however the parent ends.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(ParentGone);

    const auto memory = rlim_t(limits.memoryBytes);
    lowerLimit(RLIMIT_AS, footprint.addressSpace + memory, footprint.addressSpace + memory);
    lowerLimit(RLIMIT_DATA, footprint.data + memory, footprint.data + memory);
    // SIGXCPU at the soft limit; the hard one is a backstop.
    lowerLimit(RLIMIT_CPU, rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds) + 2);
    // A child that a damaged file brings down leaves no core file in the user's folder.
    lowerLimit(RLIMIT_CORE, 0, 0);

    // mdbtools writes its warnings to the standard streams, millions of them for some damaged files.
    const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere >= 0) {
        ::dup2(nowhere, STDOUT_FILENO);
        ::dup2(nowhere, STDERR_FILENO);
        ::close(nowhere);
    }
    g_log_set_handler("GLib", GLogLevelFlags(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION),
                      onGLibError, nullptr);
    struct sigaction crash {};
    crash.sa_handler = onCrash;
    sigemptyset(&crash.sa_mask);
    for (int signal : CrashSignals)
        ::sigaction(signal, &crash, nullptr);

    QByteArray reply;
    try {
        QDataStream out(&reply, QIODevice::WriteOnly);
        try {
            QByteArray answer;
            QDataStream stream(&answer, QIODevice::WriteOnly);
            read(stream);
            out << qint32(Answer) << answer;
        } catch (const std::bad_alloc &) {
            throw;
        } catch (...) {
            const TracedError error = currentError(oldDatabaseSource());
            out << qint32(Error) << qint32(error.number()) << error.source() << error.description();
        }
    } catch (const std::bad_alloc &) {
        ::_exit(OutOfMemory);
    }
    // Nothing of the parent's (buffered output, open databases) is flushed or closed here.
    ::_exit(writeAll(writeEnd, reply) ? Answered : PipeFailed);
}

pid_t reap(pid_t child, int *status)
{
    pid_t got;
    while ((got = ::waitpid(child, status, 0)) < 0 && errno == EINTR) {
    }
    return got;
}

// The hard limit of address space or data that was set from outside (ulimit -v, ulimit -d) and
// leaves the child less than its own memory limit on top of the footprint; 0 when there is none.
rlim_t outsideMemoryLimit(const ReadingLimits &limits, const Footprint &footprint)
{
    for (const auto &[resource, held] : {std::pair{RLIMIT_AS, footprint.addressSpace}, std::pair{RLIMIT_DATA, footprint.data}}) {
        rlimit current{};
        if (::getrlimit(resource, &current) == 0 && current.rlim_max != RLIM_INFINITY
            && current.rlim_max < held + rlim_t(limits.memoryBytes))
            return current.rlim_max;
    }
    return 0;
}

QString limitText(const ReadingLimits &limits, int status)
{
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
        return QStringLiteral("%1 s of processor time").arg(limits.cpuSeconds);
    if (WIFEXITED(status) && WEXITSTATUS(status) == OutOfMemory)
        return QStringLiteral("%1 MB of memory").arg(limits.memoryBytes >> 20);
    return {};
}

bool isCrash(int signal)
{
    return std::find(std::begin(CrashSignals), std::end(CrashSignals), signal) != std::end(CrashSignals);
}

} // namespace

QByteArray readInChild(const std::function<void(QDataStream &)> &read, const ReadingLimits &limits,
                       const QString &what, const QString &path)
{
    const TracedError damaged(3049, oldDatabaseSource(),
                              QStringLiteral("The old database is damaged: %1 cannot be read: %2").arg(what, path));
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        throw TracedError(51, oldDatabaseSource(),
                          QStringLiteral("Internal error: no pipe to read the old database through (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    const Footprint footprint = currentFootprint();
    const rlim_t outsideLimit = outsideMemoryLimit(limits, footprint);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        throw TracedError(51, oldDatabaseSource(),
                          QStringLiteral("Internal error: no process to read the old database in (%1)")
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        runChild(read, limits, footprint, parent, pipeEnds[1]);
    }
    setReadingProcess(child);
    ::close(pipeEnds[1]);

    // The answer is read as it comes, so that a long one does not fill the pipe; the child is
    // watched for the deadline and for a stop signal meanwhile.
    const QDeadlineTimer deadline(limits.deadlineMs);
    QByteArray reply;
    int readEnd = pipeEnds[0];
    int status = 0;
    bool pastDeadline = false;
    for (;;) {
        if (stopSignal() || deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            reap(child, &status);
            // A child that ended on its own just then keeps its answer.
            pastDeadline = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
            break;
        }
        const int tick = int(std::min<qint64>(deadline.remainingTime(), 100));
        if (readEnd < 0) {
            // The answer is complete; the child is about to end.
            const pid_t got = ::waitpid(child, &status, WNOHANG);
            if (got == child || (got < 0 && errno != EINTR))
                break;
            ::poll(nullptr, 0, std::min(tick, 10));
            continue;
        }
        pollfd watched{readEnd, POLLIN, 0};
        if (::poll(&watched, 1, tick) <= 0)
            continue;
        char buffer[1 << 16];
        const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        if (got > 0) {
            reply.append(buffer, got);
        } else if (got == 0 || errno != EINTR) {
            ::close(readEnd);
            readEnd = -1;
        }
    }
    setReadingProcess(0);
    if (readEnd >= 0) {
        // The rest of an answer that came as the deadline passed.
        char buffer[1 << 16];
        ssize_t got;
        while (!pastDeadline && !stopSignal() && ((got = ::read(readEnd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))) {
            if (got > 0)
                reply.append(buffer, got);
        }
        ::close(readEnd);
    }
    throwIfStopped();

    if (pastDeadline) {
        // Not a sign of damage: a damaged file that sends the reader round without end meets the
        // processor time limit first. A reader stopped or starved from outside gets here.
        throw TracedError(18, oldDatabaseSource(),
                          QStringLiteral("Reading the old database did not finish within its time: reading %1 was "
                                         "ended after %2 s: %3")
                              .arg(what, QString::number(limits.deadlineMs / 1000.0), path));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != Answered) {
        if (outsideLimit && WIFEXITED(status) && WEXITSTATUS(status) == OutOfMemory) {
            // The limit that stopped it is the command's own, not the reader's.
            throw TracedError(7, oldDatabaseSource(),
                              QStringLiteral("Reading the old database stopped: the memory allowed to the command "
                                             "(a limit of %1 MB) was too small to read %2, which may take up to "
                                             "%3 MB beyond what the command holds: %4")
                                  .arg(QString::number(qulonglong(outsideLimit >> 20)), what,
                                       QString::number(limits.memoryBytes >> 20), path));
        }
        const QString limit = limitText(limits, status);
        if (!limit.isEmpty()) {
            throw TracedError(3049, oldDatabaseSource(),
                              QStringLiteral("The old database is damaged: reading %1 stopped at its limit of %2: %3")
                                  .arg(what, limit, path));
        }
        if (WIFSIGNALED(status) && !isCrash(WTERMSIG(status))) {
            throw TracedError(18, oldDatabaseSource(),
                              QStringLiteral("Reading the old database stopped: the process reading %1 was ended "
                                             "from outside by %2: %3")
                                  .arg(what, signalName(WTERMSIG(status)), path));
        }
        throw damaged;
    }

    QDataStream in(reply);
    qint32 kind = -1;
    in >> kind;
    if (kind == Error) {
        qint32 number = 0;
        QString source;
        QString description;
        in >> number >> source >> description;
        if (in.status() == QDataStream::Ok)
            throw TracedError(number, source, description);
    }
    QByteArray answer;
    in >> answer;
    if (kind != Answer || in.status() != QDataStream::Ok)
        throw damaged;
    return answer;
}

} // namespace kivo::legacy
