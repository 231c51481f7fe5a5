// The sound output through a real sound server: the private one the test run starts (PULSE_SERVER).
// This program plays into a null sink of its own, whose monitor is recorded here, so that tests that
// play beside it are not heard.
#include "PrivateSink.h"
#include "SoundArrival.h"
#include "SoundServerDeath.h"
#include "WavWriter.h"
#include "platform/SoundPlayer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstring>
#include <memory>
#include <thread>

using kivo::SoundPlayer;
using soundtest::kFrameBytes;
using soundtest::kRate;

namespace {

// Records a sink of the test server, as it plays, from the moment it is made.
class SinkRecorder
{
public:
    explicit SinkRecorder(const QByteArray &monitor)
    {
        const pa_sample_spec spec{PA_SAMPLE_S16LE, kRate, 2};
        pa_buffer_attr attr{};
        attr.maxlength = uint32_t(-1);
        attr.fragsize = soundtest::kRecordLatencyFrames * kFrameBytes;
        int error = 0;
        m_stream = pa_simple_new(nullptr, "tst_soundoutput", PA_STREAM_RECORD, monitor.constData(), "record", &spec,
                                 nullptr, &attr, &error);
        if (!m_stream)
            m_error = QString::fromUtf8(pa_strerror(error));
    }
    ~SinkRecorder()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_stream)
            pa_simple_free(m_stream);
    }
    bool ok() const { return m_stream; }
    QString error() const { return m_error; }

    // Records ms of sound on a thread of its own, so that the caller's event loop plays meanwhile.
    void start(int ms)
    {
        m_recorded = QByteArray(int(qint64(kRate) * ms / 1000) * kFrameBytes, '\0');
        m_thread = std::thread([this] {
            int error = 0;
            if (pa_simple_read(m_stream, m_recorded.data(), size_t(m_recorded.size()), &error) < 0)
                m_recorded.clear();
        });
    }
    QByteArray finish()
    {
        m_thread.join();
        return m_recorded;
    }

private:
    pa_simple *m_stream = nullptr;
    QString m_error;
    QByteArray m_recorded;
    std::thread m_thread;
};

// Random 16-bit stereo frames whose lowest bits are zero (as 8-bit or 12-bit samples need).
QVector<qint16> randomSamples(int frames, int zeroBits, quint32 seed)
{
    QRandomGenerator random(seed);
    QVector<qint16> s(frames * 2);
    for (qint16 &v : s)
        v = qint16(random.bounded(-24000, 24000) & ~((1 << zeroBits) - 1));
    return s;
}

QByteArray asS16(const QVector<qint16> &s)
{
    QByteArray b(s.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < s.size(); ++i)
        qToLittleEndian(s[i], b.data() + i * 2);
    return b;
}

// The samples in a container of the given bytes, in its high bits as wave files keep them.
QByteArray asInt(const QVector<qint16> &s, int bytes)
{
    QByteArray b;
    for (qint16 v : s) {
        if (bytes == 1) {
            b.append(char(quint8((v >> 8) + 128)));
            continue;
        }
        b.append(QByteArray(bytes - 2, '\0'));
        char c[2];
        qToLittleEndian(v, c);
        b.append(c, 2);
    }
    return b;
}

QByteArray asFloat(const QVector<qint16> &s)
{
    QByteArray b(s.size() * 4, Qt::Uninitialized);
    for (int i = 0; i < s.size(); ++i) {
        const float f = float(s[i]) / 32768.0f;
        std::memcpy(b.data() + i * 4, &f, 4);
    }
    return b;
}

// Whether the test server is PipeWire's pulse service, rather than PulseAudio.
bool serverIsPipeWire()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    pactl.waitForFinished(30000);
    return pactl.readAllStandardOutput().contains("PipeWire");
}

} // namespace

class TstSoundOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void clicksCutEachOtherAndTheProgramQuitsCleanly();
    void knownWaveReachesTheSinkWhole_data();
    void knownWaveReachesTheSinkWhole();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PrivateSink> m_sink;
    bool m_pipeWire = false;
};

