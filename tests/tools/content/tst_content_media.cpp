// The program folder's media tree as the build makes it: every file of the manifest is there with its
// size or within its window, the sounds are real audio, the pointers read back with their hot spots,
// the manuals hold their text, and the generator gives the same bytes every time and stops with a
// clear message on a bad recipe or a missing tool.
#include "ContentTable.h"
#include "SoundJobs.h"
#include "platform/CursorFile.h"
#include "platform/WavInfo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

using namespace kivo;
using namespace kivo::content;

namespace {

const QString kProgramDir = QStringLiteral(KIVO_PROGRAM_DIR);
const QString kContentDir = QStringLiteral(KIVO_CONTENT_DIR);

QString media(const QString &relative) { return QDir(kProgramDir).filePath(relative); }

QList<ManifestEntry> manifest()
{
    QString error;
    const auto entries = loadManifest(QDir(kContentDir).filePath(QStringLiteral("manifest")), &error);
    if (!entries)
        qFatal("%s", qPrintable(error));
    return *entries;
}

// 16-bit mono samples of a wave file whose data chunk comes last, as sox and espeak-ng write them.
QList<qint16> samples(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto info = kivo::readWavInfo(path);
    if (!info || info->bitsPerSample != 16)
        return {};
    const QByteArray bytes = file.readAll();
    const QByteArray data = bytes.right(info->dataBytes);
    QList<qint16> out(data.size() / 2);
    memcpy(out.data(), data.constData(), out.size() * 2);
    return out;
}

struct RunResult {
    int exitCode = -1;
    QString errors;
};

RunResult runGenerator(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KIVO_CONTENT_TOOL), args + QStringList{QStringLiteral("--quiet")});
    // A run without the sound cache speaks every clip (some 750): allow for that on a small machine.
    if (!process.waitForFinished(240000))
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError())};
}

QMap<QString, QByteArray> treeHashes(const QString &root)
{
    QMap<QString, QByteArray> hashes;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            hashes.insert(QDir(root).relativeFilePath(path), QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return hashes;
}

bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(path));
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(path, target))
            return false;
    }
    return true;
}

bool editFile(const QString &path, const std::function<void(QString &)> &edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    edit(text);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text.toUtf8()) >= 0;
}

} // namespace

class TestContentMedia : public QObject
{
    Q_OBJECT

private slots:
    void everyListedFileIsBuilt();
    void windowsLeaveNoClipCutOff_data();
    void windowsLeaveNoClipCutOff();
    void soundsAreRealAudio_data();
    void soundsAreRealAudio();
    void pointersReadBackWithTheirHotSpots();
    void buttonPicturesShowTheirGlyphs();
    void screenPicturesSheet();
    void bitmapsHaveNoTransparency();
    void chartScaleMeetsTheBars();
    void manualsHoldTheirText();
    void soundRecipesGiveTheSameBytes_data();
    void soundRecipesGiveTheSameBytes();
    void generatorGivesTheSameBytes();
    void renamedFileLeavesNoStaleCopy();
    void badRecipesStopTheGenerator_data();
    void badRecipesStopTheGenerator();

private:
    // A copy of the build's sound cache, so that the runs of the generator need not make the sounds again.
    QTemporaryDir m_soundCache;
};

