// The hot-label button: sizing, hover and click order, looks, cursor, persistence, accessibility.
// Mouse input goes through the window, which finds the widget under the pointer as a user's would.
#define QTEST_QPA_MOUSE_HANDLING
#include "controls/common/PropertyBag.h"
#include "controls/hotlabel/HandCursor.h"
#include "controls/hotlabel/HotLabel.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

namespace {

QPixmap solidPicture(int w, int h, QColor colour = QColor(255, 0, 0))
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

QLabel *captionOf(HotLabel &hl)
{
    return hl.findChild<QLabel *>(QStringLiteral("lblCaption"));
}

QWidget *pictureOf(HotLabel &hl)
{
    return hl.findChild<QWidget *>(QStringLiteral("imgPicture"));
}

QColor captionColour(HotLabel &hl)
{
    return captionOf(hl)->palette().color(QPalette::Active, QPalette::WindowText);
}

bool captionUnderlined(HotLabel &hl)
{
    return captionOf(hl)->font().underline();
}

// Every event of the control, in the order raised.
QStringList *recordEvents(HotLabel &hl)
{
    auto *log = new QStringList;
    QObject::connect(&hl, &QObject::destroyed, [log] { delete log; });
    QObject::connect(&hl, &HotLabel::Click, &hl, [log] { log->append(QStringLiteral("Click")); });
    QObject::connect(&hl, &HotLabel::DblClick, &hl, [log] { log->append(QStringLiteral("DblClick")); });
    QObject::connect(&hl, &HotLabel::MouseIn, &hl, [log] { log->append(QStringLiteral("MouseIn")); });
    QObject::connect(&hl, &HotLabel::MouseOut, &hl, [log] { log->append(QStringLiteral("MouseOut")); });
    QObject::connect(&hl, &HotLabel::MouseDown, &hl, [log](int b, int s, float x, float y) {
        log->append(QStringLiteral("MouseDown %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
    });
    QObject::connect(&hl, &HotLabel::MouseUp, &hl, [log](int b, int s, float x, float y) {
        log->append(QStringLiteral("MouseUp %1 %2 %3 %4").arg(b).arg(s).arg(x).arg(y));
    });
    return log;
}

// The number of pixels of exactly this colour.
int countColour(const QImage &image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

// Whether some row holds a run of at least minRun pixels of this colour (an underline).
bool hasLineOf(const QImage &image, QColor colour, int minRun)
{
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixelColor(x, y).rgb() == colour.rgb() ? run + 1 : 0;
            if (run >= minRun)
                return true;
        }
    }
    return false;
}

// A screen with one hot-label button: a picture, a gap of 150 twips, a caption.
struct Screen
{
    QWidget host;
    HotLabel *hl;
    QStringList *log;

    Screen()
    {
        host.resize(500, 200);
        hl = new HotLabel(&host);
        hl->move(20, 20);
        hl->setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
        hl->setCaption(QStringLiteral("Register"));
        hl->setPicture(solidPicture(48, 48, QColor(0, 160, 0)));
        hl->setCaptionIndent(150);
        hl->setBackColor(0x00FFFFFF);
        hl->setHotUnderlined(true);
        hl->setHotForeColor(0x00808080);
        log = recordEvents(*hl);
    }

    // Shows the screen with the pointer away from the button.
    bool start()
    {
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return false;
        moveTo(outside());
        return true;
    }

    QPoint onCaption() const { return captionOf(*hl)->geometry().center() + hl->pos(); }
    QPoint onPicture() const { return QPoint(24, 24) + hl->pos(); }
    QPoint inGap() const { return QPoint(48 + 5, 24) + hl->pos(); } // between picture and caption
    QPoint outside() const { return QPoint(450, 180); }
    void moveTo(QPoint p) { QTest::mouseMove(&host, p); }
    void clickAt(QPoint p) { QTest::mouseClick(&host, Qt::LeftButton, {}, p); }
};

} // namespace

class TestHotLabel : public QObject
{
    Q_OBJECT

private slots:
    void sizesToContent_data();
    void sizesToContent();
    void hostResizeSnapsBack();
    void pictureAndCaptionArePainted();
    void captionHoverAndClickOrder();
    void pictureClickKeepsHotLook();
    void doubleClickGivesOneClick();
    void furtherPressesOfAClickSequence_data();
    void furtherPressesOfAClickSequence();
    void handlersMayDeleteTheControl();
    void captionMouseDownAndUpInTwips();
    void disabledTakesNoPointerAndLooksDisabled();
    void hotAndNormalLooksInPixels();
    void changesWhileHot();
    void handCursorWhileHot();
    void handCursorImages();
    void hotCursorTypeRefusesUnknownValues();
    void captionIndentRefusesValuesBeyond16Bits();
    void persistenceDefaults();
    void persistenceRoundTrip();
    void accessibleAsPushButton();
};

void TestHotLabel::sizesToContent_data()
{
    QTest::addColumn<QSize>("picture"); // empty: no picture; height -1: as tall as the caption
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<int>("indentTwips");

    QTest::newRow("picture taller than caption") << QSize(48, 48) << 9 << 150;
    QTest::newRow("caption taller than picture") << QSize(24, 8) << 20 << 30;
    QTest::newRow("picture as tall as caption") << QSize(32, -1) << 12 << 150;
    QTest::newRow("no picture") << QSize() << 12 << 150;
    QTest::newRow("negative indent overlaps picture") << QSize(48, 48) << 9 << -150;
}

void TestHotLabel::sizesToContent()
{
    QFETCH(QSize, picture);
    QFETCH(int, pointSize);
    QFETCH(int, indentTwips);

    QWidget host;
    HotLabel hl(&host);
    hl.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    hl.setCaption(QStringLiteral("Scores summary"));
    QLabel *cap = captionOf(hl);
    const QSize capSize = cap->size();
    // The caption takes the size of its text.
    QVERIFY(capSize.width() >= QFontMetrics(hl.font()).horizontalAdvance(QStringLiteral("Scores summary")));
    QVERIFY(capSize.height() >= QFontMetrics(hl.font()).height());

    if (picture.height() == -1)
        picture.setHeight(capSize.height());
    if (picture.isValid())
        hl.setPicture(solidPicture(picture.width(), picture.height()));
    hl.setCaptionIndent(indentTwips);
    const int indent = indentTwips / 15;

    QCOMPARE(cap->size(), capSize);
    if (!picture.isValid()) {
        QCOMPARE(hl.size(), capSize);
        QCOMPARE(cap->pos(), QPoint(0, 0));
        return;
    }
    const QWidget *pic = pictureOf(hl);
    QCOMPARE(pic->size(), picture);
    QCOMPARE(pic->x(), 0);
    QCOMPARE(cap->x(), indent + picture.width());
    QCOMPARE(hl.width(), indent + picture.width() + capSize.width());
    if (picture.height() > capSize.height()) {
        QCOMPARE(hl.height(), picture.height());
        QCOMPARE(pic->y(), 0);
        QCOMPARE(cap->y(), (picture.height() - capSize.height()) / 2);
    } else {
        QCOMPARE(hl.height(), capSize.height());
        QCOMPARE(cap->y(), 0);
        QCOMPARE(pic->y(), (capSize.height() - picture.height()) / 2);
    }
}

void TestHotLabel::hostResizeSnapsBack()
{
    QWidget host;
    HotLabel hl(&host);
    hl.setCaption(QStringLiteral("Quit"));
    hl.setPicture(solidPicture(48, 48));
    hl.setCaptionIndent(150);
    const QSize content = hl.size();
    QCOMPARE(content.height(), 48);

    hl.resize(400, 400);
    QCOMPARE(hl.size(), content);
    hl.setGeometry(5, 5, 10, 10);
    QCOMPARE(hl.size(), content);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    hl.resize(1, 1);
    QCOMPARE(hl.size(), content);

    // Taking the picture away leaves the caption alone, in full view.
    hl.setPicture(QPixmap());
    QCOMPARE(hl.size(), captionOf(hl)->size());
    QCOMPARE(captionOf(hl)->pos(), QPoint(0, 0));
}

void TestHotLabel::pictureAndCaptionArePainted()
{
    QWidget host;
    HotLabel hl(&host);
    hl.move(40, 40); // away from the pointer, which rests near the window's corner: not hot
    hl.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    hl.setCaption(QStringLiteral("Menu"));
    hl.setPicture(solidPicture(32, 32, QColor(0, 0, 255)));
    hl.setCaptionIndent(150);
    hl.setBackColor(0x0080FFFF); // light yellow
    hl.setForeColor(0x000000FF); // red, to find the caption's pixels
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));

    const QImage image = hl.grab().toImage();
    QCOMPARE(image.size(), hl.size());
    const QWidget *pic = pictureOf(hl);
    const QColor yellow(255, 255, 128);
    QCOMPARE(image.pixelColor(pic->geometry().topLeft()), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(pic->geometry().bottomRight()), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(32 + 5, pic->y() + 16), yellow); // the gap shows the background
    // Red text only right of the gap.
    const QImage left = image.copy(0, 0, 42, image.height());
    const QImage right = image.copy(42, 0, image.width() - 42, image.height());
    QCOMPARE(countColour(left, QColor(255, 0, 0)), 0);
    QVERIFY(countColour(right, QColor(255, 0, 0)) > 20);
}

