/*
 * Plays a named sound through SoundPlayer, falling back when the player returns false, and builds
 * the paths of the fixed sounds from a folder function that is called anew for each path.
 */
#include "common/sounds/Sounds.h"

#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QDir>

namespace kivo {

namespace {
std::function<QString()> &programFolderSource()
{
    static std::function<QString()> source;
    return source;
}

QString programFolder()
{
    // An empty function counts as none set, so passing one to setSoundsProgramFolder brings back
    // the application's own folder.
    const auto &source = programFolderSource();
    return source ? source() : QCoreApplication::applicationDirPath();
}

QString systemFile(const QString &name)
{
    return QDir(programFolder()).filePath(QStringLiteral("SYSTEM/") + name);
}
} // namespace

void setSoundsProgramFolder(std::function<QString()> programFolder)
{
    programFolderSource() = std::move(programFolder);
}

QString defaultSoundPath()
{
    return systemFile(QStringLiteral("default.wav"));
}

} // namespace kivo

void Play_Sound(const QString &file)
{
    if (!kivo::SoundPlayer::play(file) && !kivo::SoundPlayer::play(kivo::defaultSoundPath()))
        QApplication::beep();
}

void Play_Sound_Async(const QString &file)
{
    // The second playAsync runs only when the first returns false.
    if (!kivo::SoundPlayer::playAsync(file) && !kivo::SoundPlayer::playAsync(kivo::defaultSoundPath()))
        QApplication::beep();
}

void Play_Click_Sound()
{
    Play_Sound(kivo::systemFile(QStringLiteral("miniklik.wav")));
}
