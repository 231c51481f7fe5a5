// The text progress bar: bar and strip widths and colours in pixels, drawing order, saved defaults.
#include "controls/common/PropertyBag.h"
#include "controls/progressbar/ProgressBar.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
// Both strip colours belong to a bar of 0x000000FF and match the red row of shadeColours_data, so
// the drawing tests can compare pixels with them directly.
const QColor lightRed(255, 170, 170);
const QColor darkRed(128, 0, 0);
const QColor blue(0, 0, 255);

// 3000 x 480 twips: 200 x 32 pixels. White, red bar, no text, no border.
struct Bar
{
    QWidget host;
    // Owned by host through Qt parenthood, so it is deleted with host and needs no delete here.
    ProgressBar *bar;

    // Colour numbers hold red in the lowest byte, so 0x000000FF is pure red. A new bar carries the
    // text "ProgressBar", which has to be cleared or its glyphs would break the pixel runs. The
    // bar is created before host.show(), since a child added to a window already shown stays
    // hidden.
    Bar()
    {
        bar = new ProgressBar(&host);
        bar->setGeometry(0, 0, 200, 32);
        bar->setBackColor(0x00FFFFFF);
        bar->setBarColour(0x000000FF);
        bar->setText(QString());
        bar->setBorderStyle(0);
        host.show();
    }

    // Pixel positions in the tests are widget positions, which holds while the device pixel ratio
    // is 1.
    QImage image() const { return bar->grab().toImage(); }
};

// The width of the run of this colour from the left edge along row y.
int runFromLeft(const QImage &image, int y, QColor colour)
{
    int x = 0;
    // The bounds test comes first, so a row filled to its end gives the image width without
    // reading past it. A first pixel of another colour gives 0.
    while (x < image.width() && image.pixelColor(x, y) == colour)
        ++x;
    return x;
}

} // namespace

class TestProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void barWidth_data();
    void barWidth();
    void followsResizeAndFont();
    void shadeColours_data();
    void shadeColours();
    void shadingOrder();
    void borderAndText();
    void refusesUnknownBorderStyle();
    void everyChangeIsAnnounced();
    void persistenceDefaults();
    void persistenceRoundTrip();
    void accessibleTextAndValue();
};

// The expected width is 200 * (value - min) / (max - min), held between 0 and 200. For 75 in 50 to
// 100 that is 200 * 25 / 50 = 100.
void TestProgressBar::barWidth_data()
{
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("width"); // pixels of 200

    QTest::newRow("a quarter") << 100 << 0 << 25 << 50;
    QTest::newRow("full") << 100 << 0 << 100 << 200;
    QTest::newRow("empty") << 100 << 0 << 0 << 0;
    QTest::newRow("min counts from the left edge") << 100 << 50 << 50 << 0;
    QTest::newRow("half of a raised range") << 100 << 50 << 75 << 100;
    QTest::newRow("above the range stays full") << 100 << 0 << 150 << 200;
    QTest::newRow("below the range stays empty") << 100 << 0 << -10 << 0;
    // The span is zero here, so there is no share to compute; the bar must come out empty even
    // though the value 10 lies above max.
    QTest::newRow("max equal to min is empty") << 0 << 0 << 10 << 0;
    // The span is 65535, more than a signed 16-bit number holds. 32768 / 65535 of 200 is just over
    // 100 and gives 100 whole pixels.
    QTest::newRow("whole 16-bit range") << 32767 << -32768 << 0 << 100;
    // 45000 of 60000 is three quarters, so 150 pixels. Both differences need arithmetic wider than
    // 16 bits.
    QTest::newRow("wider than 16 bits apart") << 30000 << -30000 << 15000 << 150;
}

void TestProgressBar::barWidth()
{
    QFETCH(int, max);
    QFETCH(int, min);
    QFETCH(int, value);
    QFETCH(int, width);

    Bar b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.host));
    // The range must be set before the value, because the bar is measured when Value is set; the
    // other order would leave a width from the old range.
    b.bar->setMax(max);
    b.bar->setMin(min);
    b.bar->setValue(value);
    // Value keeps the number it was given, even out of range: 150 of 100 reads back as 150, and
    // only the drawn width is limited.
    QCOMPARE(b.bar->Value(), value);
    QCOMPARE(b.bar->barRect().width(), width);

    const QImage image = b.image();
    QCOMPARE(runFromLeft(image, 16, red), width);
    // At full width the pixel after the bar would be x = 200, outside the image.
    if (width < 200)
        QCOMPARE(image.pixelColor(width, 16), white);
    // Unshaded: the strips lie behind the bar, which covers them.
    QCOMPARE(runFromLeft(image, 3, red), width);
    QCOMPARE(runFromLeft(image, 30, red), width);
}

