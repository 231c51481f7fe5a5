// Spoken instructions as they reach the test run's sound server: a program that plays its sounds
// through the real output, on a machine whose every core processes of this test keep busy, or into a
// sink that starts them late or mixes far ahead, and what reached a null sink of this test's own
// recorded at its monitor.
#include "PrivateSink.h"
#include "SoundArrival.h"
#include "SoundServerDeath.h"
#include "WavWriter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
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

// How a recording asks the server for its sound: in pieces of a fiftieth of a second, which makes the
// sink mix no further ahead than that, or in the server's default pieces (two seconds on PulseAudio),
// which leave the sink as it would be with nobody recording.
enum class Latency { Low, ServerDefault };

// Records a sink's monitor from the moment it is made, on the caller's thread.
class MonitorRecording
{
public:
    explicit MonitorRecording(const QByteArray &monitor, Latency latency = Latency::Low)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1); // the server keeps what this busy test has not read yet
        attr.fragsize =
            latency == Latency::Low ? uint32_t(soundtest::kRecordLatencyFrames * kFrameBytes) : uint32_t(-1);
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

// What pactl prints, in the C locale: its texts and numbers as read here.
QString pactl(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral("pactl"), arguments);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The server's number of the sink of that name, or an empty text.
QString sinkIndex(const QString &name)
{
    for (const QString &line :
         pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")}).split(QLatin1Char('\n'))) {
        if (line.section(QLatin1Char('\t'), 1, 1) == name)
            return line.section(QLatin1Char('\t'), 0, 0);
    }
    return {};
}

QJsonArray pactlList(const QString &what)
{
    return QJsonDocument::fromJson(
               pactl({QStringLiteral("--format=json"), QStringLiteral("list"), what}).toUtf8())
        .array();
}

// The latency that the stream playing on the sink asks of the server, as the server lists it; empty
// while no stream plays there. PipeWire's pulse service lists it among the stream's properties as
// node.latency, the cycle of its graph the stream asks for ("1323/44100"). PulseAudio lists no
// stream's request, but gives a running sink the lowest latency its streams and its monitor's
// recorders ask for: a sink that plays this one stream, nobody recording it, shows the stream's
// request as its configured latency (one whose stream has drained is idle, and shows its most).
QString latencyAskedOnSink(const QString &sink)
{
    const auto streamOnSink = [&sink]() -> QJsonObject {
        for (const QJsonValue &input : pactlList(QStringLiteral("sink-inputs")))
            if (QString::number(input[QLatin1String("sink")].toInteger()) == sink)
                return input.toObject();
        return {};
    };
    const QJsonObject stream = streamOnSink();
    if (stream.isEmpty())
        return {};
    const QString node = stream[QLatin1String("properties")][QLatin1String("node.latency")].toString();
    if (!node.isEmpty())
        return node;
    QString asked;
    for (const QJsonValue &s : pactlList(QStringLiteral("sinks"))) {
        const double configured = s[QLatin1String("latency")][QLatin1String("configured")].toDouble();
        if (QString::number(s[QLatin1String("index")].toInteger()) == sink &&
            s[QLatin1String("state")].toString() == QLatin1String("RUNNING") && configured > 0)
            asked = QStringLiteral("a sink latency of %1 ms").arg(configured / 1000);
    }
    // Read while the stream was there, not after it had gone.
    return streamOnSink()[QLatin1String("index")] == stream[QLatin1String("index")] ? asked : QString();
}

// Instructions played one after the other, each to its end: each reached the sink whole from its frame
// `from` on (but for slips of the server) and began no earlier than the one before it ended. Empty if
// so, else why not.
QString wholeAndInTurn(const QList<QByteArray> &instructions, const QByteArray &recorded, qsizetype from = 0)
{
    qsizetype endOfLast = -1;
    for (int i = 0; i < instructions.size(); ++i) {
        const QByteArray judged = instructions[i].mid(from * kFrameBytes);
        const soundtest::Arrival a = soundtest::arrivalOf(judged, recorded);
        qInfo("instruction %d%s: %s", i + 1, from ? " from its later part" : "",
              qPrintable(soundtest::describe(a, judged.size() / kFrameBytes)));
        if (!a.whole())
            return QStringLiteral("instruction %1: %2").arg(i + 1).arg(a.fault);
        const qsizetype begins = a.startFrame - from;
        if (begins < endOfLast)
            return QStringLiteral("instruction %1 began %2 before the one before ended")
                .arg(i + 1)
                .arg(soundtest::ms(endOfLast - begins));
        endOfLast = begins + instructions[i].size() / kFrameBytes;
    }
    return {};
}

} // namespace

class TstSoundLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void instructionsArriveWholeOnABusyMachine();
    void outputIsReadyBeforeTheFirstSound();
    void lateStartedInstructionIsHeardToItsEnd();
    void soundsStartAtOnceOnASinkOfDefaultSettings();
    void streamAsksTheLatencyASoundFilePlayerAsks();