void TstSoundOutput::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without the server every check here would pass on silence: it must be there.
    QVERIFY2(!qEnvironmentVariableIsEmpty("PULSE_SERVER"), "no sound server: run this test through ctest");
    m_sink = std::make_unique<PrivateSink>(QStringLiteral("tst_soundoutput"));
    QVERIFY2(m_sink->ok(), qPrintable(soundFailure("the test sound server cannot be reached: " + m_sink->error())));
    m_sink->useForThisProgram();
    m_pipeWire = serverIsPipeWire();
    SinkRecorder probe(m_sink->monitor());
    QVERIFY2(probe.ok(), qPrintable(soundFailure("the test sound server cannot be reached: " + probe.error())));
}

void TstSoundOutput::cleanupTestCase()
{
    m_sink.reset();
}

void TstSoundOutput::init()
{
    SoundPlayer::setTestMode(false);
}

// Typing in bursts: every key click cuts the one before, some just started, some just run dry, and
// the program quits right after one more sound. Several programs at once, so that a fault that
// strikes one click in hundreds, or one exit in tens, shows.
void TstSoundOutput::clicksCutEachOtherAndTheProgramQuitsCleanly()
{
    // The product's key click (22050 Hz, mono, 16 bits, 25 ms) and a stereo one of another rate.
    const QString click = m_dir.filePath("click.wav");
    const QString other = m_dir.filePath("other.wav");
    QVERIFY(wavtest::writeFile(click, wavtest::waveOf(1, 1, 22050, 16, asS16(randomSamples(551, 0, 1)).left(1102))));
    QVERIFY(wavtest::writeFile(other, wavtest::waveOf(1, 2, 48000, 16, asS16(randomSamples(1200, 0, 2)))));

    struct Run
    {
        int sounds;
        int seed;
    };
    QVector<Run> runs;
    for (int i = 0; i < 4; ++i)
        runs.append({200, i});
    for (int i = 0; i < 24; ++i)
        runs.append({3, 100 + i});

    // Eight at a time: the long bursts beside a stream of short ones.
    QVector<std::shared_ptr<QProcess>> running;
    QElapsedTimer clock;
    clock.start();
    while ((!runs.isEmpty() || !running.isEmpty()) && clock.elapsed() < 90000) {
        while (running.size() < 8 && !runs.isEmpty()) {
            const Run run = runs.takeFirst();
            auto p = std::make_shared<QProcess>();
            p->start(KIVO_SOUND_BURST, {click, other, QString::number(run.sounds), QString::number(run.seed)});
            QVERIFY(p->waitForStarted());
            running.append(p);
        }
        QTest::qWait(20);
        for (auto it = running.begin(); it != running.end();) {
            const std::shared_ptr<QProcess> p = *it;
            if (p->state() != QProcess::NotRunning) {
                ++it;
                continue;
            }
            const QString err = QString::fromLocal8Bit(p->readAllStandardError());
            if (p->exitStatus() != QProcess::NormalExit)
                QFAIL(qPrintable(soundFailure("a burst died by a signal\n" + err)));
            if (p->exitCode() != 0)
                QFAIL(qPrintable(soundFailure(QStringLiteral("a burst exited %1\n").arg(p->exitCode()) + err)));
            // It played through the server, not into nothing.
            if (err.contains("No sound can be heard"))
                QFAIL(qPrintable(soundFailure(err)));
            it = running.erase(it);
        }
    }
    QVERIFY2(runs.isEmpty() && running.isEmpty(), qPrintable(soundFailure("the bursts did not end")));
    // The server lived through them (a server with too few open files for the streams that they cut
    // at once dies).
    const QString death = soundServerDeath();
    QVERIFY2(death.isEmpty(), qPrintable(death));
}

