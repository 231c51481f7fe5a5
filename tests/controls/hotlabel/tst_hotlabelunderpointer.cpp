// The hot-label button on a real X server with a window manager: a window that opens with the
// button right under a pointer that does not move (a second dialog in the place of the first) has
// the button hot at once, and a click there without a move raises Click. The pointer and the
// button are the X server's own (XTEST), as a user's hand makes them.
#include "XTestInput.h"

#include "controls/hotlabel/HotLabel.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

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
        // The window fills the screen, so that the window manager puts the button where it is asked.
        QWidget window;
        HotLabel *hl = new HotLabel(&window);
        hl->move(200, 150);
        hl->setFont(QFont(QStringLiteral("DejaVu Sans"), 16));
        hl->setCaption(QStringLiteral("OK"));
        QPixmap picture(48, 48);
        picture.fill(Qt::darkGreen);
        hl->setPicture(picture);
        hl->setCaptionIndent(150);
        QStringList log;
        connect(hl, &HotLabel::MouseIn, this, [&log] { log << QStringLiteral("MouseIn"); });
        connect(hl, &HotLabel::Click, this, [&log] { log << QStringLiteral("Click"); });
        QWidget *target = hl->findChild<QWidget *>(part);
        QVERIFY(target);

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QPoint spot = screen.topLeft() + hl->pos() + target->geometry().center();
        xinput::movePointer(spot); // over the bare desktop: the window is not there yet
        QTRY_COMPARE(QCursor::pos(), spot);
        window.setGeometry(screen);
        window.showFullScreen();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(target->mapToGlobal(target->rect().center()), spot);

        // Hot without a move, as the pointer is over it.
        QTRY_COMPARE(log, QStringList{QStringLiteral("MouseIn")});
        xinput::clickHere();
        QTRY_COMPARE(log, (QStringList{QStringLiteral("MouseIn"), QStringLiteral("Click")}));
        QCOMPARE(QCursor::pos(), spot); // the pointer never moved
    }
};

QTEST_MAIN(HotLabelUnderPointerTest)
#include "tst_hotlabelunderpointer.moc"