void TestHotLabel::captionHoverAndClickOrder()
{
    Screen s;
    QVERIFY(s.start());
    QStringList &log = *s.log;

    s.moveTo(s.onCaption());
    s.moveTo(s.onCaption() + QPoint(2, 0));
    s.moveTo(s.onCaption() + QPoint(4, 1));
    QCOMPARE(log, QStringList{"MouseIn"});
    QCOMPARE(captionColour(*s.hl), QColor(128, 128, 128));
    QVERIFY(captionUnderlined(*s.hl));

    s.clickAt(s.onCaption() + QPoint(4, 1));
    QCOMPARE(log, (QStringList{"MouseIn", "Click"}));
    // Back to the normal look, without MouseOut.
    QCOMPARE(captionColour(*s.hl), QColor(0, 0, 0));
    QVERIFY(!captionUnderlined(*s.hl));

    s.moveTo(s.onCaption());
    QCOMPARE(log, (QStringList{"MouseIn", "Click", "MouseIn"}));

    // The gap between picture and caption is never hot.
    s.moveTo(s.inGap());
    QCOMPARE(log, (QStringList{"MouseIn", "Click", "MouseIn", "MouseOut"}));
    QCOMPARE(captionColour(*s.hl), QColor(0, 0, 0));
    s.moveTo(s.inGap() + QPoint(1, 3));
    s.moveTo(s.inGap() + QPoint(0, -3));
    QCOMPARE(log.size(), 4);

    // From the picture straight onto the caption: MouseOut, then MouseIn.
    log.clear();
    s.moveTo(s.onPicture());
    s.moveTo(s.onCaption());
    QCOMPARE(log, (QStringList{"MouseIn", "MouseOut", "MouseIn"}));

    s.moveTo(s.outside());
    QCOMPARE(log.last(), QStringLiteral("MouseOut"));
    QCOMPARE(captionColour(*s.hl), QColor(0, 0, 0));
}

