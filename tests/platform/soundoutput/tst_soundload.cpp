// Spoken instructions on a busy machine: a program that plays its sounds through the real output,
// every core kept busy by processes of this test, and what reached a null sink of this test's own
// (on the test run's sound server) recorded at its monitor.
#include "PrivateSink.h"
#include "SoundArrival.h"
#include "SoundServerDeath.h"
#include "WavWriter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtEndian>
#include <QtTest>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <memory>
#include <thread>

namespace {

using soundtest::kFrameBytes;
using soundtest::kRate;

// Random 16-bit stereo frames, none of them silent, so that silence in a recording is never the sound's.
QByteArray randomFrames(int frames, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray b(frames * kFrameBytes, Qt::Uninitialized);
    for (int i = 0; i < frames * 2; ++i) {
        const int magnitude = random.bounded(1, 24000);
        qToLittleEndian(qint16(random.bounded(2) ? magnitude : -magnitude), b.data() + i * 2);
    }
    return b;
}

// Records a sink's monitor from the moment it is made, on the caller's thread.
class MonitorRecording
{
public:
    explicit MonitorRecording(const QByteArray &monitor)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1); // the server keeps what this busy test has not read yet
        attr.fragsize = soundtest::kRecordLatencyFrames * kFrameBytes;
        int error = 0;
        m_stream = pa_simple_new(nullptr, "tst_soundload", PA_STREAM_RECORD, monitor.constData(), "record", &spec,
                                 nullptr, &attr, &error);
        if (!m_stream)
            m_error = QString::fromUtf8(pa_strerror(error));
    }
    ~MonitorRecording()
    {
        if (m_stream)
            pa_simple_free(m_stream);
    }
    bool ok() const { return m_stream; }
    QString error() const { return m_error; }

    // A tenth of a second more.
    bool readMore()
    {
        QByteArray piece(kRate / 10 * kFrameBytes, Qt::Uninitialized);
        int error = 0;
        if (pa_simple_read(m_stream, piece.data(), size_t(piece.size()), &error) < 0) {
            m_error = QString::fromUtf8(pa_strerror(error));
            return false;
        }
        m_recorded += piece;
        return true;
    }
    QByteArray recorded() const { return m_recorded; }

private:
    pa_simple *m_stream = nullptr;
    QString m_error;
    QByteArray m_recorded;
};

// Busy processes on every core, at normal priority, each ending by itself after a while and ended
// with this object at the latest.
class Load
{
public:
    explicit Load(int perCore)
    {
        for (int i = 0; i < QThread::idealThreadCount() * perCore; ++i) {
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral(KIVO_SOUND_PLAY), {QStringLiteral("busy"), QStringLiteral("60000")});
            m_processes.push_back(std::move(p));
        }
    }
    ~Load()
    {
        for (auto &p : m_processes) {
            p->kill();
            p->waitForFinished(5000);
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

} // namespace

class TstSoundLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void instructionArrivesWholeOnABusyMachine();
    void outputIsReadyBeforeTheFirstSound();
    void lateStartedInstructionIsHeardToItsEnd();

private:
    // Runs the player with the arguments, recording the sink until it has ended (and a little after);
    // with input, that line is given to it once ready() holds.
    QByteArray playAndRecord(const QStringList &arguments, const std::function<bool()> &ready = {});

    QTemporaryDir m_dir;
    std::unique_ptr<PrivateSink> m_sink;
};

void TstSoundLoad::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the server every check here would pass on silence: it must be there.
    QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "no sound server: run this test through ctest");
    m_sink = std::make_unique<PrivateSink>(QStringLiteral("tst_soundload"));
    QVERIFY2(m_sink->ok(), qPrintable(soundFailure("the test sound server cannot be reached: " + m_sink->error())));
    m_sink->useForThisProgram(); // and so for the players this test starts
}

void TstSoundLoad::cleanupTestCase()
{
    m_sink.reset();
}

QByteArray TstSoundLoad::playAndRecord(const QStringList &arguments, const std::function<bool()> &ready)
{
    MonitorRecording recording(m_sink->monitor());
    if (!recording.ok()) {
        qWarning("cannot record the sink: %s", qPrintable(recording.error()));
        return {};
    }
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    player.start(QStringLiteral(KIVO_SOUND_PLAY), arguments);
    if (!player.waitForStarted())
        return {};
    bool told = !ready;
    QElapsedTimer clock;
    clock.start();
    int piecesAfterEnd = -1; // once the player has ended, half a second more of the sink
    while (clock.elapsed() < 30000 && piecesAfterEnd < 5) {
        if (!recording.readMore())
            break;
        if (!told && ready()) {
            player.write("play\n");
            player.waitForBytesWritten();
            told = true;
        }
        if (piecesAfterEnd >= 0)
            ++piecesAfterEnd;
        else if (player.waitForFinished(0))
            piecesAfterEnd = 0;
    }
    if (player.state() != QProcess::NotRunning) {
        player.kill();
        player.waitForFinished();
        qWarning("the player did not end");
        return {};
    }
    if (player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0) {
        qWarning("the player ended with %d (status %d)", player.exitCode(), int(player.exitStatus()));
        return {};
    }
    return recording.recorded();
}

