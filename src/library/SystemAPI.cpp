/*
 * Answers a handful of Windows-style system calls with Qt and the platform classes. File names
 * pass through localPath on their way to DocumentOpener, IniFile, SoundPlayer or QFileInfo.
 * ShellExecute reports failure through its return codes, while GetIniValue and PlaySound trap what
 * is thrown below them, add a trace line and raise it again. What outlives a call here is the
 * ShellExecute hook, which replaces the real call while it is set.
 */
#include "library/SystemAPI.h"

#include "library/LibraryName.h"
#include "library/TracedError.h"
#include "platform/DocumentOpener.h"
#include "platform/IniFile.h"
#include "platform/SoundPlayer.h"
#include "platform/PathSeparators.h"

#include <QDir>
#include <QFileInfo>

namespace kivo {

namespace {
const QString notFound = QStringLiteral("Not Found");
constexpr int iniValueMax = 254;

// ShellExecute's codes.
constexpr qint32 handedOver = 42;
constexpr qint32 fileNotFound = 2;
constexpr qint32 pathNotFound = 3;
constexpr qint32 noAssociation = 31;

// A function-local static exists from its first use on; the reference lets setShellExecuteHook
// replace the hook in place.
SystemAPI::ShellExecuteHook &shellExecuteHook()
{
    static SystemAPI::ShellExecuteHook hook;
    return hook;
}

QString localPath(const QString &path)
{
    return withForwardSlashes(path);
}
} // namespace

QString SystemAPI::GetWindowsDirectory() const
{
    return {};
}

QString SystemAPI::GetSystemDirectory() const
{
    return {};
}

qint32 SystemAPI::GetDesktopWindowA() const
{
    return 0;
}

qint32 SystemAPI::ShellExecute(qint32, const QString &argStrOperation, const QString &argStrFilename,
                               const QString &, const QString &argStrDirectory, qint32) const
{
    // The hook gets the arguments as passed, ahead of the verb and file checks, so it can answer
    // for files that do not exist.
    if (const auto &hook = shellExecuteHook())
        return hook(argStrOperation, argStrFilename, argStrDirectory);

    const QString verb = argStrOperation.trimmed().toLower();
    if (!verb.isEmpty() && verb != u"open")
        return noAssociation;

    QString file = localPath(argStrFilename);
    if (QFileInfo(file).isRelative() && !argStrDirectory.isEmpty())
        file = QDir(localPath(argStrDirectory)).filePath(file);
    const QFileInfo info(file);
    // For "/data/a.txt" the answer is 2 when "/data" exists and 3 when it does not.
    if (!info.exists())
        return info.dir().exists() ? fileNotFound : pathNotFound;

    // A folder passes the exists() test above, but DocumentOpener takes only files, so it ends as
    // 2.
    switch (DocumentOpener::open(info.absoluteFilePath())) {
    case OpenResult::Ok: return handedOver;
    case OpenResult::FileNotFound: return fileNotFound;
    case OpenResult::NoHandler: return noAssociation;
    }
    return noAssociation;
}

QString SystemAPI::GetIniValue(const QString &argStrFilename, const QString &argStrHeading,
                               const QString &argStrKey) const
{
    try {
        const auto ini = IniFile::load(localPath(argStrFilename));
        if (!ini)
            return notFound;
        const auto value = ini->value(argStrHeading, argStrKey);
        if (!value)
            return notFound;
        return value->left(iniValueMax);
    } catch (...) {
        rethrowTraced(traceLine(libraryName, QStringLiteral("SystemAPI"), QStringLiteral("GetIniValue")));
    }
}

void SystemAPI::PlaySound(const QString &argStrFilename, qint32 argLngPlayOption) const
{
    try {
        const QString file = localPath(argStrFilename);
        // The options are bits: 17 (Asynchronous + NoStop) returns here while a sound plays;
        // otherwise 17 & 9 is 1 and playAsync starts.
        if ((argLngPlayOption & NoStop) && SoundPlayer::isPlaying())
            return;
        if (argLngPlayOption & (Asynchronous | Looped))
            SoundPlayer::playAsync(file);
        else
            SoundPlayer::play(file);
    } catch (...) {
        rethrowTraced(traceLine(libraryName, QStringLiteral("SystemAPI"), QStringLiteral("PlaySound")));
    }
}

QString SystemAPI::GetShortName(const QString &argStrFilename) const
{
    const QString path = localPath(argStrFilename);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    return path;
}

void SystemAPI::setShellExecuteHook(ShellExecuteHook hook)
{
    shellExecuteHook() = std::move(hook);
}

} // namespace kivo
