/*
 * Covers the small platform helpers: clock, timer, random numbers, data folder, colours, twips,
 * fonts and the check for complete PDF files. Most value rules are table driven, with a _data
 * method filling rows for the test of the same name. Clock, manual timer, palette and environment
 * are shared by the whole process, so the tests that change them set them back before they end.
 * The font and palette tests need a GUI application, which the main macro at the end supplies.
 */
#include "platform/Clock.h"
#include "platform/CommonAppData.h"
#include "platform/Fonts.h"
#include "platform/OleColor.h"
#include "platform/PdfWhole.h"
#include "platform/Random.h"
#include "platform/TenthsTimer.h"
#include "platform/Twips.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPdfWriter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace kivo;

class TstPlatformCore : public QObject
{
    Q_OBJECT

private slots:
    void clockFixesTodayAndResets();
    void tenthsAreTruncated();
    void randomIsReproducibleAndInRange();
    void commonAppDataFolderFollowsEnvironment();
    void oleColour_data();
    void oleColour();
    void oleSystemColoursFollowThePalette();
    void parseOleColour_data();
    void parseOleColour();
    void twips_data();
    void twips();
    void fontSubstitution_data();
    void fontSubstitution();
    void pdfWrittenWhole_data();
    void pdfWrittenWhole();
};

void TstPlatformCore::clockFixesTodayAndResets()
{
    Clock::setFixed(QDateTime(QDate(2004, 2, 29), QTime(23, 59, 30)));
    QCOMPARE(Clock::today(), QDate(2004, 2, 29));
    QCOMPARE(Clock::now().time(), QTime(23, 59, 30));
    Clock::reset();
    QVERIFY(!Clock::isFixed());
    // The two readings are taken one after the other and may fall on either side of a second, so
    // one second of difference is allowed.
    QVERIFY(qAbs(Clock::now().secsTo(QDateTime::currentDateTime())) <= 1);
}

void TstPlatformCore::tenthsAreTruncated()
{
    // With the manual clock, time moves just by the milliseconds given, so the borders between
    // tenths can be hit exactly.
    TenthsTimer::useManualClock(true);
    TenthsTimer t;
    QCOMPARE(t.tenths(), 0); // not started
    // Time that passes before start() must not count: the first reading after it begins at zero,
    // not at 5000 ms.
    TenthsTimer::advanceManualClock(5000);
    t.start();
    TenthsTimer::advanceManualClock(99);
    QCOMPARE(t.tenths(), 0);
    TenthsTimer::advanceManualClock(1);
    QCOMPARE(t.tenths(), 1);
    // Brings the total since start to 99 + 1 + 12399 = 12499 ms. Truncation gives 124; rounding
    // would give 125.
    TenthsTimer::advanceManualClock(12399);
    QCOMPARE(t.tenths(), 124); // 12.499 s
    t.start();
    QCOMPARE(t.tenths(), 0);
    TenthsTimer::useManualClock(false);

    TenthsTimer real;
    real.start();
    QTest::qWait(120);
    // Just a lower bound, since a busy machine can make the wait much longer than 120 ms.
    QVERIFY(real.tenths() >= 1);
}

void TstPlatformCore::randomIsReproducibleAndInRange()
{
    Random &r = Random::instance();
    r.seed(42);
    QList<int> first;
    for (int i = 0; i < 50; ++i)
        first.append(r.bounded(1, 21));
    // The same seed must restart the sequence from its beginning, although 50 numbers were already
    // drawn.
    r.seed(42);
    QList<int> second;
    for (int i = 0; i < 50; ++i)
        second.append(r.bounded(1, 21));
    QCOMPARE(first, second);

    std::set<int> seen;
    // The upper bound is exclusive, so 1 to 20 are possible. With 2000 draws the chance of missing
    // one of the 20 values is negligible, so the size check below does not fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.bounded(1, 21);
        QVERIFY(v >= 1 && v <= 20);
        seen.insert(v);
    }
    QCOMPARE(int(seen.size()), 20);
    QCOMPARE(r.bounded(7, 8), 7);
    // An empty range has no number to return, so it throws instead of giving back the lower bound.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, r.bounded(5, 5));
}