private:
    // What a player run left: the sink's recording and the player's waits, in ms.
    struct PlayerRun
    {
        QByteArray recorded;
        QList<qint64> waits;
    };
    // Runs the player with the arguments, recording the sink until it has ended (and a little after);
    // with input, that line is given to it once ready() holds. Another sink than the test's own is
    // named to the player.
    PlayerRun playAndRecord(const QStringList &arguments, const std::function<bool()> &ready = {},
                            const PrivateSink *sink = nullptr, Latency latency = Latency::Low);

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

TstSoundLoad::PlayerRun TstSoundLoad::playAndRecord(const QStringList &arguments, const std::function<bool()> &ready,
                                                    const PrivateSink *sink, Latency latency)
{
    MonitorRecording recording(sink ? sink->monitor() : m_sink->monitor(), latency);
    if (!recording.ok()) {
        qWarning("cannot record the sink: %s", qPrintable(recording.error()));
        return {};
    }
    QProcess player;
    player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (sink) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SINK"), sink->name());
        player.setProcessEnvironment(environment);
    }
    player.start(QStringLiteral(KIVO_SOUND_PLAY), arguments);
    if (!player.waitForStarted())
        return {};
    bool told = !ready;
    QElapsedTimer clock;
    clock.start();
    // Once the player has ended, half a second more of the sink; a recording in the server's default
    // pieces comes up to two seconds after it played.
    const int piecesAfter = latency == Latency::Low ? 5 : 25;
    int piecesAfterEnd = -1;
    while (clock.elapsed() < 30000 && piecesAfterEnd < piecesAfter) {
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
    PlayerRun run{recording.recorded(), {}};
    for (const QByteArray &line : player.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            run.waits.append(line.toLongLong());
    return run;
}

// Instructions of a few seconds one after the other while every core is busy: each reaches the sink
// whole, every sample in order to its end, with no gap in it but a slip of the server's cycle
// (SoundArrival.h), and the next one cuts nothing of it.
void TstSoundLoad::instructionsArriveWholeOnABusyMachine()
{
    const QList<QByteArray> instructions = {randomFrames(4 * kRate, 1), randomFrames(2 * kRate, 2),
                                            randomFrames(kRate, 10)};
    QStringList files;
    for (int i = 0; i < instructions.size(); ++i) {
        files << m_dir.filePath(QStringLiteral("instruction-%1.wav").arg(i));
        QVERIFY(wavtest::writeFile(files.last(), wavtest::waveOf(1, 2, kRate, 16, instructions[i])));
    }

    QByteArray recorded;
    {
        const Load load(8);
        recorded = playAndRecord(files).recorded;
    }
    if (recorded.isEmpty())
        QFAIL(qPrintable(soundFailure(QStringLiteral("nothing was recorded"))));
    const QString fault = wholeAndInTurn(instructions, recorded);
    if (!fault.isEmpty())
        QFAIL(qPrintable(soundFailure(fault)));
}

// The output connects to the sound server when the program makes it ready, before the first sound.
void TstSoundLoad::outputIsReadyBeforeTheFirstSound()
{
    const QByteArray sound = randomFrames(kRate / 2, 3);
    const QString file = m_dir.filePath("first.wav");
    QVERIFY(wavtest::writeFile(file, wavtest::waveOf(1, 2, kRate, 16, sound)));

    bool connected = false;
    const auto playerConnected = [&connected] {
        connected = pactl({QStringLiteral("list"), QStringLiteral("clients")})
                        .contains(QStringLiteral("application.name = \"kivo_sound_play\""));
        return connected;
    };
    QElapsedTimer clock;
    clock.start();
    const QByteArray recorded = playAndRecord({QStringLiteral("prepare"), file},
                                              [&] { return playerConnected() || clock.elapsed() > 10000; })
                                    .recorded;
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

    const QString sink = sinkIndex(m_sink->name());
    QVERIFY(!sink.isEmpty());
    const auto streamsOnSink = [&] {
        int n = 0;
        for (const QString &line :
             pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).split(QLatin1Char('\n')))
            n += line.section(QLatin1Char('\t'), 1, 1) == sink;
        return n;
    };
    const auto suspended = [&] {
        return pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")})
            .contains(QRegularExpression(QStringLiteral("^%1\\t.*\\tSUSPENDED$").arg(sink),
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
    const QByteArray recorded = playAndRecord({firstFile, secondFile}).recorded;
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

// The sink of a machine without a sound card, with the server's default settings, and nobody asking it
// for low latency, this test's recording neither: a PulseAudio null sink then mixes two seconds ahead.
// Each sound starts at once all the same: a waited key click takes about its own length, not a
// second, and the next instruction cuts nothing of the one before.
void TstSoundLoad::soundsStartAtOnceOnASinkOfDefaultSettings()
{
    const PrivateSink sink(QStringLiteral("tst_soundload_defaults"), PrivateSink::ServerDefaults);
    QVERIFY2(sink.ok(), qPrintable(soundFailure("the test sound server cannot be reached: " + sink.error())));
    const QList<QByteArray> instructions = {randomFrames(kRate * 3 / 2, 6), randomFrames(kRate, 7),
                                            randomFrames(kRate, 8)};
    const QByteArray click = randomFrames(kRate / 40, 9); // 25 ms
    // After a pause, as a sink that has played nothing for a while mixes its silence furthest ahead.
    QStringList arguments = {QStringLiteral("+3000")};
    for (int i = 0; i < instructions.size(); ++i) {
        arguments << m_dir.filePath(QStringLiteral("default-sink-%1.wav").arg(i));
        QVERIFY(wavtest::writeFile(arguments.last(), wavtest::waveOf(1, 2, kRate, 16, instructions[i])));
    }
    const QString clickFile = m_dir.filePath(QStringLiteral("default-sink-click.wav"));
    QVERIFY(wavtest::writeFile(clickFile, wavtest::waveOf(1, 2, kRate, 16, click)));
    for (int i = 0; i < 3; ++i)
        arguments << QStringLiteral("+1000") << clickFile;

    const PlayerRun run = playAndRecord(arguments, {}, &sink, Latency::ServerDefault);
    if (run.recorded.isEmpty())
        QFAIL(qPrintable(soundFailure(QStringLiteral("nothing was recorded"))));
    QCOMPARE(run.waits.size(), 6);
    qInfo("waits: the instructions %lld, %lld and %lld ms, the clicks %lld, %lld and %lld ms", run.waits[0],
          run.waits[1], run.waits[2], run.waits[3], run.waits[4], run.waits[5]);

    // The monitor may show the first tenths of a second of a sound as silence (PrivateSink.h): each
    // instruction is judged from half a second on.
    const QString fault = wholeAndInTurn(instructions, run.recorded, kRate / 2);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // A PipeWire server may take a tenth of a second or two to start a stream, more on a busy machine.
    for (int i = 3; i < 6; ++i)
        QVERIFY2(run.waits[i] < 500,
                 qPrintable(QStringLiteral("a 25 ms key click was waited %1 ms").arg(run.waits[i])));
}

// The output's stream asks the server for the latency that a player of sound files asks for, the
// server's default: nothing lower. On PipeWire a lower request runs the whole graph in shorter cycles,
// which a busy machine misses more often, and the sound is then held back and cut. Each plays the same
// wave into a sink of its own, nobody recording it (a recorder's own request would set the cycle).
void TstSoundLoad::streamAsksTheLatencyASoundFilePlayerAsks()
{
    const QString paplay = QStandardPaths::findExecutable(QStringLiteral("paplay"));
    QVERIFY2(!paplay.isEmpty(), "paplay is not installed (pulseaudio-utils, which scripts/setup installs)");
    const PrivateSink sink(QStringLiteral("tst_soundload_latency"), PrivateSink::ServerDefaults);
    QVERIFY2(sink.ok(), qPrintable(soundFailure("the test sound server cannot be reached: " + sink.error())));
    const QString index = sinkIndex(sink.name());
    QVERIFY(!index.isEmpty());
    const QString file = m_dir.filePath(QStringLiteral("latency.wav"));
    QVERIFY(wavtest::writeFile(file, wavtest::waveOf(1, 2, kRate, 16, randomFrames(2 * kRate, 11))));

    // What the stream of the program asks for while it plays the wave, or an empty text if it was
    // never seen on the sink.
    const auto askedBy = [&](const QString &program) {
        QProcess player;
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SINK"), sink.name());
        player.setProcessEnvironment(environment);
        player.start(program, {file});
        QString asked;
        QElapsedTimer clock;
        clock.start();
        while (asked.isEmpty() && clock.elapsed() < 10000 && player.state() != QProcess::NotRunning) {
            asked = latencyAskedOnSink(index);
            if (asked.isEmpty())
                player.waitForFinished(20);
        }
        if (player.state() != QProcess::NotRunning && !player.waitForFinished(10000)) {
            player.kill();
            player.waitForFinished();
        }
        return asked;
    };
    const QString program = askedBy(QStringLiteral(KIVO_SOUND_PLAY));
    const QString filePlayer = askedBy(paplay);
    qInfo("latency asked: by the program's stream %s, by a sound file player's %s", qPrintable(program),
          qPrintable(filePlayer));
    QVERIFY2(!program.isEmpty(), "the program's stream was not seen on its sink");
    QVERIFY2(!filePlayer.isEmpty(), "the sound file player's stream was not seen on its sink");
    QVERIFY2(program == filePlayer, qPrintable(QStringLiteral("the program's stream asks the server for %1, a sound "
                                                              "file player's for %2")
                                                   .arg(program, filePlayer)));
}

QTEST_GUILESS_MAIN(TstSoundLoad)
#include "tst_soundload.moc"