void TestProgressBar::followsResizeAndFont()
{
    Bar b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.host));
    b.bar->setMax(100);
    b.bar->setValue(25);
    // Value is not set again after the resize, so the bar must rescale by itself: a quarter of 300
    // is 75, and a quarter of 40 is 10.
    b.bar->resize(300, 32);
    QCOMPARE(runFromLeft(b.image(), 16, red), 75);
    b.bar->resize(40, 32);
    QCOMPARE(runFromLeft(b.image(), 16, red), 10);
    b.bar->setFont(QFont(QStringLiteral("DejaVu Sans"), 20));
    QCOMPARE(runFromLeft(b.image(), 16, red), 10);

    // Max and Min take effect at the next Value.
    b.bar->setMax(50);
    // Still 10 of 40 pixels from the old 25 of 100. Setting the same value again then measures it
    // against 50, which gives 20.
    QCOMPARE(b.bar->barRect().width(), 10);
    b.bar->setValue(25);
    QCOMPARE(b.bar->barRect().width(), 20);
}

// The expected shades fit a half of each channel for dark and 170 plus a third of it for light. A
// channel of 0 therefore gives 0 and 170, and 255 gives 128 and 255.
void TestProgressBar::shadeColours_data()
{
    QTest::addColumn<quint32>("barColour");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("light");

    QTest::newRow("red") << 0x000000FFu << QColor(128, 0, 0) << QColor(255, 170, 170);
    QTest::newRow("white") << 0x00FFFFFFu << QColor(128, 128, 128) << QColor(255, 255, 255);
    // The high bit marks a system colour, but the shades use the low bytes as they are: red 5,
    // green 0, blue 0. Red becomes 2 and 172, and the zero channels 0 and 170, whatever colour the
    // system shows.
    QTest::newRow("system window colour, from its stored bytes") << 0x80000005u << QColor(2, 0, 0)
                                                                  << QColor(172, 170, 170);
    // Halves go to the even neighbour: 5 / 2 = 2.5 becomes 2, while 3 / 2 = 1.5 also becomes 2.
    // Rounding halves up would give 3 for the first.
    QTest::newRow("mid grey, halves to even") << 0x00030505u << QColor(2, 2, 2) << QColor(172, 172, 171);
}

void TestProgressBar::shadeColours()
{
    QFETCH(quint32, barColour);
    QFETCH(QColor, dark);
    QFETCH(QColor, light);

    QCOMPARE(ProgressBar::darkShade(barColour), dark);
    QCOMPARE(ProgressBar::lightShade(barColour), light);

    // The strips as drawn.
    Bar b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.host));
    b.bar->setBarColour(barColour);
    b.bar->setShading(true);
    // A full bar puts column 100 inside both strips when they are sampled below.
    b.bar->setMax(4);
    b.bar->setValue(4);
    const QImage image = b.image();
    QCOMPARE(image.pixelColor(100, 3), light);
    QCOMPARE(image.pixelColor(100, 30), dark);
}

void TestProgressBar::shadingOrder()
{
    Bar b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.host));
    b.bar->setMax(100);
    b.bar->setValue(50);
    b.bar->setShading(true);

    // Light strip: rows 2 to 4 (30 twips down, 45 high); dark strip: the last 3 rows and beyond.
    QImage image = b.image();
    // At 15 twips a pixel, 30 twips skip two rows and 45 cover three. Column 20 lies well inside
    // the half-full bar.
    const QList<QColor> shaded = {red, red, lightRed, lightRed, lightRed, red, red};
    for (int y = 0; y < 7; ++y)
        QCOMPARE(image.pixelColor(20, y), shaded.at(y));
    QCOMPARE(image.pixelColor(20, 28), red);
    for (int y = 29; y < 32; ++y)
        QCOMPARE(image.pixelColor(20, y), darkRed);
    // Strips end where the bar ends, so at half value they are 100 pixels long and the next pixel
    // shows the background.
    QCOMPARE(runFromLeft(image, 3, lightRed), 100);
    QCOMPARE(runFromLeft(image, 30, darkRed), 100);
    QCOMPARE(image.pixelColor(100, 3), white);

    b.bar->setShading(false);
    image = b.image();
    for (int y = 0; y < 32; ++y)
        QCOMPARE(image.pixelColor(20, y), red);
}