void TestHotLabel::pictureClickKeepsHotLook()
{
    Screen s;
    QVERIFY(s.start());
    QStringList &log = *s.log;

    s.moveTo(s.onPicture());
    s.clickAt(s.onPicture());
    QCOMPARE(log, (QStringList{"MouseIn", "Click"}));
    QCOMPARE(captionColour(*s.hl), QColor(128, 128, 128));
    QVERIFY(captionUnderlined(*s.hl));

    // The next movement makes it hot again, and leaving restores the normal look.
    s.moveTo(s.onPicture() + QPoint(1, 1));
    QCOMPARE(log, (QStringList{"MouseIn", "Click", "MouseIn"}));
    s.moveTo(s.outside());
    QCOMPARE(log, (QStringList{"MouseIn", "Click", "MouseIn", "MouseOut"}));
    QCOMPARE(captionColour(*s.hl), QColor(0, 0, 0));
    QVERIFY(!captionUnderlined(*s.hl));
}

void TestHotLabel::doubleClickGivesOneClick()
{
    Screen s;
    QVERIFY(s.start());
    QSignalSpy clicks(s.hl, &HotLabel::Click);
    QSignalSpy doubles(s.hl, &HotLabel::DblClick);

    s.moveTo(s.onCaption());
    QTest::mouseDClick(&s.host, Qt::LeftButton, {}, s.onCaption());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(doubles.count(), 1);

    s.moveTo(s.onPicture());
    QTest::mouseDClick(&s.host, Qt::LeftButton, {}, s.onPicture());
    QCOMPARE(clicks.count(), 2);
    QCOMPARE(doubles.count(), 1); // the picture raises no DblClick
}