void TstPlatformCore::commonAppDataFolderFollowsEnvironment()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The trailing slash is added on purpose: the result must come without it, so that callers can
    // append their own separator.
    qputenv("KIVO_COMMON_APPDATA", (dir.path() + "/").toUtf8());
    QCOMPARE(commonAppDataFolder(), dir.path());
    // A variable that is set but empty counts as unset and leads to the standard location, not to
    // an empty path.
    qputenv("KIVO_COMMON_APPDATA", "");
    QCOMPARE(commonAppDataFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    qunsetenv("KIVO_COMMON_APPDATA");
    QCOMPARE(commonAppDataFolder(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void TstPlatformCore::oleColour_data()
{
    QTest::addColumn<quint32>("ole");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("screen grey &H00E0E0E0&") << 0x00E0E0E0u << QColor(224, 224, 224);
    QTest::newRow("dark blue &H00C00000& is blue 192") << 0x00C00000u << QColor(0, 0, 192);
    QTest::newRow("red &H000000FF&") << 0x000000FFu << QColor(255, 0, 0);
    QTest::newRow("hint yellow &H00C0FFFF&") << 0x00C0FFFFu << QColor(255, 255, 192);
    // The lowest byte is red and the third is blue, the reverse of the usual RGB order. 6A, BA and
    // FF all differ, so swapped channels would be noticed, which the grey rows cannot show.
    QTest::newRow("test blue &H00FFBA6A&") << 0x00FFBA6Au << QColor(0x6A, 0xBA, 0xFF);
    QTest::newRow("decimal 8421504 grey") << 8421504u << QColor(128, 128, 128);
    QTest::newRow("white") << 0x00FFFFFFu << QColor(255, 255, 255);
}

void TstPlatformCore::oleColour()
{
    QFETCH(quint32, ole);
    QFETCH(QColor, expected);
    QCOMPARE(oleColor(ole), expected);
}

void TstPlatformCore::oleSystemColoursFollowThePalette()
{
    QPalette p;
    // Each role gets its own colour, so that a system index mapped to the wrong role cannot match
    // by chance.
    p.setColor(QPalette::Active, QPalette::Window, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    p.setColor(QPalette::Active, QPalette::Base, QColor(7, 8, 9));
    p.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(10, 11, 12));
    QGuiApplication::setPalette(p);
    QCOMPARE(oleColor(0x80000004u), QColor(1, 2, 3));  // menu
    QCOMPARE(oleColor(0x8000000Fu), QColor(4, 5, 6));  // button face
    QCOMPARE(oleColor(0x80000005u), QColor(7, 8, 9));  // window background
    QCOMPARE(oleColor(0x80000018u), QColor(10, 11, 12)); // tooltip background
    // The high bit marks a system colour and the low part is its index. An index without a mapping
    // gives an invalid QColor and not black, so callers can tell the difference.
    QVERIFY(!oleColor(0x80000040u).isValid());
    QGuiApplication::setPalette(QPalette());
}

void TstPlatformCore::parseOleColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("VB form with both ampersands") << "&H00C0FFFF&" << true << 0x00C0FFFFu;
    QTest::newRow("VB form, lower case, no trailing &") << "&h80000004" << true << 0x80000004u;
    QTest::newRow("C hex") << "0x0000FF" << true << 0x0000FFu;
    QTest::newRow("decimal") << " 8421504 " << true << 8421504u;
    QTest::newRow("not a colour") << "blue" << false << 0u;
    // Prefix and closing ampersand are both valid here but no digit lies between them, so the
    // result is nullopt rather than 0, which would be black.
    QTest::newRow("bare prefix") << "&H&" << false << 0u;
}

void TstPlatformCore::parseOleColour()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, expected);
    const auto v = parseOleColor(text);
    QCOMPARE(v.has_value(), ok);
    if (ok)
        QCOMPARE(*v, expected);
}

void TstPlatformCore::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("frame width 15360 -> 1024") << 15360 << 1024;
    QTest::newRow("frame height 11520 -> 768") << 11520 << 768;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("7 rounds down") << 7 << 0;
    // A pixel is 15 twips. 8 / 15 is 0.53 and goes up to 1, while 7 / 15 is 0.47 and goes down to
    // 0.
    QTest::newRow("8 rounds up") << 8 << 1;
    QTest::newRow("negative -1680 -> -112") << -1680 << -112;
    QTest::newRow("caption indent 150 -> 10") << 150 << 10;
}