void TestProgressBar::borderAndText()
{
    Bar b;
    QVERIFY(QTest::qWaitForWindowExposed(&b.host));
    b.bar->setBorderStyle(1);
    b.bar->setBorderColour(0x00FF0000); // blue
    b.bar->setMax(100);
    b.bar->setValue(100);
    // Shading changes what lies above the bar, so the border is checked in both states. The points
    // take in the corners, a light strip row (y = 3) and a dark strip row (y = 31).
    for (bool shading : {false, true}) {
        b.bar->setShading(shading);
        const QImage image = b.image();
        // The border lies over the bar and the strips.
        for (QPoint p : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 31), QPoint(199, 31), QPoint(0, 3), QPoint(100, 31)})
            QVERIFY2(image.pixelColor(p) == blue, qPrintable(QStringLiteral("%1,%2 shading %3").arg(p.x()).arg(p.y()).arg(shading)));
        // The border is one pixel thick on the left: column 1 is bar again.
        QCOMPARE(image.pixelColor(1, 16), red);
    }

    // The text is centred over the bar in its own colour.
    b.bar->setShading(false);
    b.bar->setFontColour(0x0000FF00); // green
    b.bar->setFont(QFont(QStringLiteral("DejaVu Sans"), 12, QFont::Bold));
    b.bar->setText(QStringLiteral("WWWW"));
    const QImage image = b.image();
    // left and right start at the opposite edges, so the first green pixel sets both. Only pure
    // green counts; blended glyph edges are skipped, which is one reason for the two pixels of
    // tolerance below.
    int green = 0, left = 200, right = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixelColor(x, y) == QColor(0, 255, 0)) {
                ++green;
                left = qMin(left, x);
                right = qMax(right, x);
            }
    // Needed before the centring check: with no green at all, left = 200 and right = 0 would
    // average to 100 and pass as centred.
    QVERIFY(green > 20);
    QVERIFY(qAbs((left + right) / 2 - 100) <= 2);
}

void TestProgressBar::refusesUnknownBorderStyle()
{
    ProgressBar bar;
    QVERIFY(bar.setBorderStyle(3));
    QVERIFY(!bar.setBorderStyle(7));
    QVERIFY(!bar.setBorderStyle(-1));
    // A refused style leaves the last accepted one in place.
    QCOMPARE(bar.BorderStyle(), 3);
}

// Each property change is announced by its saved name, once; a refused value announces nothing.
void TestProgressBar::everyChangeIsAnnounced()
{
    QWidget host;
    ProgressBar bar(&host);
    // The spy is attached after construction, so only the setter calls below are recorded.
    QSignalSpy announced(&bar, &ProgressBar::propertyChanged);
    bar.setBackColor(0x00FF0000);
    bar.setFontColour(0x0000FF00);
    bar.setMax(50);
    bar.setMin(5);
    bar.setValue(20);
    // A new bar already has this colour, yet the name is still expected in the list: setting an
    // equal value is announced too.
    bar.setBarColour(0x000000FF);
    bar.setText(QStringLiteral("Saving"));
    bar.setBorderColour(0x00808080);
    QVERIFY(bar.setBorderStyle(2));
    QVERIFY(!bar.setBorderStyle(9));
    bar.setShading(false);
    bar.setFont(QFont(QStringLiteral("DejaVu Sans"), 13));
    QStringList names;
    for (const QList<QVariant> &signal : announced)
        names << signal.at(0).toString();
    QCOMPARE(names, (QStringList{"BackColor", "FontColour", "Max", "Min", "Value", "BarColour", "Text",
                                 "BorderColour", "BorderStyle", "Shading", "Font"}));
}