// A button whose click puts another in its place, under the pointer (the next screen's). The
// presses that continue the click sequence begun on the first, as the platform counts it (each
// within the double-click interval and distance of the press before), click neither; a press that
// begins a new sequence clicks the second. Presses at set times (milliseconds), at set offsets from
// the first.
void TestHotLabel::furtherPressesOfAClickSequence_data()
{
    QTest::addColumn<QList<int>>("times");
    QTest::addColumn<QList<QPoint>>("offsets");
    QTest::addColumn<QStringList>("second"); // what the second button raises
    const QPoint here;
    const QStringList none;
    // The second button is not hot: no window came up under the pointer, which did not move.
    const QStringList click{"MouseDown 1 0 30 30", "MouseUp 1 0 30 30", "Click"};
    QTest::newRow("double click, 399 ms") << QList<int>{0, 399} << QList<QPoint>{here, here} << none;
    QTest::newRow("two clicks 400 ms apart") << QList<int>{0, 400} << QList<QPoint>{here, here} << click;
    QTest::newRow("triple click, 399 ms each") << QList<int>{0, 399, 798} << QList<QPoint>{here, here, here} << none;
    QTest::newRow("third press 400 ms after the second")
        << QList<int>{0, 150, 550} << QList<QPoint>{here, here, here} << click;
    // The move there makes the second button hot.
    QTest::newRow("third press 5 px from the second")
        << QList<int>{0, 150, 300} << QList<QPoint>{here, here, QPoint(5, 0)} << QStringList{"MouseIn"};
    QTest::newRow("third press 6 px from the second")
        << QList<int>{0, 150, 300} << QList<QPoint>{here, here, QPoint(0, 6)} << QStringList{"MouseIn", "Click"};
}

