#pragma once

#include "WavWriter.h"
#include "platform/SoundPlayer.h"

#include <QDir>
#include <QString>

// Brings this program's sound output up (its module opened, its connection to the sound server
// begun) with a short sound played to its end, so that a test that then times a sound measures the
// player's own wait against the wave's length, not how long a busy machine takes to set the output up.
inline bool bringSoundOutputUp(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("output-up.wav"));
    if (!wavtest::writeFile(path, wavtest::wave(1, 8000, 16, 160))) // 20 ms
        return false;
    kivo::SoundPlayer::setTestMode(false);
    return kivo::SoundPlayer::play(path);
}
