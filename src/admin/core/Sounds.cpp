#include "admin/core/Sounds.h"

#include "admin/core/AdminState.h"
#include "platform/SoundPlayer.h"

#include <QApplication>
#include <QDir>

void Play_Sound(const QString &file)
{
    // The player drops mouse and key input while it waits.
    if (!kivo::SoundPlayer::play(file))
        QApplication::beep();
}

void Play_Click_Sound()
{
    Play_Sound(QDir(adminState().programFolder).filePath(QStringLiteral("SYSTEM/miniklik.wav")));
}