void TestProgressBar::persistenceDefaults()
{
    QWidget host;
    ProgressBar bar(&host);
    QCOMPARE(bar.Text(), QStringLiteral("ProgressBar"));
    QCOMPARE(bar.size(), QSize(161, 32)); // 2415 x 480 twips
    // A new instance's strips come from the designed red bar.
    QCOMPARE(bar.BarColour(), 0x000000FFu);

    // A property equal to its saved default is left out of the bag. Only three are changed here,
    // so the remaining properties of a new bar already equal theirs. The text default is "Label1",
    // not the "ProgressBar" a new bar starts with.
    kivo::PropertyBag bag;
    bar.setText(QStringLiteral("Label1"));
    bar.setBackColor(0x8000000F);
    bar.setBarColour(0x80000005);
    bar.save(bag);
    QCOMPARE(bag.names(), QStringList());

    ProgressBar loaded(&host);
    // An empty bag must bring every property to its saved default, including those where a new bar
    // differs, such as text and bar colour. The font falls back to that of the host.
    loaded.load(kivo::PropertyBag());
    QCOMPARE(loaded.Text(), QStringLiteral("Label1"));
    QCOMPARE(loaded.BackColor(), 0x8000000Fu);
    QCOMPARE(loaded.FontColour(), 0x80000012u);
    QCOMPARE(loaded.BarColour(), 0x80000005u);
    QCOMPARE(loaded.BorderColour(), 0x80000008u);
    QCOMPARE(loaded.BorderStyle(), 1);
    QCOMPARE(loaded.Max(), 0);
    QCOMPARE(loaded.Min(), 0);
    QCOMPARE(loaded.Value(), 0);
    QVERIFY(!loaded.Shading());
    QCOMPARE(loaded.font(), host.font());
}

void TestProgressBar::persistenceRoundTrip()
{
    QWidget host;
    ProgressBar bar(&host);
    const QFont font(QStringLiteral("DejaVu Sans"), 8);
    // Each value differs from its saved default, so each of the eleven names must appear in the
    // bag, in the order save writes them.
    bar.setBackColor(0x00FFFFFF);
    bar.setFont(font);
    bar.setFontColour(0x00000080);
    bar.setMax(200);
    bar.setMin(100);
    bar.setValue(150);
    bar.setBarColour(0x000000FF);
    bar.setText(QStringLiteral("Saving the archive"));
    bar.setBorderColour(0x00FF0000);
    bar.setBorderStyle(2);
    bar.setShading(true);

    kivo::PropertyBag bag;
    bar.save(bag);
    QCOMPARE(bag.names(), (QStringList{"BackColor", "Font", "FontColour", "Max", "Min", "Value", "BarColour",
                                       "Text", "BorderColour", "BorderStyle", "Shading"}));

    ProgressBar loaded(&host);
    // The width is set before loading, so the loaded 150 in 100 to 200 must measure 100 of these
    // 200 pixels.
    loaded.resize(200, 32);
    loaded.load(bag);
    QCOMPARE(loaded.font(), font);
    QCOMPARE(loaded.FontColour(), 0x00000080u);
    QCOMPARE(loaded.Text(), QStringLiteral("Saving the archive"));
    QCOMPARE(loaded.BorderColour(), 0x00FF0000u);
    QCOMPARE(loaded.BorderStyle(), 2);
    QVERIFY(loaded.Shading());
    // The loaded value shows at once, not a half-full bar.
    QCOMPARE(loaded.barRect().width(), 100);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(loaded.grab().toImage().pixelColor(50, 3), lightRed);
}

void TestProgressBar::accessibleTextAndValue()
{
    ProgressBar bar;
    bar.setText(QStringLiteral("Copying"));
    bar.setMax(10);
    bar.setValue(4);
    // Qt keeps the interface in its own cache, so it must not be deleted here. The value interface
    // belongs to it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&bar);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::ProgressBar);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Copying"));
    QAccessibleValueInterface *value = iface->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 4);
    QCOMPARE(value->maximumValue().toInt(), 10);
    QCOMPARE(value->minimumValue().toInt(), 0);
}

QTEST_MAIN(TestProgressBar)
#include "tst_progressbar.moc"
