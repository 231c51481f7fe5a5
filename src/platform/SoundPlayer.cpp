#include "platform/SoundPlayer.h"

#include "platform/DeadlineLoop.h"
#include "platform/InputGate.h"
#include "platform/NestedLoop.h"
#include "platform/WavInfo.h"
#include "platform/PathSeparators.h"
#include "platform/SoundOutput.h"
#include "platform/TenthsTimer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include <optional>

namespace kivo {

namespace {
struct PlayerState
{
    std::optional<bool> testMode;
    QStringList played;
    QPointer<SoundOutput> output;
    QDeadlineTimer endsAt{QDeadlineTimer::Forever};
    bool playing = false;
    quint64 generation = 0; // bumped by every start and stop, so a waiting play() knows it was replaced
    QPointer<QEventLoop> waitLoop;
};

PlayerState &state()
{
    static PlayerState s;
    return s;
}

bool testMode()
{
    PlayerState &s = state();
    if (!s.testMode)
        s.testMode = qEnvironmentVariableIntValue("KIVO_SOUND_INSTANT") == 1;
    return *s.testMode;
}

void logToFile(const QString &path, bool async)
{
    const QString log = qEnvironmentVariable("KIVO_SOUND_LOG");
    if (log.isEmpty())
        return;
    QFile f(log);
    if (f.open(QIODevice::Append | QIODevice::Text))
        f.write(((async ? "async " : "wait ") + path + "\n").toUtf8());
}

SoundOutput *output()
{
    PlayerState &s = state();
    if (!s.output && QCoreApplication::instance())
        s.output = createSoundOutput(QCoreApplication::instance());
    return s.output;
}

void endWait()
{
    if (state().waitLoop)
        state().waitLoop->quit();
}

// Starts the sound; returns its length in ms, or nothing when the file cannot be played.
std::optional<qint64> start(const QString &rawPath, bool async)
{
    const QString path = withForwardSlashes(rawPath);
    SoundPlayer::stop();
    const std::optional<WavInfo> info = readWavInfo(path);
    // A file cut short cannot be played as it is; it counts as one that cannot be played at all.
    if (!info || info->cutShort())
        return std::nullopt;

    PlayerState &s = state();
    if (testMode()) {
        s.played.append(path);
        logToFile(path, async);
        // A sound played to its end takes its length on the manual clock, as it would in real time.
        if (!async)
            TenthsTimer::advanceManualClock(info->milliseconds());
        return 0;
    }
    if (SoundOutput *o = output()) {
        PcmSound sound{readWavData(path, *info), info->channels, info->sampleRate, info->bitsPerSample,
                       info->bytesPerSample(), info->floatSamples};
        if (sound.samples.size() != info->dataBytes)
            return std::nullopt; // changed or gone since its header was read
        o->play(sound);
    }
    ++s.generation;
    s.playing = true;
    s.endsAt = QDeadlineTimer(info->milliseconds(), Qt::PreciseTimer);
    return info->milliseconds();
}
} // namespace

bool SoundPlayer::play(const QString &path, bool holdInput)
{
    const std::optional<qint64> ms = start(path, false);
    if (!ms)
        return false;
    if (*ms <= 0)
        return true;

    PlayerState &s = state();
    const quint64 mine = s.generation;
    std::optional<InputHold> hold;
    if (holdInput)
        hold.emplace(true);
    NestedLoop nested;
    QEventLoop loop;
    s.waitLoop = &loop;
    runUntil(loop, s.endsAt);
    if (s.generation == mine)
        s.playing = false;
    return true;
}

bool SoundPlayer::playAsync(const QString &path)
{
    return start(path, true).has_value();
}

void SoundPlayer::stop()
{
    PlayerState &s = state();
    if (s.output)
        s.output->stop();
    ++s.generation;
    s.playing = false;
    endWait();
}

void SoundPlayer::prepare()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || testMode() || state().output)
        return;
    // The application waits for the global pool's threads before it goes, so a program that quits at
    // once never leaves the load running into its exit. Whichever comes first, the first sound or
    // this, makes the output; a sound that comes while the module loads waits for the load.
    QThreadPool::globalInstance()->start([app] {
        loadSoundOutputModule();
        QMetaObject::invokeMethod(app, [] { if (!testMode()) output(); }, Qt::QueuedConnection);
    });
}

bool SoundPlayer::isPlaying()
{
    PlayerState &s = state();
    if (s.playing && s.endsAt.hasExpired())
        s.playing = false;
    return s.playing;
}

void SoundPlayer::setTestMode(bool instant)
{
    stop();
    state().testMode = instant;
}

bool SoundPlayer::isTestMode()
{
    return testMode();
}

QStringList SoundPlayer::played()
{
    return state().played;
}

void SoundPlayer::clearPlayed()
{
    state().played.clear();
}

} // namespace kivo