void TstPlatformCore::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips), pixels);
    // Other values lose their remainder in rounding and cannot come back: 8 twips become 1 pixel,
    // which is 15 twips.
    if (twips % 15 == 0)
        QCOMPARE(pixelsToTwips(pixels), twips);
    // Left, top, width and height are each divided by 15: 120 gives 8, 10530 gives 702, 13215
    // gives 881 and 570 gives 38.
    QCOMPARE(twipsRect(120, 10530, 13215, 570), QRect(8, 702, 881, 38));
}

void TstPlatformCore::fontSubstitution_data()
{
    QTest::addColumn<QString>("windows");
    QTest::addColumn<QString>("installed");
    // The expected names are fonts that must be installed where the test runs, because the test
    // also asks Qt which family it really uses.
    QTest::newRow("Verdana") << "Verdana" << "DejaVu Sans";
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
    QTest::newRow("Microsoft Sans Serif, other case") << "microsoft sans SERIF" << "Liberation Sans";
    QTest::newRow("Calibri, first stand-in not installed") << "Calibri" << "Liberation Sans";
    QTest::newRow("unknown family unchanged") << "DejaVu Serif" << "DejaVu Serif";
}

void TstPlatformCore::fontSubstitution()
{
    QFETCH(QString, windows);
    QFETCH(QString, installed);
    QCOMPARE(fontFamilyFor(windows), installed);
    const QFont f = windowsFont(windows, 15.75, true, true);
    QCOMPARE(f.pointSizeF(), 15.75);
    QVERIFY(f.bold());
    QVERIFY(f.italic());
    // The family really resolves to an installed font, not a fallback.
    QCOMPARE(QFontInfo(f).family(), installed);
}

// A PDF as the writer left it is whole; one that lost bytes on the way, at its end or inside, is not.
void TstPlatformCore::pdfWrittenWhole_data()
{
    QTest::addColumn<int>("lostAt");    // -1: nothing lost; a negative offset counts from the end
    QTest::addColumn<int>("lostBytes");
    QTest::addColumn<bool>("whole");
    QTest::newRow("as written") << -1 << 0 << true;
    QTest::newRow("its last byte lost") << -1 << 1 << false;
    QTest::newRow("a piece inside lost") << 2000 << 4096 << false;
    // -2 is a marker for cutting the file in half, and lostBytes is ignored. With -1 that many
    // bytes go from the end, so -1 with 0 leaves the file as it was.
    QTest::newRow("its second half lost") << -2 << 0 << false;
}

void TstPlatformCore::pdfWrittenWhole()
{
    QFETCH(int, lostAt);
    QFETCH(int, lostBytes);
    QFETCH(bool, whole);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner block matters: at its end the painter is destroyed first and then the writer,
        // which completes the file. Reading it earlier would find an unfinished PDF even in the
        // undamaged row.
        QPdfWriter writer(path);
        QPainter p(&writer);
        for (int i = 0; i < 200; ++i)
            p.drawText(QPointF(100, 100 + i * 40), QStringLiteral("Line %1 of a page that takes some room").arg(i));
        writer.newPage();
        p.drawText(QPointF(100, 100), QStringLiteral("The last page"));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Makes sure the cut at 2000 with 4096 bytes lies well inside the file, leaving both its
    // beginning and its end intact.
    QVERIFY(bytes.size() > 10000);
    if (lostAt == -2)
        bytes.truncate(bytes.size() / 2);
    else if (lostAt == -1)
        bytes.chop(lostBytes);
    else
        bytes.remove(lostAt, lostBytes);
    // Emptied before the shortened bytes are written, as the old tail would otherwise remain
    // behind them. Closing then flushes the data before isWholePdf opens the path itself.
    QVERIFY(file.resize(0));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    QCOMPARE(isWholePdf(path), whole);
}

QTEST_MAIN(TstPlatformCore)
#include "tst_platformcore.moc"
