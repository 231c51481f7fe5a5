/*
 * Starts a detached program or, while a recorder is set, hands it the call, with the path's
 * separators already converted.
 */
#include "platform/Launcher.h"
#include "platform/PathSeparators.h"

#include <QFileInfo>
#include <QProcess>

namespace kivo {

namespace {
Launcher::Recorder &recorder()
{
    static Launcher::Recorder r;
    return r;
}
} // namespace

bool Launcher::start(const QString &program, const QStringList &args)
{
    const QString path = withForwardSlashes(program);
    if (recorder())
        return recorder()(path, args);
    const QFileInfo info(path);
    // A program named without an absolute path gets no directory of its own and inherits the
    // caller's.
    const QString workingDir = info.isAbsolute() ? info.absolutePath() : QString();
    return QProcess::startDetached(path, args, workingDir);
}

void Launcher::setRecorder(Recorder r)
{
    recorder() = std::move(r);
}

void Launcher::clearRecorder()
{
    recorder() = nullptr;
}

} // namespace kivo
