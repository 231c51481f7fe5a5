#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>

#include <functional>
#include <optional>

namespace kivo {

// A wave file's sound data as it lies in the file, with the facts needed to play it.
struct PcmSound
{
    QByteArray samples;
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;  // significant bits of each sample
    int bytesPerSample = 0; // bytes each sample takes in the file (12 bits take 2)
    bool floatSamples = false;
};

// What sounds leave the program by: the sound server's client library, its thread and its connection
// live in a module of their own (KivoSoundOutput, next to the programs), opened on a thread of its own
// once a program has shown its first window (SoundPlayer::prepare), or else at the first sound, never
// while a program starts and paints its first window. An output connects to the sound server when it
// is made, so that its first sound need not wait for that.
class SoundOutput : public QObject
{
public:
    using QObject::QObject;
    ~SoundOutput() override = default;

    // Told, on the output's thread, when a sound began to be heard: the moment the server started
    // to play it, or no moment when it will not be heard (no server, samples the server cannot take).
    using StartHandler = std::function<void(std::optional<QDeadlineTimer> startedAt)>;

    // Starts the sound (a new one replaces the one playing); the caller times its end, from the
    // moment `started` gives (called once at most, later, even for a sound replaced since: the caller
    // tells its sounds apart). The caller reads and checks the file, so no file of any kind can stall
    // the output.
    virtual void play(const PcmSound &sound, StartHandler started) = 0;
    virtual void stop() = 0;
};

// The module's entry: a new output owned by parent.
using SoundOutputFactory = SoundOutput *(*)(QObject *parent);
inline constexpr char kSoundOutputModule[] = "libKivoSoundOutput.so";
inline constexpr char kSoundOutputFactory[] = "kivoCreateSoundOutput";

// Opens the module, once, from any thread; a call while another thread opens it waits for that.
void loadSoundOutputModule();

// Opens the module on first use and makes an output owned by parent; null (with one warning) when
// the module cannot be opened, and the sound is then not heard while its waits stay the same.
SoundOutput *createSoundOutput(QObject *parent);

} // namespace kivo
