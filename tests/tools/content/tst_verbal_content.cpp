// The link-word test's content as the build makes it: the bank and the norms in the template
// database, the pictures in the image database, and the word clips in the program folder, each
// clip saying the word of the button that plays it. Also draws a contact sheet of the 102 items.
#include "ContentTable.h"
#include "SoundJobs.h"
#include "LinkPicture.h"
#include "VerbalBank.h"
#include "platform/WavInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/LockType.h"
#include "platform/db/Recordset.h"
#include "scoring/ScoreLoader.h"
#include "scoring/VerbalScoring.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kivo;
using namespace kivo::content;

namespace {

const QString kProgramDir = QStringLiteral(KIVO_PROGRAM_DIR);

struct BuiltItem {
    QStringList words; // link word first, as the test program reads them
    QImage pictures[2];
};

QByteArray fileHash(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray();
}

} // namespace

class TestVerbalContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bankHoldsSixDistinctWordsAnItem();
    void everyPictureIdResolvesToItsOwnPicture();
    void clipsSayTheWordsOfTheirButtons();
    void clipsSayTheCommonWordNotAName();
    void manifestListsTheTestsClips();
    void normsMatchEveryTotalAndTheLevelBands();
    void contactSheet();
    void badBanksAndPicturesAreRefused();

private:
    QTemporaryDir m_tmp;
    QList<BuiltItem> m_items;
    VerbalNorms m_norms;
    QString m_failure;
};

