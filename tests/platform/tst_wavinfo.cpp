#include "WavWriter.h"
#include "platform/WavInfo.h"

#include <QTemporaryDir>
#include <QtTest>

using kivo::readWavInfo;

class TstWavInfo : public QObject
{
    Q_OBJECT

private slots:
    void lengthFromHeader_data();
    void lengthFromHeader();
    void brokenFilesAreErrors_data();
    void brokenFilesAreErrors();
    void missingFileAndBackslashPath();
    void soundDataAndSampleKind();
};

void TstWavInfo::lengthFromHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<qint64>("dataBytes");
    QTest::addColumn<qint64>("ms");

    QTest::newRow("8-bit mono 22050 Hz, 1.5 s") << wavtest::wave(1, 22050, 8, 33075) << 1 << 8 << qint64(33075)
                                                << qint64(1500);
    QTest::newRow("16-bit mono 22050 Hz, 0.5 s") << wavtest::wave(1, 22050, 16, 11025) << 1 << 16
                                                 << qint64(22050) << qint64(500);
    QTest::newRow("8-bit stereo 11025 Hz, 2 s") << wavtest::wave(2, 11025, 8, 22050) << 2 << 8 << qint64(44100)
                                                << qint64(2000);
    QTest::newRow("16-bit stereo 44100 Hz, 0.25 s") << wavtest::wave(2, 44100, 16, 11025) << 2 << 16
                                                    << qint64(44100) << qint64(250);
    QTest::newRow("odd-sized chunk before data") << wavtest::wave(1, 8000, 16, 8000, true) << 1 << 16
                                                 << qint64(16000) << qint64(1000);
    // 1 frame at 22050 Hz is 45.35 microseconds: a wait is rounded up, never down.
    QTest::newRow("one frame waits 1 ms") << wavtest::wave(1, 22050, 16, 1) << 1 << 16 << qint64(2) << qint64(1);
    QByteArray cut = wavtest::wave(1, 22050, 16, 22050);
    cut.chop(22050); // header says 1 s, half of it is present
    QTest::newRow("data cut short: what is there") << cut << 1 << 16 << qint64(22050) << qint64(500);
}

void TstWavInfo::lengthFromHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(qint64, dataBytes);
    QFETCH(qint64, ms);

    QTemporaryDir dir;
    const QString path = dir.filePath("s.wav");
    QVERIFY(wavtest::writeFile(path, bytes));
    QString error;
    const auto info = readWavInfo(path, &error);
    QVERIFY2(info.has_value(), qPrintable(error));
    QCOMPARE(info->channels, channels);
    QCOMPARE(info->bitsPerSample, bits);
    QCOMPARE(info->dataBytes, dataBytes);
    QCOMPARE(info->milliseconds(), ms);
}

void TstWavInfo::brokenFilesAreErrors_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QByteArray good = wavtest::wave(1, 22050, 16, 100);
    QTest::newRow("empty file") << QByteArray() << "truncated header";
    QTest::newRow("cut inside RIFF header") << good.left(10) << "truncated header";
    QTest::newRow("cut inside format chunk") << good.left(30) << "truncated header: short format chunk";
    QTest::newRow("cut before data chunk") << good.left(36) << "truncated header: no data chunk";
    QTest::newRow("not a wave") << QByteArray("RIFF\x04\0\0\0AVI LIST", 16) << "not a RIFF/WAVE file";
    QByteArray adpcm = good;
    adpcm[20] = 2;
    QTest::newRow("compressed format") << adpcm << "unsupported sound format 2";
}

void TstWavInfo::brokenFilesAreErrors()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.wav");
    QVERIFY(wavtest::writeFile(path, bytes));
    QString why;
    QVERIFY(!readWavInfo(path, &why).has_value());
    QCOMPARE(why, error);
}

void TstWavInfo::missingFileAndBackslashPath()
{
    QTemporaryDir dir;
    QString why;
    QVERIFY(!readWavInfo(dir.filePath("none.wav"), &why).has_value());
    QCOMPARE(why, QStringLiteral("file not found"));

    QVERIFY(QDir(dir.path()).mkdir("Sounds"));
    QVERIFY(wavtest::writeFile(dir.filePath("Sounds/a.wav"), wavtest::wave(1, 8000, 8, 4000)));
    const auto info = readWavInfo(dir.path() + "\\Sounds\\a.wav");
    QVERIFY(info.has_value());
    QCOMPARE(info->milliseconds(), qint64(500));
}

// What the player hands to the sound output: the data chunk's bytes alone, whether the samples are
// floats, and whether the file stops before its header says.
void TstWavInfo::soundDataAndSampleKind()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.wav");
    QByteArray bytes = wavtest::wave(1, 8000, 16, 5, true);
    for (int i = 0; i < 10; ++i)
        bytes[bytes.size() - 10 + i] = char(i + 1);
    QVERIFY(wavtest::writeFile(path, bytes));
    auto info = readWavInfo(path);
    QVERIFY(info.has_value());
    QCOMPARE(kivo::readWavData(path, *info), bytes.right(10));
    QVERIFY(!info->floatSamples);
    QVERIFY(!info->cutShort());

    QVERIFY(wavtest::writeFile(path, bytes.left(bytes.size() - 4)));
    info = readWavInfo(path);
    QVERIFY(info->cutShort());
    QCOMPARE(kivo::readWavData(path, *info), bytes.mid(bytes.size() - 10, 6));

    QByteArray floats = wavtest::wave(1, 8000, 32, 4);
    floats[20] = 3;
    QVERIFY(wavtest::writeFile(path, floats));
    info = readWavInfo(path);
    QVERIFY(info->floatSamples);
    QCOMPARE(kivo::readWavData(path, *info).size(), 16);
}

QTEST_GUILESS_MAIN(TstWavInfo)
#include "tst_wavinfo.moc"