void TestHotLabel::furtherPressesOfAClickSequence()
{
    QFETCH(QList<int>, times);
    QFETCH(QList<QPoint>, offsets);
    QFETCH(QStringList, second);
    QCOMPARE(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 400);
    QCOMPARE(QGuiApplication::styleHints()->mouseDoubleClickDistance(), 5);
    Screen s;
    HotLabel *next = new HotLabel(&s.host);
    next->move(s.hl->pos());
    next->setFont(s.hl->font());
    next->setCaption(QStringLiteral("Quit"));
    next->setCaptionIndent(150);
    next->setPicture(solidPicture(48, 48));
    next->hide();
    QStringList *log = recordEvents(*next);
    connect(s.hl, &HotLabel::Click, next, [&s, next] {
        s.hl->hide();
        next->show();
    });
    QVERIFY(s.start());
    s.moveTo(s.onCaption());
    // The spot lies on both captions, 2 pixels into each.
    const QPoint spot = captionOf(*next)->pos() + next->pos() + QPoint(2, 2);
    QVERIFY(captionOf(*s.hl)->geometry().translated(s.hl->pos()).contains(spot));

    QWindow *window = s.host.windowHandle();
    const int start = QTest::lastMouseTimestamp + 10000; // long after the clicks before
    for (qsizetype i = 0; i < times.size(); ++i) {
        const QPoint at = spot + offsets[i];
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            qt_handleMouseEvent(window, at, window->mapToGlobal(at),
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type,
                                {}, start + times[i]);
            QCoreApplication::processEvents();
        }
    }
    QTest::lastMouseTimestamp = start + times.last();
    QCOMPARE(*s.log, (QStringList{"MouseIn", "Click"}));
    QCOMPARE(*log, second);
}

// A screen that unloads on Click deletes the button inside its own click.
void TestHotLabel::handlersMayDeleteTheControl()
{
    for (const char *where : {"caption", "picture"}) {
        Screen s;
        QVERIFY(s.start());
        QPointer<HotLabel> hl(s.hl);
        connect(s.hl, &HotLabel::Click, [hl] { delete hl.data(); });
        const QPoint p = qstrcmp(where, "picture") == 0 ? s.onPicture() : s.onCaption();
        s.moveTo(p);
        s.clickAt(p);
        QVERIFY2(hl.isNull(), where);
        s.moveTo(s.outside());
        QTest::qWait(1);
    }
}

void TestHotLabel::captionMouseDownAndUpInTwips()
{
    Screen s;
    QVERIFY(s.start());
    // After a click the caption is no longer hot: a second press without moving is the caption's
    // own, passed on with its button, shift state and position on the caption in twips.
    const QPoint onCap = captionOf(*s.hl)->pos() + s.hl->pos() + QPoint(3, 4);
    s.moveTo(onCap);
    s.clickAt(onCap);
    QTest::mousePress(&s.host, Qt::RightButton, Qt::ShiftModifier, onCap);
    QTest::mouseRelease(&s.host, Qt::RightButton, Qt::ShiftModifier, onCap);
    QTest::mousePress(&s.host, Qt::LeftButton, Qt::ControlModifier, onCap);
    QTest::mouseRelease(&s.host, Qt::LeftButton, Qt::ControlModifier, onCap);
    QCOMPARE(*s.log, (QStringList{"MouseIn", "Click", "MouseDown 2 1 45 60", "MouseUp 2 1 45 60",
                                  "MouseDown 1 2 45 60", "MouseUp 1 2 45 60", "Click"}));
}

void TestHotLabel::disabledTakesNoPointerAndLooksDisabled()
{
    Screen s;
    s.hl->setForeColor(0x000000FF); // red
    QVERIFY(s.start());
    const QImage enabled = s.hl->grab().toImage();

    s.hl->setEnabled(false);
    QVERIFY(!s.hl->Enabled());
    s.moveTo(s.onCaption());
    s.clickAt(s.onCaption());
    s.moveTo(s.onPicture());
    s.clickAt(s.onPicture());
    s.moveTo(s.outside());
    QCOMPARE(*s.log, QStringList());

    // The caption shows the toolkit's disabled text colour instead of red.
    const QImage disabled = s.hl->grab().toImage();
    const QColor greyText = captionOf(*s.hl)->palette().color(QPalette::Disabled, QPalette::WindowText);
    QVERIFY(countColour(enabled, QColor(255, 0, 0)) > 20);
    QCOMPARE(countColour(disabled, QColor(255, 0, 0)), 0);
    QVERIFY(countColour(disabled, greyText) > 20);
    // The picture stays as it is.
    QCOMPARE(disabled.pixelColor(24, 24), QColor(0, 160, 0));

    s.hl->setEnabled(true);
    s.moveTo(s.onCaption());
    s.clickAt(s.onCaption());
    QCOMPARE(*s.log, (QStringList{"MouseIn", "Click"}));
}

