// The rounded bubble frame: transparent and opaque corner pixels as seen on a screen, at several
// sizes and after resizes; clicks through the corners; the events of its own surface; saved defaults.
// Mouse input goes through the window, which finds the widget under the pointer as a user's would.
#define QTEST_QPA_MOUSE_HANDLING

#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/common/PropertyBag.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Expected pixels are compared with these exactly, so the two must stay distinct: red at a point
// of the frame means the host shows through there, and white means the frame covers it.
const QColor red(255, 0, 0);     // the screen behind
const QColor white(255, 255, 255); // the frame

// A red screen with a white frame at (50, 50).
struct Screen
{
    // The host sits on the stack and is the frame's parent, so destroying it also deletes the
    // frame. The raw pointer below must therefore not be deleted by a test.
    QWidget host;
    BubbleFrame *frame;

    Screen()
    {
        host.resize(400, 400);
        host.setAutoFillBackground(true);
        QPalette p = host.palette();
        p.setColor(QPalette::Window, red);
        host.setPalette(p);
        frame = new BubbleFrame(&host);
        frame->move(50, 50);
        // Set explicitly because a new frame starts with another colour, as persistenceDefaults
        // shows, and the pixel checks need the frame to be white.
        frame->setBackColor(0x00FFFFFF);
    }

    // Tests finish sizing the frame before calling this. It returns false if the window is not
    // exposed within Qt's timeout, so callers wrap it in QVERIFY rather than go on to grab or
    // click an unshown window.
    bool start()
    {
        host.show();
        return QTest::qWaitForWindowExposed(&host);
    }

    // What the screen shows at this point of the frame.
    QColor at(const QImage &screen, int x, int y) const { return screen.pixelColor(frame->pos() + QPoint(x, y)); }
};

// One expectation in frame coordinates: transparent means that the host's red is seen at that
// point and that the widget mask leaves it out.
struct Corner
{
    QPoint point;
    bool transparent;
};

} // namespace

// Lets addColumn and QFETCH carry the list as a test data column. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<Corner>)

class TestBubbleFrame : public QObject
{
    Q_OBJECT

private slots:
    void cornerImages();
    void cornerPixels_data();
    void cornerPixels();
    void resizeLeavesNoStaleCorner();
    void backColorKeepsShape();
    void clickOnCornerReachesWhatIsBehind();
    void mouseEventsOfOwnSurface();
    void childEventsAreTheChildsOwn();
    void keysOnlyWithFocus();
    void persistenceDefaults();
};

void TestBubbleFrame::cornerImages()
{
    const QImage one = BubbleFrame::cornerImage(1);
    QCOMPARE(one.size(), QSize(16, 16));
    // Black, and so transparent, pixels in each row of the top-left image. Row 0 has 7, so x = 0
    // to 6 is cut away and x = 7 is the first opaque pixel; from row 7 down nothing is cut. The
    // edge points in the other tests follow from these counts.
    const int rows[16] = {7, 4, 3, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int y = 0; y < 16; ++y) {
        int black = 0;
        for (int x = 0; x < 16; ++x) {
            const QRgb p = one.pixel(x, y);
            QVERIFY(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255));
            black += p == qRgb(0, 0, 0);
            // Symmetric about the diagonal.
            QCOMPARE(one.pixel(x, y), one.pixel(y, x));
        }
        QCOMPARE(black, rows[y]);
        if (rows[y] > 0)
            QCOMPARE(one.pixel(rows[y] - 1, y), qRgb(0, 0, 0)); // running in from the left edge
    }
    // The other images mirror the first. In the top-right one the 7 black pixels of row 0 end at x
    // = 15, so they start at 9 and x = 8 is already white.
    QCOMPARE(BubbleFrame::cornerImage(2).pixel(15, 0), qRgb(0, 0, 0));
    QCOMPARE(BubbleFrame::cornerImage(2).pixel(9, 0), qRgb(0, 0, 0));
    QCOMPARE(BubbleFrame::cornerImage(2).pixel(8, 0), qRgb(255, 255, 255));
    QCOMPARE(BubbleFrame::cornerImage(3).pixel(0, 15), qRgb(0, 0, 0));
    QCOMPARE(BubbleFrame::cornerImage(3).pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(BubbleFrame::cornerImage(4).pixel(15, 15), qRgb(0, 0, 0));
    QCOMPARE(BubbleFrame::cornerImage(4).pixel(9, 15), qRgb(0, 0, 0));
    QCOMPARE(BubbleFrame::cornerImage(4).pixel(8, 15), qRgb(255, 255, 255));
    // Only numbers 1 to 4 name a corner; the next one gives a null image instead of repeating a
    // corner.
    QVERIFY(BubbleFrame::cornerImage(5).isNull());
}