// An instruction of a few seconds while every core is busy: it reaches the sink whole, every sample
// in order to its end, with no gap in it but a slip of the server's cycle (SoundArrival.h).
void TstSoundLoad::instructionArrivesWholeOnABusyMachine()
{
    const QByteArray instruction = randomFrames(4 * kRate, 1);
    const QString file = m_dir.filePath("instruction.wav");
    QVERIFY(wavtest::writeFile(file, wavtest::waveOf(1, 2, kRate, 16, instruction)));

    QByteArray recorded;
    {
        const Load load(8);
        recorded = playAndRecord({file});
    }
    if (recorded.isEmpty())
        QFAIL(qPrintable(soundFailure(QStringLiteral("nothing was recorded"))));
    const soundtest::Arrival a = soundtest::arrivalOf(instruction, recorded);
    qInfo("the instruction: %s", qPrintable(soundtest::describe(a, instruction.size() / kFrameBytes)));
    if (!a.whole())
        QFAIL(qPrintable(soundFailure("the instruction did not arrive whole: " + a.fault)));
}

// The output connects to the sound server when the program makes it ready, before the first sound.
void TstSoundLoad::outputIsReadyBeforeTheFirstSound()
{
    const QByteArray sound = randomFrames(kRate / 2, 3);
    const QString file = m_dir.filePath("first.wav");
    QVERIFY(wavtest::writeFile(file, wavtest::waveOf(1, 2, kRate, 16, sound)));

    bool connected = false;
    const auto playerConnected = [&connected] {
        QProcess pactl;
        pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("clients")});
        pactl.waitForFinished(10000);
        connected = QString::fromUtf8(pactl.readAllStandardOutput())
                        .contains(QStringLiteral("application.name = \"kivo_sound_play\""));
        return connected;
    };
    QElapsedTimer clock;
    clock.start();
    const QByteArray recorded = playAndRecord({QStringLiteral("prepare"), file},
                                              [&] { return playerConnected() || clock.elapsed() > 10000; });
    if (!connected)
        QFAIL(qPrintable(soundFailure("the player had no connection to the sound server before its first sound")));
    if (recorded.isEmpty())
        QFAIL(qPrintable(soundFailure(QStringLiteral("nothing was recorded"))));
    const soundtest::Arrival a = soundtest::arrivalOf(sound, recorded);
    if (!a.whole())
        QFAIL(qPrintable(soundFailure("the sound did not arrive whole: " + a.fault)));
}

// A sink that wakes late: the server begins to play the first instruction half a second after the
// program handed it over. The program waits for its whole length from then, so the next instruction
// cuts none of it.
void TstSoundLoad::lateStartedInstructionIsHeardToItsEnd()
{
    const QByteArray first = randomFrames(kRate, 4);
    const QByteArray second = randomFrames(kRate / 2, 5);
    const QString firstFile = m_dir.filePath("first-instruction.wav");
    const QString secondFile = m_dir.filePath("second-instruction.wav");
    QVERIFY(wavtest::writeFile(firstFile, wavtest::waveOf(1, 2, kRate, 16, first)));
    QVERIFY(wavtest::writeFile(secondFile, wavtest::waveOf(1, 2, kRate, 16, second)));

    const auto pactl = [](const QStringList &arguments) {
        QProcess p;
        p.start(QStringLiteral("pactl"), arguments);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString sinkIndex = [&] {
        for (const QString &line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
                                       .split(QLatin1Char('\n'))) {
            if (line.section(QLatin1Char('\t'), 1, 1) == m_sink->name())
                return line.section(QLatin1Char('\t'), 0, 0);
        }
        return QString();
    }();
    QVERIFY(!sinkIndex.isEmpty());
    const auto streamsOnSink = [&] {
        int n = 0;
        for (const QString &line :
             pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).split(QLatin1Char('\n')))
            n += line.section(QLatin1Char('\t'), 1, 1) == sinkIndex;
        return n;
    };
    const auto suspended = [&] {
        return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
            .contains(QRegularExpression(QStringLiteral("^%1\\t.*\\tSUSPENDED$").arg(sinkIndex),
                                         QRegularExpression::MultilineOption));
    };

    pactl({QStringLiteral("suspend-sink"), m_sink->name(), QStringLiteral("1")});
    // The recording waits while the sink sleeps: it is woken from a thread of its own, half a second
    // after the player's stream has come, noting whether the sink still slept then.
    bool sleptWithStream = false;
    std::thread waker([&] {
        QElapsedTimer clock;
        clock.start();
        while (streamsOnSink() == 0 && clock.elapsed() < 20000)
            QThread::msleep(10);
        QThread::msleep(500);
        sleptWithStream = suspended();
        pactl({QStringLiteral("suspend-sink"), m_sink->name(), QStringLiteral("0")});
    });
    const QByteArray recorded = playAndRecord({firstFile, secondFile});
    waker.join();
    if (!sleptWithStream)
        QSKIP("this sound server wakes a suspended sink for a stream: a late start cannot be made here");
    QVERIFY2(!recorded.isEmpty(), "nothing was recorded");

    // The sink's monitor wakes a little after the sink, so the recording may lack the first
    // hundredths of a second: the first instruction is looked for from a tenth of a second on.
    const QByteArray firstFromATenth = first.mid(kRate / 10 * kFrameBytes);
    const soundtest::Arrival a = soundtest::arrivalOf(firstFromATenth, recorded);
    const soundtest::Arrival b = soundtest::arrivalOf(second, recorded);
    qInfo("the first instruction from its first tenth of a second: %s",
          qPrintable(soundtest::describe(a, firstFromATenth.size() / kFrameBytes)));
    qInfo("the second instruction: %s", qPrintable(soundtest::describe(b, second.size() / kFrameBytes)));
    QVERIFY2(a.whole(), qPrintable(QStringLiteral("the first instruction: ") + a.fault));
    QVERIFY2(b.startFrame >= a.startFrame + a.framesHeard, "the second instruction began before the first ended");
    QVERIFY2(b.whole(), qPrintable(QStringLiteral("the second instruction: ") + b.fault));
}

QTEST_GUILESS_MAIN(TstSoundLoad)
#include "tst_soundload.moc"