void TestHotLabel::hotAndNormalLooksInPixels()
{
    Screen s;
    s.hl->setHotForeColor(0x000000FF); // red while hot
    s.hl->setForeColor(0x00FF0000);    // blue otherwise
    QVERIFY(s.start());
    const QColor red(255, 0, 0), blue(0, 0, 255);
    const int capWidth = captionOf(*s.hl)->width();

    QImage normal = s.hl->grab().toImage();
    QVERIFY(countColour(normal, blue) > 20);
    QCOMPARE(countColour(normal, red), 0);
    QVERIFY(!hasLineOf(normal, blue, capWidth * 9 / 10));

    s.moveTo(s.onCaption());
    const QImage hot = s.hl->grab().toImage();
    QCOMPARE(countColour(hot, blue), 0);
    QVERIFY(hasLineOf(hot, red, capWidth * 9 / 10)); // underlined

    s.moveTo(s.outside());
    normal = s.hl->grab().toImage();
    QCOMPARE(countColour(normal, red), 0);
    QVERIFY(!hasLineOf(normal, blue, capWidth * 9 / 10));
}

void TestHotLabel::changesWhileHot()
{
    Screen s;
    QVERIFY(s.start());
    s.moveTo(s.onCaption());
    QVERIFY(captionUnderlined(*s.hl));

    // HotForeColor and HotUnderlined wait for the next hot spell.
    s.hl->setHotForeColor(0x000000FF);
    s.hl->setHotUnderlined(false);
    QCOMPARE(captionColour(*s.hl), QColor(128, 128, 128));
    QVERIFY(captionUnderlined(*s.hl));

    // A new caption is arranged: underline off, hot colour kept.
    s.hl->setCaption(QStringLiteral("Delete individuals"));
    QVERIFY(!captionUnderlined(*s.hl));
    QCOMPARE(captionColour(*s.hl), QColor(128, 128, 128));

    // ForeColor shows at once, hot or not.
    s.hl->setForeColor(0x00008000);
    QCOMPARE(captionColour(*s.hl), QColor(0, 128, 0));

    s.moveTo(s.outside());
    s.moveTo(s.onCaption());
    QCOMPARE(captionColour(*s.hl), QColor(255, 0, 0));
    QVERIFY(!captionUnderlined(*s.hl));
}

void TestHotLabel::handCursorWhileHot()
{
    Screen s;
    QVERIFY(s.start());
    QLabel *cap = captionOf(*s.hl);
    QVERIFY(!cap->testAttribute(Qt::WA_SetCursor));

    s.moveTo(s.onCaption());
    QCOMPARE(cap->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(cap->cursor().hotSpot(), QPoint(9, 3));

    QVERIFY(s.hl->setHotCursorType(ctColourCursor));
    QCOMPARE(cap->cursor().hotSpot(), QPoint(12, 3));

    s.moveTo(s.outside());
    QVERIFY(!cap->testAttribute(Qt::WA_SetCursor));
    s.moveTo(s.onPicture());
    QCOMPARE(pictureOf(*s.hl)->cursor().hotSpot(), QPoint(12, 3));
}

void TestHotLabel::handCursorImages()
{
    const QImage standard = kivo::handCursorImage(ctStandardCursor);
    const QImage colour = kivo::handCursorImage(ctColourCursor);
    QCOMPARE(standard.size(), QSize(32, 32));
    QCOMPARE(colour.size(), QSize(32, 32));
    QVERIFY(kivo::handCursorImage(2).isNull());

    // The standard hand: black outline, white fill, nothing else; transparent around it.
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colours.insert(standard.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{0x00000000u, 0xFF000000u, 0xFFFFFFFFu}));
    QCOMPARE(standard.pixel(0, 0), 0x00000000u);

    // Each hot spot sits at the fingertip: inside the hand, with only background above it.
    for (int type : {int(ctStandardCursor), int(ctColourCursor)}) {
        const QImage image = kivo::handCursorImage(type);
        const QPoint hot = kivo::handCursorHotSpot(type);
        QVERIFY(qAlpha(image.pixel(hot)) == 255);
        QVERIFY(qAlpha(image.pixel(hot.x(), 0)) == 0);
        int topmost = 32;
        for (int y = 0; y < 32 && topmost == 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    topmost = y;
                    break;
                }
        QVERIFY2(hot.y() - topmost <= 2, "the hot spot is at the top of the finger");
    }
    // The colour hand is outlined in navy.
    QVERIFY(countColour(colour, QColor(51, 51, 102)) > 20);
}