void TestBubbleFrame::cornerPixels_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<Corner>>("corners");

    // Each image is 16 pixels wide, so at width 100 the right-hand ones start at x = 84. Column 9
    // of the top-right image, its first black one in row 0, lands on x = 93, which is transparent,
    // while x = 92 is opaque. Points are listed in pairs on both sides of such edges.
    QTest::newRow("100 x 100") << QSize(100, 100) << QList<Corner>{
        {{0, 0}, true},  {{6, 0}, true},  {{3, 1}, true},  {{2, 2}, true},  {{1, 3}, true},  {{0, 6}, true},
        {{7, 0}, false}, {{4, 1}, false}, {{3, 2}, false}, {{2, 3}, false}, {{1, 6}, false}, {{0, 7}, false},
        {{99, 0}, true}, {{93, 0}, true}, {{92, 0}, false}, {{96, 1}, true}, {{95, 1}, false},
        {{0, 99}, true}, {{0, 93}, true}, {{0, 92}, false},
        {{99, 99}, true}, {{93, 99}, true}, {{92, 99}, false}, {{99, 92}, false},
        {{50, 0}, false}, {{0, 50}, false}, {{50, 50}, false}, {{8, 8}, false}};
    QTest::newRow("240 x 180") << QSize(240, 180) << QList<Corner>{
        {{0, 0}, true}, {{239, 0}, true}, {{0, 179}, true}, {{239, 179}, true},
        {{233, 179}, true}, {{232, 179}, false}, {{239, 172}, false}, {{120, 90}, false}};
    // Under 32 pixels the later images overlap the earlier ones and win where they do.
    QTest::newRow("20 x 20, overlapping") << QSize(20, 20) << QList<Corner>{
        {{0, 0}, true}, {{3, 0}, true}, {{4, 0}, false}, {{6, 0}, false}, {{12, 0}, false}, {{13, 0}, true},
        {{19, 19}, true}, {{10, 10}, false}};
    // At exactly 16 pixels (240 twips) only the bottom-right image remains.
    QTest::newRow("16 x 16, one corner") << QSize(16, 16) << QList<Corner>{
        {{0, 0}, false}, {{15, 0}, false}, {{0, 15}, false}, {{15, 15}, true}, {{9, 15}, true}, {{8, 15}, false}};
    // Narrower than 16 pixels the images start left of the edge and are cut off.
    QTest::newRow("10 x 10, cut off") << QSize(10, 10) << QList<Corner>{
        {{9, 9}, true}, {{3, 9}, true}, {{2, 9}, false}, {{0, 0}, false}, {{9, 0}, false}};
}

void TestBubbleFrame::cornerPixels()
{
    QFETCH(QSize, size);
    QFETCH(QList<Corner>, corners);

    Screen s;
    s.frame->resize(size);
    QVERIFY(s.start());
    const QImage screen = s.host.grab().toImage();
    for (const Corner &c : corners) {
        const QColor expected = c.transparent ? red : white;
        QVERIFY2(s.at(screen, c.point.x(), c.point.y()) == expected,
                 qPrintable(QStringLiteral("(%1, %2) should be %3")
                                .arg(c.point.x())
                                .arg(c.point.y())
                                .arg(c.transparent ? "transparent" : "opaque")));
        // The picture and the mask are checked separately: the mask also decides where the mouse
        // hits the frame, so a corner that merely looked red would not be enough.
        QCOMPARE(s.frame->mask().contains(c.point), !c.transparent);
    }
    // Nothing of the frame shows outside it.
    QCOMPARE(screen.pixelColor(s.frame->pos() + QPoint(size.width(), size.height() / 2)), red);
}

