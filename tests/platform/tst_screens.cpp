/*
 * Checks how screens are laid out, how their hint line follows the mouse, and how a navigator
 * swaps one screen for the next. The first three tests build what they need themselves; the last
 * three work on the one shared Navigator and on counters at file scope. Qt Test runs slots in the
 * order they are declared, and the last three need that: each later one starts from the screen and
 * settings the one before left in the navigator.
 */
#include "platform/CenterObject.h"
#include "platform/Navigator.h"
#include "platform/OleColor.h"
#include "platform/ScreenBase.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

using namespace kivo;

namespace {
// Raised in the TripScreen constructor and lowered in its destructor, so it also counts screens
// that are hidden but not yet deleted.
int liveScreens = 0;
// The event loop depth at each click, one entry per click.
QList<int> loopLevels;

// A screen with one button that ends it and names the other screen.
class TripScreen : public ScreenBase
{
public:
    explicit TripScreen(const QString &name)
    {
        ++liveScreens;
        setObjectName(name);
        makeFrame(0x00FFFFFF, 15360, 11520);
        auto *b = new QPushButton("Go", frame());
        b->setObjectName("HotLabel1");
        b->setGeometry(10, 10, 100, 30);
        // The other name is copied into the factory, so making the next screen needs nothing from
        // this one. Were the second finish to make a screen too, liveScreens would not settle at 1
        // in the round trips.
        connect(b, &QPushButton::clicked, this, [this] {
            loopLevels.append(QThread::currentThread()->loopLevel());
            const QString other = objectName() == "Form42" ? "Form20" : "Form42";
            finish([other] { return new TripScreen(other); });
            finish([other] { return new TripScreen(other); }); // a second finish is ignored
        });
    }
    ~TripScreen() override { --liveScreens; }
};

// Counts shown screens, where liveScreens counts existing ones; the two together tell a screen
// left open from one hidden but never deleted.
int visibleScreens()
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        n += (qobject_cast<ScreenBase *>(w) && w->isVisible()) ? 1 : 0;
    return n;
}
} // namespace

class TstScreens : public QObject
{
    Q_OBJECT

private slots:
    void centering_data();
    void centering();
    void screenLooksAsSpecified();
    void hintFollowsTheMouse();
    void navigatorRoundTripsLeaveOneScreen();
    void screenEndedDuringItsOwnWaitIsDeletedAfterIt();
    void lastScreenEndsTheProgram();
};

// Half the difference on each axis: (1280 - 1024) / 2 = 128, (800 - 1024) / 2 = -112, and (1025 -
// 1024) / 2 gives 0.
void TstScreens::centering_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("1024 x 768 screen") << QSize(1024, 768) << QPoint(0, 0);
    QTest::newRow("1280 x 1024 screen") << QSize(1280, 1024) << QPoint(128, 128);
    QTest::newRow("800 x 600: larger frame goes negative") << QSize(800, 600) << QPoint(-112, -84);
    QTest::newRow("odd difference rounds down") << QSize(1025, 769) << QPoint(0, 0);
}

void TstScreens::centering()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, topLeft);
    QCOMPARE(centeredTopLeft(screen, QSize(1024, 768)), topLeft); // a 15360 x 11520-twip frame
}

void TstScreens::screenLooksAsSpecified()
{
    ScreenBase s;
    // Sizes are in twips, 15 to a pixel here, so the frame is 1024 x 768 and the hint line below
    // lands at 8, 702 with size 881 x 38. The colour holds red in its lowest byte: 0x00FFBA6A is
    // red 6A, green BA, blue FF.
    QFrame *f = s.makeFrame(0x00FFBA6A, 15360, 11520);
    QLabel *hint = s.makeHintLine(120, 10530, 13215, 570);
    QCOMPARE(f->objectName(), QStringLiteral("Frame1"));
    QCOMPARE(hint->objectName(), QStringLiteral("Label3"));
    QVERIFY(s.windowFlags() & Qt::FramelessWindowHint);
    s.showScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QVERIFY(s.isFullScreen());

    const QSize screen = s.screen()->geometry().size();
    QCOMPARE(s.size(), screen);
    QCOMPARE(f->geometry(), QRect(centeredTopLeft(screen, QSize(1024, 768)), QSize(1024, 768)));
    QCOMPARE(hint->geometry(), QRect(8, 702, 881, 38));
    QCOMPARE(hint->parentWidget(), f);

    // What the screen shows: grey background outside, the frame's colour, the hint line's yellow and border.
    const QImage img = s.grab().toImage();
    const QPoint origin = f->pos();
    auto pixel = [&](int x, int y) { return QColor(img.pixel(x, y)); };
    // On a screen no wider than the frame there is no background to its left to sample.
    if (origin.x() > 0)
        QCOMPARE(pixel(origin.x() - 1, origin.y() + 5), QColor(224, 224, 224));
    QCOMPARE(pixel(origin.x() + 500, origin.y() + 300), QColor(0x6A, 0xBA, 0xFF));
    QCOMPARE(pixel(origin.x() + 8 + 440, origin.y() + 702 + 2), QColor(255, 255, 192));
    QCOMPARE(QColor(pixel(origin.x() + 8, origin.y() + 702 + 19)).lightness() < 100, true); // the border
}

