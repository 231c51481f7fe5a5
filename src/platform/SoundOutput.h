#pragma once

#include <QObject>
#include <QString>

namespace kivo {

// What sounds leave the program by: the audio library and the sound server client it pulls in are
// large, so they live in a module of their own (KivoSoundOutput, next to the programs) that is
// opened the first time a sound is played, not while a program starts and paints its first window.
class SoundOutput : public QObject
{
public:
    using QObject::QObject;
    ~SoundOutput() override = default;

    // Starts the wave file (a new one replaces the one playing); the caller times its end.
    virtual void play(const QString &path) = 0;
    virtual void stop() = 0;
};

// The module's entry: a new output owned by parent.
using SoundOutputFactory = SoundOutput *(*)(QObject *parent);
inline constexpr char kSoundOutputModule[] = "libKivoSoundOutput.so";
inline constexpr char kSoundOutputFactory[] = "kivoCreateSoundOutput";

// Opens the module on first use and makes an output owned by parent; null (with one warning) when
// the module cannot be opened, and the sound is then not heard while its waits stay the same.
SoundOutput *createSoundOutput(QObject *parent);

} // namespace kivo