void TestBubbleFrame::resizeLeavesNoStaleCorner()
{
    Screen s;
    s.frame->resize(100, 100);
    QVERIFY(s.start());
    // Grows, then becomes narrower but taller, then returns to an earlier size, so a shape left
    // over from any step would show up as a red notch inside the final 200 x 150 area.
    s.frame->resize(200, 150);
    s.frame->resize(60, 300);
    s.frame->resize(200, 150);
    QImage screen = s.host.grab().toImage();
    // Points on the edges of the earlier sizes, such as (99, 0) from 100 x 100 and (59, 0) from 60
    // x 300. They now lie inside the frame or along its straight edges and must be opaque.
    for (QPoint p : {QPoint(99, 0), QPoint(0, 99), QPoint(99, 99), QPoint(59, 0), QPoint(59, 149)})
        QCOMPARE(s.at(screen, p.x(), p.y()), white);
    for (QPoint p : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 149), QPoint(199, 149)})
        QCOMPARE(s.at(screen, p.x(), p.y()), red);
    QCOMPARE(s.frame->maskPicture().size(), QSize(200, 150));
    // The opaque part of the mask picture is light grey, not white; black marks the transparent
    // part. The former corner at (99, 0) must be back to grey.
    QCOMPARE(s.frame->maskPicture().pixel(99, 0), qRgb(224, 224, 224));
    QCOMPARE(s.frame->maskPicture().pixel(199, 0), qRgb(0, 0, 0));
}

void TestBubbleFrame::backColorKeepsShape()
{
    Screen s;
    s.frame->resize(100, 100);
    QVERIFY(s.start());
    // The colour value holds red in its lowest byte and blue in the third, so 0x00C00000 is blue
    // 192 and not red.
    s.frame->setBackColor(0x00C00000); // blue syllable grid
    s.frame->Refresh();
    const QImage screen = s.host.grab().toImage();
    QCOMPARE(s.at(screen, 50, 50), QColor(0, 0, 192));
    QCOMPARE(s.at(screen, 7, 0), QColor(0, 0, 192));
    QCOMPARE(s.at(screen, 0, 0), red);
    QCOMPARE(s.at(screen, 99, 99), red);
}

void TestBubbleFrame::clickOnCornerReachesWhatIsBehind()
{
    Screen s;
    auto *behind = new QPushButton(QStringLiteral("Behind"), &s.host);
    behind->setGeometry(40, 40, 120, 120);
    s.frame->resize(100, 100);
    // The button was created after the frame and would otherwise be stacked above it, taking every
    // click itself.
    s.frame->raise();
    QSignalSpy behindClicks(behind, &QPushButton::clicked);
    QSignalSpy frameClicks(s.frame, &BubbleFrame::Click);
    QSignalSpy frameDowns(s.frame, &BubbleFrame::MouseDown);
    QVERIFY(s.start());

    QTest::mouseClick(&s.host, Qt::LeftButton, {}, s.frame->pos() + QPoint(0, 0));
    // (99, 98) lies in the second row from the bottom, where 4 pixels are cut, x = 96 to 99, so
    // the click goes through to the button.
    QTest::mouseClick(&s.host, Qt::LeftButton, {}, s.frame->pos() + QPoint(99, 98));
    QCOMPARE(behindClicks.count(), 2);
    QCOMPARE(frameDowns.count(), 0);

    // (7, 0) is the first opaque pixel of the top row, directly beside the cut corner, so the
    // frame takes this click and the button's count stays at 2.
    QTest::mouseClick(&s.host, Qt::LeftButton, {}, s.frame->pos() + QPoint(7, 0));
    QCOMPARE(behindClicks.count(), 2);
    QCOMPARE(frameClicks.count(), 1);
}

