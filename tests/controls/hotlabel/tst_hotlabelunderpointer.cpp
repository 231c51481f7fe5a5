// The hot-label button on a real X server with a window manager: a window that opens with the
// button right under a pointer that does not move (a second dialog in the place of the first) has
// the button hot at once, and a click there without a move raises Click; a double or triple click
// on the button clicks it once. The pointer and the button are the X server's own (XTEST), as a
// user's hand makes them.
#include "QuickClicks.h"
#include "XTestInput.h"

#include "controls/hotlabel/HotLabel.h"

#include <QApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

namespace {

// A screen-filling window with one button, picture and caption.
struct Screen
{
    QWidget window;
    HotLabel *hl = new HotLabel(&window);
    QStringList log;

    Screen()
    {
        hl->move(200, 150);
        hl->setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
        hl->setCaption(QStringLiteral("OK"));
        QPixmap picture(48, 48);
        picture.fill(Qt::darkGreen);
        hl->setPicture(picture);
        hl->setCaptionIndent(150);
        QObject::connect(hl, &HotLabel::MouseIn, &window, [this] { log << QStringLiteral("MouseIn"); });
        QObject::connect(hl, &HotLabel::Click, &window, [this] { log << QStringLiteral("Click"); });
        QObject::connect(hl, &HotLabel::DblClick, &window, [this] { log << QStringLiteral("DblClick"); });
    }

    // Where the middle of a part ("lblCaption", "imgPicture") will be on the screen.
    QPoint spot(const QString &part) const
    {
        QWidget *target = hl->findChild<QWidget *>(part);
        return QGuiApplication::primaryScreen()->geometry().topLeft() + hl->pos() + target->geometry().center();
    }

    bool show()
    {
        // The window fills the screen, so that the window manager puts the button where it is asked.
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
        return QTest::qWaitForWindowExposed(&window);
    }
};

} // namespace

class HotLabelUnderPointerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void clickWithoutMove_data()
    {
        QTest::addColumn<QString>("part");
        QTest::newRow("caption") << QStringLiteral("lblCaption");
        QTest::newRow("picture") << QStringLiteral("imgPicture");
    }
    void clickWithoutMove()
    {
        QFETCH(QString, part);
        Screen s;
        const QPoint spot = s.spot(part);
        xinput::movePointer(spot); // over the bare desktop: the window is not there yet
        QTRY_COMPARE(QCursor::pos(), spot);
        QVERIFY(s.show());
        QWidget *target = s.hl->findChild<QWidget *>(part);
        QTRY_COMPARE(target->mapToGlobal(target->rect().center()), spot);

        // Hot without a move, as the pointer is over it.
        QTRY_COMPARE(s.log, QStringList{QStringLiteral("MouseIn")});
        xinput::clickHere();
        QTRY_COMPARE(s.log, (QStringList{QStringLiteral("MouseIn"), QStringLiteral("Click")}));
        QCOMPARE(QCursor::pos(), spot); // the pointer never moved
    }

    // A double or triple click (presses 150 ms apart) on the button that stays: Click once, and on
    // the caption DblClick; a single click after the double-click interval clicks again.
    void quickClicksOnOneButton_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("later"); // what the single click adds
        const QStringList click{QStringLiteral("Click")};
        const QStringList caption{QStringLiteral("MouseIn"), QStringLiteral("Click"), QStringLiteral("DblClick")};
        // The picture raises no DblClick; after its click the press of a new click makes it hot again.
        const QStringList picture{QStringLiteral("MouseIn"), QStringLiteral("Click")};
        QTest::newRow("caption, double") << QStringLiteral("lblCaption") << 2 << caption << click;
        QTest::newRow("caption, triple") << QStringLiteral("lblCaption") << 3 << caption << click;
        QTest::newRow("picture, double") << QStringLiteral("imgPicture") << 2 << picture << picture;
        QTest::newRow("picture, triple") << QStringLiteral("imgPicture") << 3 << picture << picture;
    }
    void quickClicksOnOneButton()
    {
        QFETCH(QString, part);
        QFETCH(int, presses);
        QFETCH(QStringList, events);
        QFETCH(QStringList, later);
        Screen s;
        QVERIFY(s.show());
        // The pointer comes from the corner of the window (as the program sees it) onto the button.
        xinput::movePointer(QGuiApplication::primaryScreen()->geometry().bottomLeft());
        QTRY_VERIFY(!s.hl->findChild<QWidget *>(part)->underMouse());
        s.log.clear();
        xinput::movePointer(s.spot(part));
        QTRY_COMPARE(s.log, QStringList{QStringLiteral("MouseIn")});
        QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval()); // no click before counts

        QuickClicks clicks(presses, 150);
        clicks.start();
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.settled(), qPrintable(clicks.state()), 10000);
        QVERIFY(clicks.quick());
        QCOMPARE(s.log, events);

        xinput::clickHere();
        QTRY_COMPARE(s.log, events + later);
        QTest::qWait(200);
        QCOMPARE(s.log, events + later);
    }
};

QTEST_MAIN(HotLabelUnderPointerTest)
#include "tst_hotlabelunderpointer.moc"