void TestContentMedia::everyListedFileIsBuilt()
{
    QStringList problems;
    for (const ManifestEntry &e : manifest()) {
        const QString path = media(e.path);
        if (!QFileInfo(path).isFile()) {
            problems << e.path + QStringLiteral(": missing");
            continue;
        }
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("wav")) {
            QString error;
            const auto info = kivo::readWavInfo(path, &error);
            if (!info)
                problems << e.path + QStringLiteral(": ") + error;
            else if (info->sampleRate != 22050 || info->channels != 1 || info->bitsPerSample != 16)
                problems << e.path + QStringLiteral(": not 22050 Hz mono 16-bit");
            else if (e.window && info->seconds() > *e.window)
                problems << QStringLiteral("%1: %2 s, longer than its window of %3 s").arg(e.path).arg(info->seconds()).arg(*e.window);
        } else if (e.width) {
            QSize size;
            if (suffix == QLatin1String("cur")) {
                const auto cursor = readCursorFile(path, nullptr);
                size = cursor ? cursor->image.size() : QSize();
            } else {
                size = QImageReader(path).size();
            }
            if (size != QSize(e.width, e.height))
                problems << QStringLiteral("%1: %2x%3, not %4x%5").arg(e.path).arg(size.width()).arg(size.height()).arg(e.width).arg(e.height);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestContentMedia::windowsLeaveNoClipCutOff_data()
{
    // Sounds that the screens start without waiting and then cut off with the next sound after a fixed
    // time: the seconds from the start of each to the next sound. A manifest window longer than that
    // would let a clip through that the screen cuts off.
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("seconds");
    // Link-word demonstration: its clips start at 0.5, 6.5, 8.5, 12, 17, 23 and 28 s.
    QTest::newRow("Verbal01") << "Sounds/VerbalIQ/Verbal01.wav" << 6.0;
    QTest::newRow("Verbal02") << "Sounds/VerbalIQ/Verbal02.wav" << 2.0;
    QTest::newRow("Verbal03") << "Sounds/VerbalIQ/Verbal03.wav" << 3.5;
    QTest::newRow("Verbal04") << "Sounds/VerbalIQ/Verbal04.wav" << 5.0;
    QTest::newRow("Verbal05") << "Sounds/VerbalIQ/Verbal05.wav" << 6.0;
    QTest::newRow("Verbal06") << "Sounds/VerbalIQ/Verbal06.wav" << 5.0;
    // Digit span demonstration: 0.5, 5, 10, 17, 22.5 (beep), 24.5, the key click at 28, 31, 38.5, 43.5,
    // and the first practice item at 53.5 s.
    QTest::newRow("dgs_in1") << "Sounds/DigitSpan/dgs_in1.wav" << 4.5;
    QTest::newRow("dgs_in2") << "Sounds/DigitSpan/dgs_in2.wav" << 5.0;
    QTest::newRow("dgs_in3") << "Sounds/DigitSpan/dgs_in3.wav" << 7.0;
    QTest::newRow("dgs_in3A") << "Sounds/DigitSpan/dgs_in3A.wav" << 5.5;
    QTest::newRow("demo_18") << "Sounds/DigitSpan/demo_18.wav" << 3.5;
    QTest::newRow("dgs_explan") << "Sounds/DigitSpan/dgs_explan.wav" << 7.5;
    QTest::newRow("dgs_in4") << "Sounds/DigitSpan/dgs_in4.wav" << 5.0;
    QTest::newRow("dgs_in5") << "Sounds/DigitSpan/dgs_in5.wav" << 10.0;
    // Every practice and test item of the digit span: the beep, one second, then the item is spoken.
    QTest::newRow("beep") << "Sounds/DigitSpan/beep.wav" << 1.0;
    // Matrix item: the warning with ten seconds left, then the time-up sound.
    QTest::newRow("warning") << "SYSTEM/warning.wav" << 10.0;
}

void TestContentMedia::windowsLeaveNoClipCutOff()
{
    QFETCH(QString, file);
    QFETCH(double, seconds);
    const QList<ManifestEntry> entries = manifest();
    const auto entry = std::find_if(entries.cbegin(), entries.cend(), [&](const ManifestEntry &e) { return e.path == file; });
    QVERIFY2(entry != entries.cend(), qPrintable(file + QStringLiteral(" is not listed")));
    QVERIFY2(entry->window, qPrintable(file + QStringLiteral(" has no window")));
    QVERIFY2(*entry->window <= seconds,
             qPrintable(QStringLiteral("%1: window %2 s, but the next sound comes after %3 s").arg(file).arg(*entry->window).arg(seconds)));
}

void TestContentMedia::soundsAreRealAudio_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("shortest");
    QTest::addColumn<double>("longest");
    QTest::newRow("click of the buttons") << "SYSTEM/miniklik.wav" << 0.015 << 0.05;
    QTest::newRow("click of a new reasoning item") << "SYSTEM/clickb.wav" << 0.015 << 0.05;
    QTest::newRow("stand-in for a missing file") << "SYSTEM/default.wav" << 0.2 << 0.5;
    QTest::newRow("ten seconds left") << "SYSTEM/warning.wav" << 0.3 << 0.8;
    QTest::newRow("time is up") << "SYSTEM/timeout.wav" << 0.4 << 1.0;
    QTest::newRow("first demonstration clip") << "Sounds/VerbalIQ/Verbal01.wav" << 1.5 << 6.0;
    QTest::newRow("last demonstration clip") << "Sounds/VerbalIQ/Verbal07.wav" << 2.0 << 10.0;
    QTest::newRow("made-up word from phonemes") << "Sounds/Spelling/wcp1.wav" << 0.5 << 2.0;
    // Digits come one a second: n digits last n - 1 seconds and the last digit.
    QTest::newRow("two digits") << "Sounds/DigitSpan/item01.wav" << 1.2 << 2.0;
    QTest::newRow("nine digits") << "Sounds/DigitSpan/item16.wav" << 8.2 << 9.0;
}

void TestContentMedia::soundsAreRealAudio()
{
    QFETCH(QString, file);
    QFETCH(double, shortest);
    QFETCH(double, longest);
    const auto info = kivo::readWavInfo(media(file));
    QVERIFY(info);
    QVERIFY2(info->seconds() >= shortest && info->seconds() <= longest, qPrintable(QString::number(info->seconds())));
    const QList<qint16> pcm = samples(media(file));
    QCOMPARE(pcm.size(), int(info->dataBytes / 2));
    int peak = 0;
    qint64 loud = 0;
    for (qint16 s : pcm) {
        peak = qMax(peak, qAbs(int(s)));
        if (qAbs(int(s)) > 2000)
            ++loud;
    }
    // Clearly audible: a peak of at least a quarter of full scale, and sound through a good part of it.
    QVERIFY2(peak > 8000, qPrintable(QString::number(peak)));
    QVERIFY2(loud > pcm.size() / 10, qPrintable(QStringLiteral("%1 of %2").arg(loud).arg(pcm.size())));
}

void TestContentMedia::pointersReadBackWithTheirHotSpots()
{
    QString error;
    const auto large = readCursorFile(media(QStringLiteral("SYSTEM/large.cur")), &error);
    QVERIFY2(large, qPrintable(error));
    QCOMPARE(large->hotSpot, QPoint(1, 1));
    // The tip under the hot spot is drawn; the far corner is see-through.
    QVERIFY(qAlpha(large->image.pixel(large->hotSpot + QPoint(1, 2))) > 200);
    QCOMPARE(qAlpha(large->image.pixel(47, 47)), 0);
    int black = 0, white = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const QRgb px = large->image.pixel(x, y);
            if (qAlpha(px) == 255 && qGray(px) < 40)
                ++black;
            if (qAlpha(px) == 255 && qGray(px) > 215)
                ++white;
        }
    QVERIFY2(black > 200 && white > 60, qPrintable(QStringLiteral("%1 black, %2 white").arg(black).arg(white)));

    const auto blank = readCursorFile(media(QStringLiteral("SYSTEM/nocursor.cur")), &error);
    QVERIFY2(blank, qPrintable(error));
    for (int y = 0; y < blank->image.height(); ++y)
        for (int x = 0; x < blank->image.width(); ++x)
            QCOMPARE(qAlpha(blank->image.pixel(x, y)), 0);

    // The toolkit's own reader, which the programs use, sees the same picture.
    QImageReader reader(media(QStringLiteral("SYSTEM/large.cur")), "ico");
    const QImage viaQt = reader.read();
    QVERIFY2(!viaQt.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(viaQt.convertToFormat(QImage::Format_ARGB32), large->image);
}

void TestContentMedia::buttonPicturesShowTheirGlyphs()
{
    // Every picture of a size must differ from every other (a glyph that draws nothing leaves a bare
    // tile), and its glyph must cover a fair part of the tile in white.
    QStringList names;
    for (const ManifestEntry &e : manifest())
        if (e.path.startsWith(QLatin1String("Pictures/Buttons/48/")))
            names << QFileInfo(e.path).baseName();
    QVERIFY(names.size() >= 40);

    const int sizes[] = {48, 32, 24};
    // The sheet has four columns of entries: the three sizes and the name.
    const int cell = 56, entryWidth = cell * 3 + 120, columns = 4;
    const int rows = int((names.size() + columns - 1) / columns);
    QImage sheet(entryWidth * columns, cell * rows, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter sheetPainter(&sheet);
    sheetPainter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));

    QStringList problems;
    for (int s = 0; s < 3; ++s) {
        QHash<QByteArray, QString> seen;
        for (int i = 0; i < names.size(); ++i) {
            const QString relative = QStringLiteral("Pictures/Buttons/%1/%2.png").arg(sizes[s]).arg(names[i]);
            const QImage image = QImage(media(relative)).convertToFormat(QImage::Format_ARGB32);
            if (image.isNull()) {
                problems << relative + QStringLiteral(": cannot be read");
                continue;
            }
            const QByteArray bytes(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes());
            if (seen.contains(bytes))
                problems << relative + QStringLiteral(" looks like ") + seen.value(bytes);
            seen.insert(bytes, relative);
            int whitish = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb px = image.pixel(x, y);
                    if (qAlpha(px) == 255 && qRed(px) > 200 && qGreen(px) > 200 && qBlue(px) > 200)
                        ++whitish;
                }
            if (whitish * 100 < image.width() * image.height() * 6)
                problems << QStringLiteral("%1: the glyph covers only %2 pixels").arg(relative).arg(whitish);
            if (qAlpha(image.pixel(0, 0)) != 0)
                problems << relative + QStringLiteral(": the corner is not rounded off");
            const QPoint entry((i % columns) * entryWidth, (i / columns) * cell);
            sheetPainter.drawImage(entry + QPoint(s * cell + (cell - sizes[s]) / 2, (cell - sizes[s]) / 2), image);
            if (s == 0)
                sheetPainter.drawText(QRect(entry + QPoint(cell * 3 + 4, 0), QSize(entryWidth - cell * 3 - 4, cell)),
                                      Qt::AlignVCenter, names[i]);
        }
    }
    sheetPainter.end();
    // The contact sheet, for a person to look at: every button picture at its three sizes.
    const QString sheetPath = QDir(QStringLiteral(KIVO_BINARY_DIR)).filePath(QStringLiteral("content-contact-sheet.png"));
    QVERIFY(sheet.save(sheetPath));
    qInfo("contact sheet: %s", qPrintable(sheetPath));
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestContentMedia::screenPicturesSheet()
{
    // The other pictures and the pointers on a sheet of their own, on a pale grey that shows what is
    // transparent.
    QList<QPair<QString, QImage>> pictures;
    for (const ManifestEntry &e : manifest()) {
        if (!e.width || e.path.startsWith(QLatin1String("Pictures/Buttons/")))
            continue;
        QImage image = e.path.endsWith(QLatin1String(".cur"))
                           ? readCursorFile(media(e.path), nullptr).value_or(CursorFileInfo{}).image
                           : QImage(media(e.path));
        QVERIFY2(!image.isNull(), qPrintable(e.path));
        pictures << qMakePair(QFileInfo(e.path).fileName(), image);
    }
    const int width = 1000;
    QImage sheet(width, 1400, QImage::Format_ARGB32);
    sheet.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&sheet);
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    int x = 8, y = 8, rowHeight = 0;
    for (const auto &[name, image] : pictures) {
        if (x + image.width() > width - 8) {
            x = 8;
            y += rowHeight + 24;
            rowHeight = 0;
        }
        p.drawImage(x, y, image);
        p.drawText(QRect(x, y + image.height() + 2, qMax(image.width(), 110), 16), Qt::AlignLeft, name);
        x += qMax(image.width(), 110) + 12;
        rowHeight = qMax(rowHeight, image.height());
    }
    p.end();
    const QString path = QDir(QStringLiteral(KIVO_BINARY_DIR)).filePath(QStringLiteral("content-pictures-sheet.png"));
    QVERIFY(sheet.copy(0, 0, width, qMin(1400, y + rowHeight + 28)).save(path));
    qInfo("pictures sheet: %s", qPrintable(path));
}