void TstScreens::hintFollowsTheMouse()
{
    ScreenBase s;
    // This size puts the frame at 128, 128, which leaves a grey margin for the last mouse move.
    s.resize(1280, 1024);
    QFrame *f = s.makeFrame(0x00FFFFFF, 15360, 11520);
    s.makeHintLine(120, 10530, 13215, 570);
    auto *reports = new QPushButton("Reports", f);
    reports->setGeometry(100, 100, 120, 40);
    auto *security = new QPushButton("Security", f);
    security->setGeometry(300, 100, 120, 40);
    auto *disabled = new QPushButton("Import", f);
    disabled->setGeometry(500, 100, 120, 40);
    disabled->setEnabled(false);
    s.setHint(reports, "View the automatically generated reports for each student; these may be printed out.");
    s.setHint(disabled, "Import hint");
    int count = 3;
    s.setHintLineText([&] { return "Number of students registered: " + QString::number(count); });
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(f->pos(), QPoint(128, 128));
    auto over = [&](QWidget *w) { return w->mapTo(&s, w->rect().center()); };

    QTest::mouseMove(&s, over(reports));
    QTRY_COMPARE(s.hint(), QStringLiteral("View the automatically generated reports for each student; these may be printed out."));
    QTest::mouseMove(&s, over(security)); // no hint of its own: the line keeps what it shows
    QTest::mouseMove(&s, QPoint(128 + 700, 128 + 400)); // the white frame
    QTest::mouseMove(&s, over(disabled)); // disabled: no hint
    QCOMPARE(s.hint(), QStringLiteral("View the automatically generated reports for each student; these may be printed out."));

    QTest::mouseMove(&s, over(s.hintLine()));
    QTRY_COMPARE(s.hint(), QStringLiteral("Number of students registered: 3"));
    count = 4;
    // Five pixels aside makes this a real move within the same label; the new count shows that the
    // text is asked for again, not kept from the first time.
    QTest::mouseMove(&s, over(s.hintLine()) + QPoint(5, 0));
    QTRY_COMPARE(s.hint(), QStringLiteral("Number of students registered: 4"));

    QTest::mouseMove(&s, QPoint(20, 20)); // grey background outside the frame
    QTRY_COMPARE(s.hint(), QString());
}

void TstScreens::navigatorRoundTripsLeaveOneScreen()
{
    Navigator &nav = Navigator::instance();
    nav.setShowFullScreen(false);
    nav.setQuitOnLastScreen(false);
    loopLevels.clear();
    // The clicks are sent straight from the test, so each handler should run at this depth. If a
    // screen ran its own loop to show the next, the level would climb with every trip.
    const int baseLevel = QThread::currentThread()->loopLevel();
    nav.start(new TripScreen("Form42"));

    for (int i = 0; i < 200; ++i) { // 100 round trips
        ScreenBase *before = nav.current();
        QVERIFY(before);
        QTest::mouseClick(before->findChild<QPushButton *>("HotLabel1"), Qt::LeftButton);
        // The old screen may be deleted by now, so only its address is compared.
        QTRY_VERIFY(nav.current() != before);
        QTRY_COMPARE(liveScreens, 1);
        QCOMPARE(visibleScreens(), 1);
    }
    QCOMPARE(nav.current()->objectName(), QStringLiteral("Form42"));
    QCOMPARE(loopLevels.size(), 200);
    for (int level : loopLevels)
        QCOMPARE(level, baseLevel); // no loop nested inside another screen's
}

void TstScreens::screenEndedDuringItsOwnWaitIsDeletedAfterIt()
{
    Navigator &nav = Navigator::instance();
    auto *waiting = new TripScreen("Form20");
    nav.start(waiting);
    // Waits until the screen left by the round trips is gone, so that the counts below concern
    // only this test's two screens.
    QTRY_COMPARE(liveScreens, 1);

    // A timer of the screen ends it while the screen's own code waits (a pause between spoken steps).
    QTimer::singleShot(50, waiting, [waiting] { waiting->finish([] { return new TripScreen("Form42"); }); });
    waiting->setProperty("afterWait", false);
    Wait::milliseconds(300);
    QVERIFY(!waiting->isVisible());
    QCOMPARE(nav.current()->objectName(), QStringLiteral("Form42"));
    waiting->setProperty("afterWait", true); // the waiting code goes on in a live object
    // The ended screen, hidden, and its successor both exist here; the old one goes only once the
    // test returns to event processing.
    QCOMPARE(liveScreens, 2);
    QTRY_COMPARE(liveScreens, 1);
}

void TstScreens::lastScreenEndsTheProgram()
{
    Navigator &nav = Navigator::instance();
    // The test must outlive the last screen to check the signal and the counts.
    nav.setQuitOnLastScreen(false);
    QSignalSpy last(&nav, &Navigator::lastScreenClosed);
    ScreenBase *s = nav.current();
    QVERIFY(s);
    // With no factory there is no next screen, so the navigator ends up with no current one.
    s->finish(nullptr);
    QTRY_COMPARE(last.count(), 1);
    QCOMPARE(nav.current(), nullptr);
    QTRY_COMPARE(liveScreens, 0);
}

QTEST_MAIN(TstScreens)
#include "tst_screens.moc"