void TstSoundOutput::knownWaveReachesTheSinkWhole_data()
{
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<QVector<qint16>>("samples");
    QTest::addColumn<bool>("deep"); // samples in containers deeper than 16 bits

    const int frames = kRate / 4; // 0.25 s
    const auto s16 = randomSamples(frames, 0, 11);
    QTest::newRow("16-bit") << wavtest::waveOf(1, 2, kRate, 16, asS16(s16)) << s16 << false;
    const auto click = randomSamples(kRate / 40, 0, 18); // shorter than the output's start-up buffer
    QTest::newRow("25 ms click") << wavtest::waveOf(1, 2, kRate, 16, asS16(click)) << click << false;
    const auto s8 = randomSamples(frames, 8, 12);
    QTest::newRow("8-bit") << wavtest::waveOf(1, 2, kRate, 8, asInt(s8, 1)) << s8 << false;
    const auto s12 = randomSamples(frames, 4, 13);
    QTest::newRow("12-bit in 2 bytes") << wavtest::waveOf(1, 2, kRate, 12, asS16(s12)) << s12 << false;
    const auto s24 = randomSamples(frames, 0, 14);
    QTest::newRow("24-bit") << wavtest::waveOf(1, 2, kRate, 24, asInt(s24, 3)) << s24 << true;
    const auto f32 = randomSamples(frames, 0, 15);
    QTest::newRow("32-bit float") << wavtest::waveOf(3, 2, kRate, 32, asFloat(f32)) << f32 << false;
    const auto e16 = randomSamples(frames, 0, 16);
    QTest::newRow("extensible 16-bit") << wavtest::waveOf(0xFFFE, 2, kRate, 16, asS16(e16), 16) << e16 << false;
    const auto e24 = randomSamples(frames, 0, 17);
    QTest::newRow("extensible 24 bits in 4 bytes")
        << wavtest::waveOf(0xFFFE, 2, kRate, 32, asInt(e24, 4), 24) << e24 << true;
}

// A sound that cuts a long one is heard whole in the sink, sample for sample to its end (a slip of
// the server's cycle aside: SoundArrival.h), and the long one does not play on after it.
void TstSoundOutput::knownWaveReachesTheSinkWhole()
{
    QFETCH(QByteArray, wave);
    QFETCH(QVector<qint16>, samples);
    QFETCH(bool, deep);
    const QString known = m_dir.filePath("known.wav");
    const QString cut = m_dir.filePath("cut.wav");
    const QByteArray cutSamples = asS16(randomSamples(4 * kRate, 0, 99));
    QVERIFY(wavtest::writeFile(known, wave));
    QVERIFY(wavtest::writeFile(cut, wavtest::waveOf(1, 2, kRate, 16, cutSamples)));

    // Long enough for both sounds to start on a busy machine, and for what would follow them.
    constexpr int kRecordMs = 2500;
    SinkRecorder recorder(m_sink->monitor());
    QVERIFY2(recorder.ok(), qPrintable(soundFailure(recorder.error())));
    recorder.start(kRecordMs);
    QVERIFY(SoundPlayer::playAsync(cut));
    QTest::qWait(250);
    QVERIFY(SoundPlayer::play(known));
    const QByteArray recorded = recorder.finish();

    if (recorded.isEmpty())
        QFAIL(qPrintable(soundFailure(QStringLiteral("nothing was recorded"))));
    const QByteArray expected = asS16(samples);
    // PipeWire scales samples deeper than 16 bits into its float format by a step other than the one
    // it scales back by, so that a sample may be recorded one step off; PulseAudio passes them exact.
    const soundtest::Arrival arrival = soundtest::arrivalOf(expected, recorded, deep && m_pipeWire ? 1 : 0);
    const soundtest::Arrival first = soundtest::arrivalOf(cutSamples, recorded);
    qInfo("the known sound: %s; it starts %s after the first one",
          qPrintable(soundtest::describe(arrival, samples.size() / 2)),
          qPrintable(soundtest::ms(arrival.startFrame - first.startFrame)));
    if (!arrival.whole())
        QFAIL(qPrintable(soundFailure("the known sound is not in the sink whole: " + arrival.fault)));
    QVERIFY2(first.startFrame >= 0, "the first sound was not heard");
    // Played a quarter of a second after the first, it starts well within a second and a half of it
    // also on a busy machine.
    const qsizetype late = arrival.startFrame - first.startFrame;
    QVERIFY2(late > 0 && late < kRate * 3 / 2,
             qPrintable(QStringLiteral("the known sound started %1 after the first one").arg(soundtest::ms(late))));
    // Uncut, the first sound would still play a tenth of a second after the known one's end.
    const qsizetype after = arrival.startFrame + samples.size() / 2 + kRate / 10 - first.startFrame;
    QVERIFY2(recorded.indexOf(cutSamples.mid(after * kFrameBytes, kRate / 20 * kFrameBytes)) < 0,
             "the first sound played on after the known one");
}

QTEST_MAIN(TstSoundOutput)
#include "tst_soundoutput.moc"
