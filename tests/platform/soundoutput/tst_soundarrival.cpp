// How the recording tests judge a known sound that reached a sink: a slip of the server's cycle,
// as PipeWire gives every client on a busy machine, passes; the player's own faults do not.
#include "SoundArrival.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

using soundtest::kFrameBytes;

namespace {

constexpr int kFrames = 20000;
constexpr int kCycle = 512; // a cycle of the server's graph

QByteArray randomFrames(int frames, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray b(frames * kFrameBytes, Qt::Uninitialized);
    for (int i = 0; i < frames * 2; ++i)
        qToLittleEndian(qint16(random.bounded(1, 24000)), b.data() + i * 2);
    return b;
}

QByteArray silence(int frames)
{
    return QByteArray(frames * kFrameBytes, '\0');
}

// Frames from..to of the sound.
QByteArray piece(const QByteArray &sound, int from, int to)
{
    return sound.mid(from * kFrameBytes, (to - from) * kFrameBytes);
}

} // namespace

class TstSoundArrival : public QObject
{
    Q_OBJECT

private slots:
    void judge_data()
    {
        const QByteArray s = randomFrames(kFrames, 1);
        const QByteArray other = randomFrames(kFrames, 2);
        const QByteArray before = silence(3000) + piece(other, 0, 1000); // what the sink had before it
        QTest::addColumn<QByteArray>("sound");
        QTest::addColumn<QByteArray>("recorded");
        QTest::addColumn<int>("slips");
        QTest::addColumn<QString>("fault"); // the start of the fault's text; empty: it arrived whole

        QTest::newRow("whole") << s << before + s + silence(2000) << 0 << QString();
        QTest::newRow("a cycle replaced by silence")
            << s << before + piece(s, 0, 5120) + silence(kCycle) + piece(s, 5120 + kCycle, kFrames) << 1 << QString();
        QTest::newRow("a cycle lost") << s << before + piece(s, 0, 5120) + piece(s, 5120 + kCycle, kFrames) + silence(9)
                                      << 1 << QString();
        QTest::newRow("a cycle held back")
            << s << before + piece(s, 0, 5120) + silence(kCycle) + piece(s, 5120, kFrames) << 1 << QString();
        QTest::newRow("two cycles replaced by silence")
            << s << before + piece(s, 0, 5120) + silence(2 * kCycle) + piece(s, 5120 + 2 * kCycle, kFrames) << 1
            << QString();
        QTest::newRow("slips at the beginning, in it, and at the end")
            << s
            << before + silence(kCycle) + piece(s, kCycle, 9000) + piece(s, 9000 + kCycle, 15000) + silence(kCycle) +
                   piece(s, 15000, kFrames - kCycle) + silence(3000)
            << 4 << QString();
        QTest::newRow("its last cycle held back, then cut by the next sound")
            << s << before + piece(s, 0, kFrames - kCycle) + silence(kCycle) + other << 1 << QString();
        QTest::newRow("the recording ends in its last cycle") << s << before + piece(s, 0, kFrames - 100) << 1
                                                              << QString();
        // 40 ms of silence in every 100 ms, in place of the sound or holding it back (a stream that starves
        // again and again): no piece longer than a slip, but a good part of the sound not heard as it was.
        const auto starvedInPieces = [&](bool heldBack) {
            QByteArray r = before;
            for (int from = 0; from < kFrames; from += 4410) {
                const int heard = qMin(from + 2646, kFrames);
                r += piece(s, from, heard) + silence(qMin(from + 4410, kFrames) - heard);
                if (heldBack)
                    r += piece(s, heard, qMin(from + 4410, kFrames));
            }
            return r + silence(2000);
        };
        QTest::newRow("40 ms lost in every 100 ms")
            << s << starvedInPieces(false) << 0 << QStringLiteral("4 slip(s) took 160.0 ms of the sound in all");
        QTest::newRow("40 ms held back in every 100 ms")
            << s << starvedInPieces(true) << 0 << QStringLiteral("4 slip(s) took 160.0 ms of the sound in all");
        QTest::newRow("starved: a silence of 60 ms")
            << s << before + piece(s, 0, 8000) + silence(2646) + piece(s, 8000, kFrames) << 0
            << QStringLiteral("a silence of 60.0 ms in the sound");
        QTest::newRow("cut early") << s << before + piece(s, 0, 15000) + silence(5000) << 0
                                   << QStringLiteral("the sound stops 113.4 ms before its end");
        QTest::newRow("cut by another sound") << s << before + piece(s, 0, 15000) + other << 0
                                              << QStringLiteral("after 340.1 ms of the sound, other samples");
        QTest::newRow("pieces out of order")
            << s << before + piece(s, 0, 4000) + piece(s, 4300, 4600) + piece(s, 4000, 4300) + piece(s, 4600, kFrames)
            << 0 << QStringLiteral("after 104.3 ms of the sound, other samples");
        QTest::newRow("a silence, then not where it was")
            << s << before + piece(s, 0, 4000) + silence(100) + piece(s, 8000, kFrames) << 0
            << QStringLiteral("after 90.7 ms of the sound, and a silence of 2.3 ms, it does not go on");
        QTest::newRow("started with more than a slip of its beginning lost")
            << s << before + piece(s, 3000, kFrames) << 0 << QStringLiteral("the sound's beginning");
    }

    void judge()
    {
        QFETCH(QByteArray, sound);
        QFETCH(QByteArray, recorded);
        QFETCH(int, slips);
        QFETCH(QString, fault);
        const soundtest::Arrival a = soundtest::arrivalOf(sound, recorded);
        QVERIFY2(a.fault.startsWith(fault) && (fault.isEmpty() == a.fault.isEmpty()), qPrintable(a.fault));
        if (fault.isEmpty()) {
            QVERIFY(a.whole());
            QCOMPARE(a.startFrame, 4000);
            QCOMPARE(a.slips, slips);
        }
    }

    // Samples of a deep sound that a server rounded one step off are its own, within the tolerance.
    void roundedSamplesWithinTolerance()
    {
        const QByteArray s = randomFrames(4000, 3);
        QByteArray off = s;
        for (qsizetype i = 0; i < off.size(); i += 2)
            qToLittleEndian(qint16(qFromLittleEndian<qint16>(off.constData() + i) + 1), off.data() + i);
        const QByteArray recorded = silence(500) + off + silence(500);
        QVERIFY(!soundtest::arrivalOf(s, recorded).whole());
        const soundtest::Arrival a = soundtest::arrivalOf(s, recorded, 1);
        QVERIFY2(a.whole(), qPrintable(a.fault));
        QCOMPARE(a.startFrame, 500);
        QCOMPARE(a.framesHeard, 4000);
    }
};

QTEST_APPLESS_MAIN(TstSoundArrival)
#include "tst_soundarrival.moc"