void TestBubbleFrame::mouseEventsOfOwnSurface()
{
    Screen s;
    s.frame->resize(100, 100);
    QStringList log;
    // Builds a slot that logs the event name with button, shift state and position. The name is
    // captured by value because the returned lambda outlives this call; the log is shared by
    // reference.
    const auto mouse = [&log](const char *name) {
        return [&log, name](int b, int sh, float x, float y) {
            log.append(QStringLiteral("%1 %2 %3 %4 %5").arg(QLatin1String(name)).arg(b).arg(sh).arg(x).arg(y));
        };
    };
    connect(s.frame, &BubbleFrame::MouseDown, s.frame, mouse("MouseDown"));
    connect(s.frame, &BubbleFrame::MouseMove, s.frame, mouse("MouseMove"));
    connect(s.frame, &BubbleFrame::MouseUp, s.frame, mouse("MouseUp"));
    connect(s.frame, &BubbleFrame::Click, s.frame, [&log] { log.append(QStringLiteral("Click")); });
    connect(s.frame, &BubbleFrame::DblClick, s.frame, [&log] { log.append(QStringLiteral("DblClick")); });
    QVERIFY(s.start());
    // Parks the pointer outside the frame, which starts at (50, 50), and drops anything logged so
    // far, so that the next move is the first entry.
    QTest::mouseMove(&s.host, QPoint(10, 10));
    log.clear();

    const QPoint origin = s.frame->pos();
    QTest::mouseMove(&s.host, origin + QPoint(10, 20));
    QTest::mousePress(&s.host, Qt::LeftButton, Qt::ShiftModifier, origin + QPoint(10, 20));
    QTest::mouseRelease(&s.host, Qt::LeftButton, Qt::ShiftModifier, origin + QPoint(10, 20));
    // Positions arrive in twips at 15 per pixel: (10, 20) becomes 150 and 300. The move carries no
    // button or shift, the press and release both carry 1 and 1, and Click comes after MouseUp.
    QCOMPARE(log, (QStringList{"MouseMove 0 0 150 300", "MouseDown 1 1 150 300", "MouseUp 1 1 150 300", "Click"}));

    log.clear();
    QTest::mouseDClick(&s.host, Qt::LeftButton, {}, origin + QPoint(10, 20));
    // A double click contains two presses and two releases, yet must give a single Click, from the
    // first pair, followed by one DblClick.
    QCOMPARE(log.count(QStringLiteral("Click")), 1);
    QCOMPARE(log.count(QStringLiteral("DblClick")), 1);
    QCOMPARE(log.indexOf(QStringLiteral("Click")) < log.indexOf(QStringLiteral("DblClick")), true);

    // Frame disabled: nothing.
    log.clear();
    s.frame->setEnabled(false);
    QTest::mouseMove(&s.host, origin + QPoint(30, 30));
    QTest::mouseClick(&s.host, Qt::LeftButton, {}, origin + QPoint(30, 30));
    QCOMPARE(log, QStringList());
}

void TestBubbleFrame::childEventsAreTheChildsOwn()
{
    Screen s;
    s.frame->resize(200, 100);
    // A plain label does not accept mouse events, and Qt then offers them to the parent. The frame
    // has to tell these apart from events on its own surface.
    auto *label = new QLabel(QStringLiteral("Choose a test"), s.frame);
    label->setGeometry(20, 20, 100, 30);
    QSignalSpy moves(s.frame, &BubbleFrame::MouseMove);
    QSignalSpy downs(s.frame, &BubbleFrame::MouseDown);
    QSignalSpy clicks(s.frame, &BubbleFrame::Click);
    QVERIFY(s.start());

    const QPoint onLabel = s.frame->pos() + QPoint(50, 30);
    QTest::mouseMove(&s.host, onLabel);
    QTest::mouseMove(&s.host, onLabel + QPoint(3, 2));
    QTest::mouseClick(&s.host, Qt::LeftButton, {}, onLabel);
    QCOMPARE(moves.count(), 0);
    QCOMPARE(downs.count(), 0);
    QCOMPARE(clicks.count(), 0);

    // (150, 80) is outside the label, which ends before x = 120 and y = 50. The single move
    // recorded proves that the zero counts above were not due to a dead signal; 150 x 15 = 2250
    // and 80 x 15 = 1200.
    QTest::mouseMove(&s.host, s.frame->pos() + QPoint(150, 80));
    QCOMPARE(moves.count(), 1);
    QCOMPARE(moves.at(0).at(2).toFloat(), 2250.0f);
    QCOMPARE(moves.at(0).at(3).toFloat(), 1200.0f);
}

