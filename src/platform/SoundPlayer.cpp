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

#include <algorithm>
#include <optional>

namespace kivo {

namespace {
// A server that has not begun to play a sound this long after it was handed over is taken to have
// begun then, so that a wait ends even when the sound is never heard.
constexpr qint64 startBoundMs = 1000;

struct PlayerState
{
    std::optional<bool> testMode;
    QStringList played;
    QPointer<SoundOutput> output;
    QDeadlineTimer endsAt{QDeadlineTimer::Forever};
    bool playing = false;
    quint64 generation = 0; // bumped by every start and stop, so a waiting play() knows it was replaced
    QPointer<QEventLoop> waitLoop;
    quint64 waitGeneration = 0; // the sound that waitLoop waits for
    bool waitMoved = false;     // waitLoop was ended to wait on to the sound's new end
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

// The output told how the sound began: its length counts from the moment the server began to play
// it (at most the bound after it was handed over), or, when it will not be heard, from that handing
// over. A wait for it goes on to the new end.
void soundStarted(quint64 sound, QDeadlineTimer handedOver, qint64 length, std::optional<QDeadlineTimer> at)
{
    PlayerState &s = state();
    if (s.generation != sound || !s.playing)
        return;
    const QDeadlineTimer from = at ? std::min(*at, handedOver + startBoundMs) : handedOver;
    s.endsAt = from + length;
    if (s.waitLoop && s.waitGeneration == sound) {
        s.waitMoved = true;
        s.waitLoop->quit();
    }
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
    const qint64 length = info->milliseconds();
    SoundOutput *o = output();
    PcmSound sound;
    if (o) {
        sound = PcmSound{readWavData(path, *info), info->channels, info->sampleRate, info->bitsPerSample,
                         info->bytesPerSample(), info->floatSamples};
        if (sound.samples.size() != info->dataBytes)
            return std::nullopt; // changed or gone since its header was read
    }
    const quint64 mine = ++s.generation;
    s.playing = true;
    const QDeadlineTimer now = QDeadlineTimer::current(Qt::PreciseTimer);
    if (o) {
        // The server begins to play some time after this (a sink that wakes from a pause, a busy
        // machine): until it says so, the end is the latest it can be.
        s.endsAt = now + (startBoundMs + length);
        o->play(sound, [mine, now, length](std::optional<QDeadlineTimer> at) { soundStarted(mine, now, length, at); });
    } else {
        s.endsAt = now + length;
    }
    return length;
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
    s.waitGeneration = mine;
    // Again after the sound has begun, to its end counted from then; a stop or a new sound ends it.
    // A loop ended by none of these was ended by the application's end, whose event loops no longer
    // run: the wait is over then, and so is every later one.
    do {
        s.waitMoved = false;
        runUntil(loop, s.endsAt);
    } while (s.waitMoved && s.generation == mine && !s.endsAt.hasExpired());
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
