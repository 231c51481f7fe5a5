#include "platform/Launcher.h"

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
    const QString path = QString(program).replace(u'\\', u'/');
    if (recorder())
        return recorder()(path, args);
    const QFileInfo info(path);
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