void TestContentMedia::bitmapsHaveNoTransparency()
{
    // The shell draws logo.bmp on its frame as it stands: white around the mark, the wordmark in navy.
    const QImage logo(media(QStringLiteral("pictures/logos/logo.bmp")));
    QVERIFY(!logo.isNull());
    QVERIFY(!logo.hasAlphaChannel());
    QCOMPARE(logo.pixel(logo.width() - 1, 0), qRgb(255, 255, 255));
    int navy = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = logo.width() / 4; x < logo.width(); ++x)
            if (logo.pixel(x, y) == qRgb(0, 0, 0x80))
                ++navy;
    QVERIFY2(navy > 300, qPrintable(QString::number(navy)));
    const QImage timed(media(QStringLiteral("SYSTEM/timed.bmp")));
    QVERIFY(!timed.hasAlphaChannel());
    QCOMPARE(timed.pixel(0, 0), qRgb(255, 255, 255));
}

void TestContentMedia::chartScaleMeetsTheBars()
{
    // The results page lays its rating bars over this picture: they start 110 pixels in and one rating
    // point is 44 pixels, so the scale's lines must stand at exactly those places and nowhere between.
    const QImage chart = QImage(media(QStringLiteral("Pictures/Screens/barchart.png"))).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!chart.isNull());
    auto inkInColumn = [&](int x) {
        int ink = 0;
        for (int y = 104; y < 215; ++y)
            if (qGray(chart.pixel(x, y)) < 200)
                ++ink;
        return ink;
    };
    for (int k = 0; k <= 9; ++k) {
        QVERIFY2(inkInColumn(110 + 44 * k) > 40, qPrintable(QStringLiteral("no line at rating %1").arg(k)));
        if (k < 9)
            QCOMPARE(inkInColumn(110 + 44 * k + 22), 0);
    }
    QCOMPARE(inkInColumn(110 + 44 * 9 + 8), 0);
}