void TestVerbalContent::initTestCase()
{
    // The tests read copies, so that nothing can touch the build's databases.
    QVERIFY(m_tmp.isValid());
    const QString working = m_tmp.filePath(QStringLiteral("template.mdb"));
    const QString images = m_tmp.filePath(QStringLiteral("images.mdb"));
    QVERIFY(QFile::copy(kProgramDir + QStringLiteral("/Data/KIVORuzaEmptyDatabase.mdb"), working));
    QVERIFY(QFile::copy(kProgramDir + QStringLiteral("/Data/image_database.mdb"), images));

    Connection db;
    db.openFile(working);
    Recordset bank;
    bank.open(db, QStringLiteral("SELECT * FROM VerbalIQ_Items ORDER BY rowid"), LockType::ReadOnly);
    for (; !bank.eof(); bank.moveNext()) {
        BuiltItem item;
        item.words << bank.field(QStringLiteral("Link word")).toString();
        for (int d = 1; d <= 5; ++d)
            item.words << bank.field(QStringLiteral("Dist%1").arg(d)).toString();
        m_items << item;
    }
    bank.close();
    m_norms = loadVerbalNorms(db);
    db.close();
    QCOMPARE(m_items.size(), kVerbalItemCount);
    // The program puts its own words on item 2, whatever the row holds.
    m_items[1].words = fixedSecondPracticeWords();

    Connection image;
    image.openFile(images);
    Recordset ids;
    ids.open(image, QStringLiteral("SELECT ID1, ID2 FROM VIQ_Indeces_Table ORDER BY rowid"), LockType::ReadOnly);
    QStringList problems;
    for (int n = 1; n <= kVerbalItemCount; ++n, ids.moveNext()) {
        QVERIFY2(!ids.eof(), "VIQ_Indeces_Table has fewer than 102 rows");
        for (int side = 0; side < 2; ++side) {
            const QVariant id = ids.field(side == 0 ? QStringLiteral("ID1") : QStringLiteral("ID2"));
            Recordset picture;
            picture.open(image, QStringLiteral("SELECT data FROM images WHERE id = ?id"), LockType::ReadOnly,
                         {{QStringLiteral("id"), id}});
            if (picture.eof()) {
                problems << QStringLiteral("item %1: no picture %2").arg(n).arg(id.toString());
                continue;
            }
            m_items[n - 1].pictures[side] = QImage::fromData(picture.blob(QStringLiteral("data")));
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestVerbalContent::bankHoldsSixDistinctWordsAnItem()
{
    QSet<QString> links;
    QStringList problems;
    for (int n = 1; n <= kVerbalItemCount; ++n) {
        const QStringList &words = m_items.at(n - 1).words;
        QSet<QString> seen;
        for (const QString &w : words) {
            // Two buttons with the same text would both count as right.
            if (w.trimmed().isEmpty() || w != w.trimmed() || seen.contains(w.toLower()))
                problems << QStringLiteral("item %1: word \"%2\" is empty, padded or twice").arg(n).arg(w);
            seen.insert(w.toLower());
        }
        if (links.contains(words.first().toLower()))
            problems << QStringLiteral("item %1: link word %2 is used before").arg(n).arg(words.first());
        links.insert(words.first().toLower());
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Only these five wrong words of the first practice item have spoken feedback.
    QCOMPARE(m_items.at(0).words.mid(1), (QStringList{QStringLiteral("Skin"), QStringLiteral("Cold"), QStringLiteral("Yellow"),
                                                        QStringLiteral("Chocolate"), QStringLiteral("Sharp")}));
}

void TestVerbalContent::everyPictureIdResolvesToItsOwnPicture()
{
    QHash<QByteArray, QString> seen;
    QStringList problems;
    for (int n = 1; n <= kVerbalItemCount; ++n) {
        for (int side = 0; side < 2; ++side) {
            const QImage &image = m_items.at(n - 1).pictures[side];
            const QString name = QStringLiteral("item %1 %2").arg(n).arg(side == 0 ? "left" : "right");
            if (image.size() != kLinkPictureSize) {
                problems << QStringLiteral("%1: %2x%3, not the 380x253 of the picture box")
                                .arg(name)
                                .arg(image.width())
                                .arg(image.height());
                continue;
            }
            // A glyph the font lacks would leave the plain ground: a picture has many colours.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            if (colours.size() < 40)
                problems << QStringLiteral("%1: only %2 colours").arg(name).arg(colours.size());
            const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
            const QByteArray key =
                QCryptographicHash::hash(QByteArray(reinterpret_cast<const char *>(rgb.constBits()), rgb.sizeInBytes()),
                                         QCryptographicHash::Sha1);
            if (seen.contains(key))
                problems << QStringLiteral("%1 is the same picture as %2").arg(name, seen.value(key));
            seen.insert(key, name);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // The second practice item's right picture is the road fork: grey road on green grass.
    const QImage fork = m_items.at(1).pictures[1];
    QCOMPARE(fork.pixelColor(5, 5), QColor(0x8B, 0xC3, 0x4A));
    QCOMPARE(fork.pixelColor(kLinkPictureSize.width() / 2 - 15, kLinkPictureSize.height() - 5), QColor(0x75, 0x75, 0x75));
}

void TestVerbalContent::clipsSayTheWordsOfTheirButtons()
{
    // The generator makes one recording a recipe, so clips of the same word are the same bytes and
    // clips of different words differ: that ties every clip to the word its button shows.
    QHash<QString, QByteArray> byWord;
    QHash<QByteArray, QString> byBytes;
    QStringList problems;
    for (int n = 1; n <= kVerbalItemCount; ++n) {
        for (int w = 1; w <= 6; ++w) {
            const QString relative = verbalWordClip(n, w);
            const QString path = QDir(kProgramDir).filePath(relative);
            const QString word = m_items.at(n - 1).words.at(w - 1);
            QString error;
            const auto info = readWavInfo(path, &error);
            if (!info) {
                problems << relative + QStringLiteral(": ") + error;
                continue;
            }
            if (info->seconds() < 0.2 || info->seconds() > 2.0)
                problems << QStringLiteral("%1 (\"%2\"): %3 s").arg(relative, word).arg(info->seconds());
            const QByteArray hash = fileHash(path);
            if (byWord.contains(word) && byWord.value(word) != hash)
                problems << QStringLiteral("%1 does not say \"%2\" as the other clips of it do").arg(relative, word);
            if (byBytes.contains(hash) && byBytes.value(hash) != word)
                problems << QStringLiteral("%1 says \"%2\", not \"%3\"").arg(relative, byBytes.value(hash), word);
            byWord.insert(word, hash);
            byBytes.insert(hash, word);
        }
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    // Item 2's clips say the program's own words whatever its row holds.
    VerbalItem other;
    other.words = QStringList{QStringLiteral("Bat"), QStringLiteral("Wing"), QStringLiteral("Night"),
                              QStringLiteral("Ball"), QStringLiteral("Stumps"), QStringLiteral("Hat")};
    const QList<WordClip> clips = verbalWordClips(QList<VerbalItem>(kVerbalItemCount, other));
    QCOMPARE(clips.size(), 612);
    QCOMPARE(clips.at(6).path, QStringLiteral("Sounds/VerbalIQ/W0021.wav"));
    QStringList second;
    for (int i = 6; i < 12; ++i)
        second << clips.at(i).word;
    QCOMPARE(second, fixedSecondPracticeWords());
    QCOMPARE(clips.at(12).word, QStringLiteral("Bat"));
    QCOMPARE(fixedSecondPracticeWords(), (QStringList{QStringLiteral("Fork"), QStringLiteral("Eat"), QStringLiteral("Knife"),
                                                      QStringLiteral("Road"), QStringLiteral("Merge"), QStringLiteral("Junction")}));
    // Names as the test program builds them.
    QCOMPARE(verbalWordClip(9, 3), QStringLiteral("Sounds/VerbalIQ/W0093.wav"));
    QCOMPARE(verbalWordClip(10, 1), QStringLiteral("Sounds/VerbalIQ/W0101.wav"));
    QCOMPARE(verbalWordClip(102, 6), QStringLiteral("Sounds/VerbalIQ/W1026.wav"));
}

void TestVerbalContent::clipsSayTheCommonWordNotAName()
{
    // The buttons show every word with a capital, but each is the common word: a clip of a word that
    // espeak-ng reads otherwise with its capital ("Polish", the nationality, for nail polish) must be
    // the clip of the word in lower case.
    const SoundTools tools{QStandardPaths::findExecutable(QStringLiteral("espeak-ng")),
                           QStandardPaths::findExecutable(QStringLiteral("sox"))};
    QVERIFY2(!tools.espeak.isEmpty() && !tools.sox.isEmpty(), "espeak-ng and sox are needed");
    QMap<QString, QString> clipOf; // word -> one clip that says it
    for (int n = 1; n <= kVerbalItemCount; ++n)
        for (int w = 1; w <= 6; ++w)
            clipOf.insert(m_items.at(n - 1).words.at(w - 1), verbalWordClip(n, w));
    auto sounds = [&](const QStringList &words) {
        QProcess process;
        process.start(tools.espeak, {QStringLiteral("-v"), QStringLiteral("en-gb"), QStringLiteral("-q"), QStringLiteral("-x")});
        process.waitForStarted();
        process.write(words.join(QLatin1Char('\n')).toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QStringList words = clipOf.keys();
    QStringList lower;
    for (const QString &word : words)
        lower << word.toLower();
    const QStringList asShown = sounds(words);
    const QStringList asCommon = sounds(lower);
    QCOMPARE(asShown.size(), words.size());
    QCOMPARE(asCommon.size(), words.size());
    QTemporaryDir tmp;
    QStringList problems;
    for (int i = 0; i < words.size(); ++i) {
        if (asShown.at(i) == asCommon.at(i))
            continue;
        SoundJob job;
        job.kind = SoundJob::Speech;
        job.label = words.at(i);
        job.text = lower.at(i);
        job.output = tmp.filePath(lower.at(i) + QStringLiteral(".wav"));
        const QStringList errors = runSoundJobs({job}, tools, tmp.filePath(QStringLiteral("cache")));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
        if (fileHash(job.output) != fileHash(QDir(kProgramDir).filePath(clipOf.value(words.at(i)))))
            problems << QStringLiteral("%1 says \"%2\" as %3, not as %4")
                            .arg(clipOf.value(words.at(i)), words.at(i), asShown.at(i).trimmed(), asCommon.at(i).trimmed());
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}

void TestVerbalContent::manifestListsTheTestsClips()
{
    // Every clip the test can play, and nothing else, so the media test checks all 630 of them.
    QString error;
    const auto entries = loadManifest(QStringLiteral(KIVO_CONTENT_DIR "/manifest"), &error);
    QVERIFY2(entries, qPrintable(error));
    QSet<QString> listed;
    for (const ManifestEntry &e : *entries)
        if (e.path.startsWith(QLatin1String("Sounds/VerbalIQ/")))
            listed.insert(e.path);
    QSet<QString> expected;
    for (int n = 1; n <= kVerbalItemCount; ++n)
        for (int w = 1; w <= 6; ++w)
            expected.insert(verbalWordClip(n, w));
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 18, 19, 20})
        expected.insert(QStringLiteral("Sounds/VerbalIQ/Verbal%1.wav").arg(k, 2, 10, QLatin1Char('0')));
    QCOMPARE(expected.size(), 630);
    QCOMPARE(listed, expected);
}

void TestVerbalContent::normsMatchEveryTotalAndTheLevelBands()
{
    // Totals run from 0 (nothing right) to 100 (items 3..102): each has a row of its own, so the
    // last-row fallback never answers, and the standard scores agree with the five level bands.
    QStringList problems;
    int lastCentile = 0, lastSS = 0;
    for (int total = 0; total <= 100; ++total) {
        int rows = 0;
        for (const VerbalNormRow &row : m_norms)
            if (row.scoreIsNumber && row.Score == total)
                ++rows;
        VerbalScore score;
        Lookup_VerbalIQ_Norms(total, 0, m_norms, score);
        const int level = score.VerbalLevel, ss = score.VerbalSS, centile = score.VerbalCentile;
        const int bandOfSS = ss <= 67 ? 1 : ss <= 84 ? 2 : ss <= 115 ? 3 : ss <= 126 ? 4 : 5;
        if (rows != 1)
            problems << QStringLiteral("total %1: %2 rows").arg(total).arg(rows);
        if (level != bandOfSS)
            problems << QStringLiteral("total %1: level %2 but standard score %3").arg(total).arg(level).arg(ss);
        if (centile < 1 || centile > 99 || centile < lastCentile || ss < lastSS)
            problems << QStringLiteral("total %1: centile %2, standard score %3 out of order").arg(total).arg(centile).arg(ss);
        lastCentile = centile;
        lastSS = ss;
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(m_norms.size(), 101);
}

void TestVerbalContent::contactSheet()
{
    // For a person to look at: the 102 items, each pair at half size with its link word and the
    // other five words. Written beside the build, not into the sources.
    const int cellW = 400, cellH = 160, columns = 4;
    QImage sheet(cellW * columns, cellH * ((kVerbalItemCount + columns - 1) / columns), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    for (int n = 1; n <= kVerbalItemCount; ++n) {
        const BuiltItem &item = m_items.at(n - 1);
        const QPoint at(((n - 1) % columns) * cellW, ((n - 1) / columns) * cellH);
        for (int side = 0; side < 2; ++side)
            p.drawImage(QRect(at + QPoint(4 + side * 194, 4), QSize(190, 126)), item.pictures[side]);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9, QFont::Bold));
        p.drawText(QRect(at + QPoint(4, 132), QSize(120, 24)), Qt::AlignVCenter,
                   QStringLiteral("%1 %2").arg(n).arg(item.words.first()));
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 7));
        p.drawText(QRect(at + QPoint(124, 132), QSize(cellW - 128, 24)), Qt::AlignVCenter,
                   item.words.mid(1).join(QStringLiteral(", ")));
    }
    p.end();
    const QString path = QDir(QStringLiteral(KIVO_BINARY_DIR)).filePath(QStringLiteral("verbal-items-sheet.png"));
    QVERIFY(sheet.save(path));
    qInfo("link-word items sheet: %s", qPrintable(path));
}

void TestVerbalContent::badBanksAndPicturesAreRefused()
{
    // The generator stops on these rather than speak a wrong or missing word.
    const QString header = QStringLiteral("bmp_1\tbmp_2\tLink word\tDist1\tDist2\tDist3\tDist4\tDist5\n");
    const QString row = QStringLiteral("a.png\tb.png\tBat\tWing\tNight\tBall\tStumps\tHat\n");
    struct Case {
        const char *name;
        QString text;
        QString message;
    };
    const Case cases[] = {
        {"101 items", header + row.repeated(101), QStringLiteral("101 items, 102 are needed")},
        {"empty word", header + row.repeated(40) + QStringLiteral("a.png\tb.png\tBat\tWing\tNight\t\tStumps\tHat\n") + row.repeated(61),
         QStringLiteral("bank.tsv:42: Dist3 is empty")},
        {"no link word", QString(header).replace(QStringLiteral("Link word"), QStringLiteral("Link")) + row.repeated(102),
         QStringLiteral("no column Link word")},
    };
    for (const Case &c : cases) {
        const QString path = m_tmp.filePath(QStringLiteral("bank.tsv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text.toUtf8());
        file.close();
        QString error;
        QVERIFY2(!loadVerbalBank(path, &error), c.name);
        QVERIFY2(error.contains(c.message), qPrintable(QStringLiteral("%1: %2").arg(c.name, error)));
    }
    QString error;
    QVERIFY(drawLinkPicture(QStringLiteral("@castle"), Qt::white, &error).isNull());
    QCOMPARE(error, QStringLiteral("no drawing named @castle"));
    // A character the emoji font lacks would leave a bare ground.
    QVERIFY(drawLinkPicture(QStringLiteral("\u0378"), Qt::white, &error).isNull());
    QCOMPARE(error, QStringLiteral("the font Noto Color Emoji has no U+0378"));
    QVERIFY(drawLinkPicture(QStringLiteral("\U0001F34C\U0001F34C\U0001F34C\U0001F34C"), Qt::white, &error).isNull());
}

QTEST_MAIN(TestVerbalContent)
#include "tst_verbal_content.moc"