void TestHotLabel::hotCursorTypeRefusesUnknownValues()
{
    HotLabel hl;
    QSignalSpy announced(&hl, &HotLabel::propertyChanged);
    QVERIFY(hl.setHotCursorType(ctColourCursor));
    QVERIFY(!hl.setHotCursorType(7));
    QVERIFY(!hl.setHotCursorType(-1));
    QCOMPARE(hl.HotCursorType(), int(ctColourCursor));
    QCOMPARE(announced.count(), 1);

    kivo::PropertyBag bag;
    bag.write(QStringLiteral("HotCursorType"), 7, 0);
    hl.load(bag);
    QCOMPARE(hl.HotCursorType(), int(ctStandardCursor));
}

// CaptionIndent is a 16-bit integer: a value it cannot hold is refused, never wrapped round
// into a large negative indent that would throw the caption off to the left.
void TestHotLabel::captionIndentRefusesValuesBeyond16Bits()
{
    QWidget host;
    HotLabel hl(&host);
    hl.setCaption(QStringLiteral("Quit"));
    hl.setPicture(solidPicture(48, 48));
    QVERIFY(hl.setCaptionIndent(150));
    const QSize size = hl.size();
    const QPoint captionAt = captionOf(hl)->pos();
    QSignalSpy announced(&hl, &HotLabel::propertyChanged);

    QVERIFY(!hl.setCaptionIndent(40000));
    QVERIFY(!hl.setCaptionIndent(-32769));
    QCOMPARE(hl.CaptionIndent(), 150);
    QCOMPARE(hl.size(), size);
    QCOMPARE(captionOf(hl)->pos(), captionAt);
    QCOMPARE(announced.count(), 0);

    // The ends of the range are taken.
    QVERIFY(hl.setCaptionIndent(32767));
    QCOMPARE(hl.CaptionIndent(), 32767);
    QVERIFY(hl.setCaptionIndent(-32768));
    QCOMPARE(hl.CaptionIndent(), -32768);
}

void TestHotLabel::persistenceDefaults()
{
    QWidget host;
    HotLabel hl(&host);
    QCOMPARE(hl.Caption(), QStringLiteral("HotLabel"));

    kivo::PropertyBag bag;
    hl.setCaption(QStringLiteral("Label1"));
    hl.save(bag);
    // Every property at its saving default: nothing stored.
    QCOMPARE(bag.names(), QStringList());

    hl.setCaption(QStringLiteral("Print"));
    hl.setBackColor(0x8000000F);
    hl.save(bag);
    QCOMPARE(bag.names(), QStringList{"Caption"});

    HotLabel loaded(&host);
    loaded.load(kivo::PropertyBag());
    QCOMPARE(loaded.Caption(), QStringLiteral("HotLabel"));
    QCOMPARE(loaded.BackColor(), 0x8000000Fu);
    QCOMPARE(loaded.ForeColor(), 0u);
    QCOMPARE(loaded.HotForeColor(), 0u);
    QCOMPARE(loaded.HotUnderlined(), false);
    QCOMPARE(loaded.CaptionIndent(), 0);
    QVERIFY(loaded.Enabled());
    QVERIFY(loaded.Picture().isNull());
    QCOMPARE(loaded.font(), host.font());
}