void TestContentMedia::manualsHoldTheirText()
{
    struct Manual { const char *path; QStringList phrases; };
    const Manual manuals[] = {
        {"Manuals/KIVO Vavu Administrators Manual 2nd Ed v04.htm",
         {QStringLiteral("<title>KIVO Vavu Administrator's (Teacher's) Manual</title>"),
          QStringLiteral("<h2>4. Importing from a file</h2>"),
          QStringLiteral("<pre>surname,forename,sex,date of birth,password,group</pre>")}},
        {"Manuals/KIVO_Ruza_Software_Guide_V5.1 Series.htm",
         {QStringLiteral("<title>KIVO Vavu Software Guide</title>"), QStringLiteral("<code>KIVORuzaData.mdb</code>"),
          QStringLiteral("not clinically validated")}},
    };
    for (const Manual &m : manuals) {
        QFile html(media(QString::fromLatin1(m.path)));
        QVERIFY2(html.open(QIODevice::ReadOnly), m.path);
        const QString text = QString::fromUtf8(html.readAll()).simplified();
        for (const QString &phrase : m.phrases)
            QVERIFY2(text.contains(phrase), qPrintable(QStringLiteral("%1 lacks \"%2\"").arg(m.path, phrase)));
    }
}

void TestContentMedia::soundRecipesGiveTheSameBytes_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("recipe");
    QTest::newRow("tone") << int(SoundJob::Tone) << "synth 0.3 sine 880 fade 0.005 0.3 0.25 vol 0.6";
    QTest::newRow("square click") << int(SoundJob::Tone) << "synth 0.025 square 2200 fade 0 0.025 0.02 vol 0.5";
    QTest::newRow("sentence") << int(SoundJob::Speech) << "Click on the real word as quickly as you can.";
    QTest::newRow("phonemes") << int(SoundJob::Speech) << "[[p'0mrIdeIdZ]]";
    QTest::newRow("digits") << int(SoundJob::Digits) << "1 8 5";
}

