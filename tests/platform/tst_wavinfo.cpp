/*
 * Writes small wave files into a temporary directory and checks what the header reader makes of
 * them: format, data size and length for those it accepts, and the exact error text for those it
 * refuses. Both tables feed one test each, which writes the row's bytes to a file, so the reader
 * goes through the same file access as in use. The broken files start mostly from one good wave
 * with a few header bytes changed, and where a field depends on others these are changed along
 * with it, so that a single check is left to fail. The last test reads the samples themselves, for
 * whole, shortened and floating-point files.
 */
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

    // The last argument of wave() counts frames, not bytes: 33075 frames / 22050 Hz = 1.5 s. With
    // 16 bits or two channels the data size is a multiple of it.
    QTest::newRow("8-bit mono 22050 Hz, 1.5 s") << wavtest::wave(1, 22050, 8, 33075) << 1 << 8 << qint64(33075)
                                                << qint64(1500);
    QTest::newRow("16-bit mono 22050 Hz, 0.5 s") << wavtest::wave(1, 22050, 16, 11025) << 1 << 16
                                                 << qint64(22050) << qint64(500);
    QTest::newRow("8-bit stereo 11025 Hz, 2 s") << wavtest::wave(2, 11025, 8, 22050) << 2 << 8 << qint64(44100)
                                                << qint64(2000);
    QTest::newRow("16-bit stereo 44100 Hz, 0.25 s") << wavtest::wave(2, 44100, 16, 11025) << 2 << 16
                                                    << qint64(44100) << qint64(250);
    // RIFF pads chunks of odd size with one byte that the size field does not count. A reader that
    // forgets it looks for the data chunk one byte too early.
    QTest::newRow("odd-sized chunk before data") << wavtest::wave(1, 8000, 16, 8000, true) << 1 << 16
                                                 << qint64(16000) << qint64(1000);
    // 1 frame at 22050 Hz is 45.35 microseconds: a wait is rounded up, never down.
    QTest::newRow("one frame waits 1 ms") << wavtest::wave(1, 22050, 16, 1) << 1 << 16 << qint64(2) << qint64(1);
    // Each 12-bit sample fills 2 bytes, so the length comes from the container: 22050 bytes /
    // (22050 × 2) = 0.5 s.
    QTest::newRow("12-bit samples in 2 bytes, 0.5 s")
        << wavtest::waveOf(1, 1, 22050, 12, QByteArray(22050, '\0')) << 1 << 12 << qint64(22050) << qint64(500);
    // A frame is 2 channels × 3 bytes = 6 bytes, so one second takes 288000 bytes and 144000 are
    // half of it.
    QTest::newRow("24-bit stereo 48000 Hz, 0.5 s")
        << wavtest::waveOf(1, 2, 48000, 24, QByteArray(144000, '\0')) << 2 << 24 << qint64(144000) << qint64(500);
    // 0xFFFE marks the extensible format, which states the significant bits apart from the
    // container size. The reader reports the 20 significant bits but must measure the length with
    // 3 bytes per sample: 24000 / (8000 × 3) = 1 s.
    QTest::newRow("extensible, 20 bits in 3 bytes, 1 s")
        << wavtest::waveOf(0xFFFE, 1, 8000, 24, QByteArray(24000, '\0'), 20) << 1 << 20 << qint64(24000)
        << qint64(1000);
    // The lowest rate accepted. The table of broken files has 7999 Hz just below it.
    QTest::newRow("lowest rate: 8000 Hz") << wavtest::wave(1, 8000, 8, 800) << 1 << 8 << qint64(800) << qint64(100);
    // The header promises 44100 bytes and 22050 remain. Size and length follow what is there, and
    // the file is still accepted.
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
    // 16-bit mono at 22050 Hz: block alignment 2, byte rate 44100. The rows below change these
    // values.
    const QByteArray good = wavtest::wave(1, 22050, 16, 100);
    QTest::newRow("empty file") << QByteArray() << "truncated header";
    // The RIFF header takes 12 bytes and the body of the format chunk runs from 20 to 36. The
    // three cuts end inside the first, inside the second and exactly behind it, where the data
    // chunk should begin.
    QTest::newRow("cut inside RIFF header") << good.left(10) << "truncated header";
    QTest::newRow("cut inside format chunk") << good.left(30) << "truncated header: short format chunk";
    QTest::newRow("cut before data chunk") << good.left(36) << "truncated header: no data chunk";
    // The length is given because the literal contains zero bytes. Without it the array would end
    // after the fifth byte.
    QTest::newRow("not a wave") << QByteArray("RIFF\x04\0\0\0AVI LIST", 16) << "not a RIFF/WAVE file";
    QByteArray adpcm = good;
    // The format tag is a little-endian 16-bit number at offset 20, so changing its low byte turns
    // plain PCM, 1, into 2.
    adpcm[20] = 2;
    QTest::newRow("compressed format") << adpcm << "unsupported sound format 2";

    // A header whose fields cannot be a sound's, or disagree: its length would be whatever it claims.
    // Offsets in the format chunk: channels 22, rate 24, byte rate 28, block alignment 32, bits 34.
    auto with = [&good](std::initializer_list<std::pair<int, quint32>> fields) {
        // Each call changes a fresh copy, so the rows do not affect each other.
        QByteArray b = good;
        for (const auto &[at, value] : fields) {
            // The two rates are 32 bits wide and the other fields 16. Writing a narrow field with
            // the wide form would overwrite its neighbour.
            if (at == 24 || at == 28)
                qToLittleEndian<quint32>(value, b.data() + at);
            else
                qToLittleEndian<quint16>(quint16(value), b.data() + at);
        }
        return b;
    };
    // The byte rate follows the rate, 100 × 2 = 200, so the mismatch check stays quiet and the
    // rate itself is what gets refused.
    QTest::newRow("rate 100 Hz, byte rate to match") << with({{24, 100}, {28, 200}}) << "implausible sample rate 100 Hz";
    QTest::newRow("rate 1 Hz, byte rate to match") << with({{24, 1}, {28, 2}}) << "implausible sample rate 1 Hz";
    QTest::newRow("rate 7999 Hz, byte rate to match") << with({{24, 7999}, {28, 15998}})
                                                     << "implausible sample rate 7999 Hz";
    QTest::newRow("rate 0") << with({{24, 0}, {28, 0}}) << "implausible sample rate 0 Hz";
    QTest::newRow("rate 400 kHz, byte rate to match") << with({{24, 400000}, {28, 800000}})
                                                     << "implausible sample rate 400000 Hz";
    // The rate needs 22050 × 2 = 44100 bytes a second. A length worked out from 4410 would come
    // out ten times too long.
    QTest::newRow("byte rate a tenth of the rate's") << with({{28, 4410}}) << "byte rate 4410 does not match 22050 Hz";
    QTest::newRow("byte rate 0") << with({{28, 0}}) << "byte rate 0 does not match 22050 Hz";
    QTest::newRow("block alignment 1 for 16 bits")
        << with({{32, 1}}) << "block alignment 1 does not match 1 channels of 16 bits";
    QTest::newRow("block alignment 0") << with({{32, 0}}) << "block alignment 0 does not match 1 channels of 16 bits";
    // Two channels of 16 bits need 4 bytes per frame, but the block alignment still says 2.
    QTest::newRow("two channels in a mono block")
        << with({{22, 2}}) << "block alignment 2 does not match 2 channels of 16 bits";
    QTest::newRow("no channels") << with({{22, 0}}) << "implausible channel count 0";
    // Nine channels of 2 bytes make a block of 18, and the byte rate is raised to suit, so the
    // channel count is the only thing wrong.
    QTest::newRow("9 channels, all else to match") << with({{22, 9}, {32, 18}, {28, 22050 * 18}})
                                                   << "implausible channel count 9";
    QTest::newRow("0 bits") << with({{34, 0}}) << "unsupported sample size 0 bits";
    QTest::newRow("40 bits, all else to match") << with({{34, 40}, {32, 5}, {28, 22050 * 5}})
                                                << "unsupported sample size 40 bits";
    QByteArray float16 = good;
    // Tag 3 stands for floating-point samples, for which 16 bits is refused although the same size
    // is accepted for integers.
    float16[20] = 3;
    QTest::newRow("16-bit floats") << float16 << "unsupported sample size 16 bits";
    // The outer tag is accepted, so the reader has to look at the format named inside the
    // extension as well.
    QTest::newRow("extensible, compressed inside")
        << wavtest::waveOf(0xFFFE, 1, 22050, 16, QByteArray(200, '\0'), 16, 2) << "unsupported sound sub-format 2";
    QTest::newRow("extensible, more significant bits than its container")
        << wavtest::waveOf(0xFFFE, 1, 22050, 16, QByteArray(200, '\0'), 20) << "unsupported sample size 20 bits";
    QByteArray shortExtensible = wavtest::waveOf(0xFFFE, 1, 22050, 16, QByteArray(200, '\0'), 16);
    // The format body starts at 20, and its 16 common bytes plus the 2-byte extra size end at 38.
    // Removing the 22 bytes of the extension puts the data chunk right behind them.
    shortExtensible.remove(38, 22); // the format chunk ends after its 16 common bytes and the extra size
    // The chunk size has to shrink with the removed bytes, 16 + 2 = 18, or the reader would take
    // the data chunk for part of the format.
    shortExtensible[16] = 18;
    QTest::newRow("extensible without its sub-format") << shortExtensible << "truncated header: short format chunk";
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
    // The whole text is compared, so rewording a message in the reader means changing the table
    // too.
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
    // Backslashes are no separators on Linux, so the reader has to convert them to find the file.
    // The error pointer may be left out.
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
    // Five 16-bit frames are 10 bytes at the very end of the file. The odd-sized chunk before them
    // moves the data away from its usual offset.
    QByteArray bytes = wavtest::wave(1, 8000, 16, 5, true);
    // The bytes 1 to 10 all differ, so data read from a wrong offset cannot compare equal.
    for (int i = 0; i < 10; ++i)
        bytes[bytes.size() - 10 + i] = char(i + 1);
    QVERIFY(wavtest::writeFile(path, bytes));
    auto info = readWavInfo(path);
    QVERIFY(info.has_value());
    QCOMPARE(kivo::readWavData(path, *info), bytes.right(10));
    QVERIFY(!info->floatSamples);
    QVERIFY(!info->cutShort());

    // Four of the 10 data bytes are cut off. The reader must report the cut and return the 6 that
    // remain, not fill up to the promised size.
    QVERIFY(wavtest::writeFile(path, bytes.left(bytes.size() - 4)));
    info = readWavInfo(path);
    QVERIFY(info->cutShort());
    QCOMPARE(kivo::readWavData(path, *info), bytes.mid(bytes.size() - 10, 6));

    QByteArray floats = wavtest::wave(1, 8000, 32, 4);
    // The same tag that is refused with 16 bits is accepted with 32. Four frames of 4 bytes give
    // the 16 bytes checked below.
    floats[20] = 3;
    QVERIFY(wavtest::writeFile(path, floats));
    info = readWavInfo(path);
    QVERIFY(info->floatSamples);
    QCOMPARE(kivo::readWavData(path, *info).size(), 16);
}

// Nothing here needs a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TstWavInfo)
#include "tst_wavinfo.moc"