void TestBubbleFrame::keysOnlyWithFocus()
{
    Screen s;
    s.frame->resize(200, 100);
    auto *button = new QPushButton(QStringLiteral("OK"), s.frame);
    button->move(20, 20);
    QStringList log;
    connect(s.frame, &BubbleFrame::KeyDown, s.frame,
            [&log](int code, int shift) { log.append(QStringLiteral("KeyDown %1 %2").arg(code).arg(shift)); });
    connect(s.frame, &BubbleFrame::KeyPress, s.frame,
            [&log](int ascii) { log.append(QStringLiteral("KeyPress %1").arg(ascii)); });
    connect(s.frame, &BubbleFrame::KeyUp, s.frame,
            [&log](int code, int shift) { log.append(QStringLiteral("KeyUp %1 %2").arg(code).arg(shift)); });
    QVERIFY(s.start());
    // hasFocus is true only in the active window, so the focus checks below depend on this call.
    s.host.activateWindow();

    // A key that the focused button leaves unhandled is not the frame's.
    button->setFocus();
    QTest::keyClick(button, Qt::Key_X);
    QCOMPARE(log, QStringList());

    s.frame->setFocus();
    QVERIFY(s.frame->hasFocus());
    QTest::keyClick(s.frame, Qt::Key_A);
    QTest::keyClick(s.frame, Qt::Key_F4, Qt::ShiftModifier);
    // A letter gives its key code, 65, and then the typed character, 97 for a lower-case a. F4
    // types nothing, so it has no KeyPress. Shift itself is reported as key 16, with state 1 when
    // pressed and already 0 when released.
    QCOMPARE(log, (QStringList{"KeyDown 65 0", "KeyPress 97", "KeyUp 65 0", "KeyDown 16 1", "KeyDown 115 1",
                               "KeyUp 115 1", "KeyUp 16 0"}));
}

void TestBubbleFrame::persistenceDefaults()
{
    QWidget host;
    BubbleFrame frame(&host);
    QCOMPARE(frame.size(), QSize(81, 81)); // 1215 twips
    QCOMPARE(frame.BackColor(), 0x8000000Fu);
    QCOMPARE(frame.ForeColor(), 0x80000012u);

    kivo::PropertyBag bag;
    frame.save(bag);
    // Only values that differ from the saving defaults are written, so a new frame stores just
    // this one name.
    QCOMPARE(bag.names(), QStringList{"BackColor"}); // button face differs from the saving default

    BubbleFrame loaded(&host);
    // Loading an empty bag applies the saving defaults, which differ from a new frame's values for
    // BackColor: 0x00C0C0C0 instead of 0x8000000F. Saving straight afterwards must then write
    // nothing.
    loaded.load(kivo::PropertyBag());
    QCOMPARE(loaded.BackColor(), 0x00C0C0C0u);
    QCOMPARE(loaded.ForeColor(), 0x80000012u);
    QVERIFY(loaded.Enabled());
    QCOMPARE(loaded.font(), host.font());
    bag.clear();
    loaded.save(bag);
    QCOMPARE(bag.names(), QStringList());

    // Every change is announced by its saved name, once.
    const QFont font(QStringLiteral("DejaVu Sans"), 14);
    // Created after the load, so only the four setter calls below are recorded, in the order they
    // are made.
    QSignalSpy announced(&loaded, &BubbleFrame::propertyChanged);
    loaded.setBackColor(0x00404040);
    loaded.setForeColor(0x00FFFFFF);
    loaded.setEnabled(false);
    loaded.setFont(font);
    QStringList names;
    for (const QList<QVariant> &signal : announced)
        names << signal.at(0).toString();
    QCOMPARE(names, (QStringList{"BackColor", "ForeColor", "Enabled", "Font"}));
    // The bag is still empty from the save above, so the names found here come from this save
    // alone. Loading them into a fresh frame completes the round trip.
    loaded.save(bag);
    QCOMPARE(bag.names(), (QStringList{"BackColor", "ForeColor", "Enabled", "Font"}));
    BubbleFrame again(&host);
    again.load(bag);
    QCOMPARE(again.BackColor(), 0x00404040u);
    QCOMPARE(again.ForeColor(), 0x00FFFFFFu);
    QVERIFY(!again.Enabled());
    QCOMPARE(again.font(), font);
}

// Supplies main with an application object and runs the private slots as tests. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestBubbleFrame)
#include "tst_bubbleframe.moc"