void TestContentMedia::soundRecipesGiveTheSameBytes()
{
    // Each kind of recipe made twice from nothing, by separate runs of the tools, gives the same bytes.
    QFETCH(int, kind);
    QFETCH(QString, recipe);
    SoundTools tools{QStandardPaths::findExecutable(QStringLiteral("espeak-ng")),
                     QStandardPaths::findExecutable(QStringLiteral("sox"))};
    QVERIFY2(!tools.espeak.isEmpty() && !tools.sox.isEmpty(), "espeak-ng and sox are needed");
    QTemporaryDir tmp;
    // The user's session is not touched: nothing is made in the user's runtime folder, where a
    // desktop's sound server is looked for when no other is named (as in a build).
    QTemporaryDir userRuntime;
    const QByteArray runtimeBefore = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray serverBefore = qgetenv("PULSE_SERVER");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(userRuntime.path()));
    qunsetenv("PULSE_SERVER");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtimeBefore);
        qputenv("PULSE_SERVER", serverBefore);
    });
    QString versionError; // the tools' versions key the cache of every build
    QVERIFY2(toolVersion(tools.espeak, QStringLiteral("espeak-ng"), &versionError), qPrintable(versionError));
    QList<QByteArray> made;
    for (const char *run : {"one", "two"}) {
        SoundJob job;
        job.kind = SoundJob::Kind(kind);
        job.label = QString::fromLatin1(run);
        job.output = tmp.filePath(QStringLiteral("%1.wav").arg(QString::fromLatin1(run)));
        if (job.kind == SoundJob::Tone)
            job.soxEffects = recipe.split(QLatin1Char(' '));
        else
            job.text = recipe;
        const QStringList errors = runSoundJobs({job}, tools, tmp.filePath(QStringLiteral("cache-%1").arg(QString::fromLatin1(run))));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        QFile file(job.output);
        QVERIFY(file.open(QIODevice::ReadOnly));
        made << file.readAll();
        QVERIFY(kivo::readWavInfo(job.output));
    }
    QVERIFY(made[0].size() > 1000);
    QVERIFY2(made[0] == made[1], "two runs made different bytes");
    QCOMPARE(QDir(userRuntime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestContentMedia::generatorGivesTheSameBytes()
{
    // Everything drawn, copied and written again by a second run, with the sounds from a copy of the
    // build's cache, must come out byte for byte as the build made it.
    QVERIFY(copyTree(QStringLiteral(KIVO_CONTENT_WORK_DIR), m_soundCache.path()));
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const RunResult r = runGenerator({QStringLiteral("--content"), kContentDir, QStringLiteral("--out"), tmp.path(),
                                      QStringLiteral("--work"), m_soundCache.path()});
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    const auto fresh = treeHashes(tmp.path());
    QCOMPARE(fresh.size(), manifest().size());
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        QFile built(media(it.key()));
        QVERIFY2(built.open(QIODevice::ReadOnly), qPrintable(it.key()));
        QVERIFY2(QCryptographicHash::hash(built.readAll(), QCryptographicHash::Sha256) == it.value(),
                 qPrintable(it.key() + QStringLiteral(" differs from the build's")));
    }
}

void TestContentMedia::renamedFileLeavesNoStaleCopy()
{
    // A recipe renamed in the sources: the next build removes the file under the old name, which the
    // programs might otherwise still find, and leaves alone what other build steps put beside it.
    QTemporaryDir tmp;
    const QString content = tmp.filePath(QStringLiteral("content"));
    const QString program = tmp.filePath(QStringLiteral("program"));
    const QString work = tmp.filePath(QStringLiteral("work"));
    QVERIFY(copyTree(kContentDir, content));
    QVERIFY(copyTree(m_soundCache.path(), work)); // the sounds already made; no need to make them again
    const QStringList args{QStringLiteral("--content"), content, QStringLiteral("--out"), program,
                           QStringLiteral("--work"), work};
    RunResult r = runGenerator(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(QFileInfo::exists(QDir(program).filePath(QStringLiteral("SYSTEM/clickb.wav"))));
    QDir(program).mkpath(QStringLiteral("Manuals"));
    QFile other(QDir(program).filePath(QStringLiteral("Manuals/OtherManual.pdf")));
    QVERIFY(other.open(QIODevice::WriteOnly) && other.write("%PDF-1.4\n") > 0);
    other.close();

    for (const QString &file : {QStringLiteral("sounds.tsv"), QStringLiteral("manifest")})
        QVERIFY(editFile(QDir(content).filePath(file),
                         [](QString &text) { text.replace(QStringLiteral("SYSTEM/clickb.wav"), QStringLiteral("SYSTEM/clickc.wav")); }));
    r = runGenerator(args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.errors));
    QVERIFY(QFileInfo::exists(QDir(program).filePath(QStringLiteral("SYSTEM/clickc.wav"))));
    QVERIFY(!QFileInfo::exists(QDir(program).filePath(QStringLiteral("SYSTEM/clickb.wav"))));
    QVERIFY(QFileInfo::exists(QDir(program).filePath(QStringLiteral("Manuals/OtherManual.pdf"))));
}

void TestContentMedia::badRecipesStopTheGenerator_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("extraArgs");
    QTest::addColumn<QString>("message");
    QTest::newRow("sound not in the manifest")
        << "sounds.tsv" << "SYSTEM/clickb.wav" << "SYSTEM/clickc.wav" << QStringList()
        << "SYSTEM/clickc.wav is not listed in content/manifest";
    QTest::newRow("listed file without a recipe")
        << "pictures.tsv" << "Pictures/Screens/warning.png" << "# removed" << QStringList()
        << "no recipe makes Pictures/Screens/warning.png";
    QTest::newRow("clip longer than its window")
        << "manifest" << "Sounds/VerbalIQ/Verbal02.wav\t2.0" << "Sounds/VerbalIQ/Verbal02.wav\t0.5" << QStringList()
        << "Verbal02.wav: lasts";
    QTest::newRow("picture of the wrong size")
        << "manifest" << "Pictures/Screens/tick32.png\t32x32" << "Pictures/Screens/tick32.png\t30x30" << QStringList()
        << "Pictures/Screens/tick32.png is 32x32, the manifest says 30x30";
    QTest::newRow("unknown glyph") << "buttons.tsv" << "floppy" << "diskette" << QStringList() << "no glyph \"diskette\"";
    QTest::newRow("espeak-ng missing") << "" << "" << "" << QStringList{QStringLiteral("--espeak"), QStringLiteral("/nonexistent/espeak-ng")}
                                        << "install the Debian package espeak-ng";
    QTest::newRow("sox missing") << "" << "" << "" << QStringList{QStringLiteral("--sox"), QStringLiteral("/nonexistent/sox")}
                                  << "install the Debian package sox";
}

void TestContentMedia::badRecipesStopTheGenerator()
{
    QFETCH(QString, file);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, extraArgs);
    QFETCH(QString, message);
    QTemporaryDir tmp;
    const QString content = tmp.filePath(QStringLiteral("content"));
    QVERIFY(copyTree(kContentDir, content));
    if (!file.isEmpty()) {
        bool found = false;
        QVERIFY(editFile(QDir(content).filePath(file), [&](QString &text) {
            found = text.contains(from);
            text.replace(from, to);
        }));
        QVERIFY2(found, qPrintable(from));
    }
    const RunResult r = runGenerator(QStringList{QStringLiteral("--content"), content, QStringLiteral("--out"),
                                                 tmp.filePath(QStringLiteral("program")), QStringLiteral("--work"),
                                                 m_soundCache.path()}
                                     + extraArgs);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.errors.contains(message), qPrintable(r.errors));
}

QTEST_MAIN(TestContentMedia)
#include "tst_content_media.moc"