void TestHotLabel::persistenceRoundTrip()
{
    QWidget host;
    HotLabel hl(&host);
    const QPixmap picture = solidPicture(24, 24, QColor(0, 128, 0));
    const QFont font(QStringLiteral("DejaVu Sans"), 9);
    hl.setCaption(QStringLiteral("Import from file"));
    hl.setPicture(picture);
    hl.setCaptionIndent(-30);
    hl.setEnabled(false);
    hl.setFont(font);
    hl.setBackColor(0x00E0E0E0);
    hl.setHotUnderlined(true);
    hl.setHotForeColor(0x00808080);
    hl.setForeColor(0x00000080);
    hl.setHotCursorType(ctColourCursor);

    kivo::PropertyBag bag;
    hl.save(bag);
    QCOMPARE(bag.names(), (QStringList{"Caption", "Picture", "CaptionIndent", "Enabled", "Font", "BackColor",
                                       "HotUnderlined", "HotForeColor", "ForeColor", "HotCursorType"}));

    HotLabel loaded(&host);
    loaded.load(bag);
    QCOMPARE(loaded.Caption(), QStringLiteral("Import from file"));
    QCOMPARE(loaded.Picture().toImage(), picture.toImage());
    QCOMPARE(loaded.CaptionIndent(), -30);
    QVERIFY(!loaded.Enabled());
    QCOMPARE(loaded.font(), font);
    QCOMPARE(loaded.BackColor(), 0x00E0E0E0u);
    QVERIFY(loaded.HotUnderlined());
    QCOMPARE(loaded.HotForeColor(), 0x00808080u);
    QCOMPARE(loaded.ForeColor(), 0x00000080u);
    QCOMPARE(captionColour(loaded), QColor(128, 0, 0));
    QCOMPARE(loaded.HotCursorType(), int(ctColourCursor));
    QCOMPARE(loaded.size(), hl.size());
}

void TestHotLabel::accessibleAsPushButton()
{
    QWidget host;
    HotLabel hl(&host);
    hl.setCaption(QStringLiteral("Save"));
    QSignalSpy clicks(&hl, &HotLabel::Click);

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&hl);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Save"));
    QCOMPARE(iface->childCount(), 0);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QCOMPARE(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    actions->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(clicks.count(), 1);

    hl.setCaption(QStringLiteral("Quit"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Quit"));

    hl.setEnabled(false);
    QVERIFY(iface->state().disabled);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(20);
    QCOMPARE(clicks.count(), 1);

    // In a titled frame each button keeps its own caption, not the frame's title; a name the host
    // gives wins.
    QGroupBox frame(QStringLiteral("Individual deletion"));
    HotLabel selectAll(&frame);
    selectAll.setCaption(QStringLiteral("Select all"));
    HotLabel picture(&frame);
    picture.setAccessibleName(QStringLiteral("OK"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&selectAll)->text(QAccessible::Name), QStringLiteral("Select all"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&picture)->text(QAccessible::Name), QStringLiteral("OK"));

    // A picture without caption or given name is named by its tooltip.
    HotLabel tipped(&host);
    QPixmap arrow(16, 16);
    arrow.fill(Qt::black);
    tipped.setPicture(arrow);
    tipped.setCaption(QString());
    tipped.setToolTip(QStringLiteral("Next word"));
    QCOMPARE(QAccessible::queryAccessibleInterface(&tipped)->text(QAccessible::Name), QStringLiteral("Next word"));
}

QTEST_MAIN(TestHotLabel)
#include "tst_hotlabel.moc"
