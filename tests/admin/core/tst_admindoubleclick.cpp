// The administration program on a desktop with a window manager and a panel, under each of two
// common window managers: a quick double or triple click on a button whose action puts another hot
// label right under the pointer (a page's "Menu" over the main menu's "Quit", the first password
// dialog's OK over the second's) acts once, on the button it began on; a single click after the
// double-click interval then acts on the new one. The pointer and the clicks are the X server's own
// (XTEST), as a user's hand makes them.
#include "AdminFixture.h"
#include "DesktopBoxes.h"
#include "QuickClicks.h"
#include "TestDesktop.h"

#include "platform/ProgramName.h"

#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>

namespace {

const QString confirmText =
    QStringLiteral("Change admin password: Do you wish to change your KIVO administrator's password ?");

// A part of a hot label (its caption or its picture) where it stands on the screen.
QRect partOnScreen(QWidget *parent, const char *button, const QString &part)
{
    auto *h = parent ? parent->findChild<HotLabel *>(QLatin1String(button)) : nullptr;
    QWidget *w = h ? h->findChild<QWidget *>(part) : nullptr;
    return w && w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}

// Where the pointer stands for the clicks: on the button's part and on the same part of the button
// that its action brings.
QPoint spotOn(const QRect &button, const QRect &next)
{
    const QRect both = button & next;
    return both.isEmpty() ? QPoint(-1, -1) : both.center();
}

// The pointer comes onto the spot from the corner of the screen, and the button there turns hot; the
// hand has taken longer than a double click would (a click before comes to an end).
void pointAt(QPoint spot, HotLabel *button)
{
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().bottomLeft();
    xinput::movePointer(corner);
    QTRY_VERIFY(!button->underMouse()); // as the program has it, not only the X server
    QSignalSpy hot(button, &HotLabel::MouseIn);
    xinput::movePointer(spot);
    QTRY_VERIFY(hot.count() > 0);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

QString gapsText(const QuickClicks &clicks)
{
    QStringList ms;
    for (qint64 g : clicks.gaps())
        ms << QString::number(g);
    return QStringLiteral("presses apart (ms, X server's clock): ") + ms.join(QStringLiteral(", "));
}

} // namespace

class AdminDoubleClickTest : public QObject
{
    Q_OBJECT

private:
    // The program on the desktop, on the pictures the build made: the backdrop shown as the program
    // shows it, then `form` over it with the keyboard.
    static void openScreen(AdminFixture &f, const QString &form)
    {
        adminState().programFolder = QStringLiteral(KIVO_PROGRAM_DIR);
        kivo::Prompt::setScripted(false);
        kivo::Navigator::instance().setShowFullScreen(true);
        f.startWindow->showMaximized();
        QVERIFY(xwindow::managed(f.startWindow.get()));
        Navigation::show(form);
        AdminFixture::settle();
        QCOMPARE(Navigation::currentName(), form);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + form + ", on top " + form,
                                  DesktopBoxes::kDesktopWait);
    }

    // Under each window manager, on the caption and on the picture: double clicks 80, 150 and 250 ms
    // apart, and a triple click.
    static void rows()
    {
        QTest::addColumn<QString>("wm");
        QTest::addColumn<QString>("part");
        QTest::addColumn<int>("presses");
        QTest::addColumn<int>("gap");
        for (const QString &wm : TestDesktop::windowManagers()) {
            for (const char *part : {"lblCaption", "imgPicture"}) {
                for (const auto &[presses, gap] : {std::pair{2, 80}, {2, 150}, {2, 250}, {3, 150}}) {
                    const QString row = QStringLiteral("%1: %2, %3 click %4 ms apart")
                                            .arg(wm, QLatin1String(part), QLatin1String(presses == 2 ? "double" : "triple"))
                                            .arg(gap);
                    QTest::newRow(qPrintable(row)) << wm << QString::fromLatin1(part) << presses << gap;
                }
            }
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        kivo::nameProgram(QStringLiteral("KivoAdmin"), QString::fromLatin1(kDisplayName));
        // The quick rows come well inside the platform's double-click interval.
        QVERIFY(QGuiApplication::styleHints()->mouseDoubleClickInterval() >= 400);
    }


    // A page's "Menu" over the main menu's "Quit": the clicks go back to the menu once, and the
    // program stays; one click later quits it.
    void menuOverQuit_data() { rows(); }
    void menuOverQuit()
    {
        QFETCH(QString, wm);
        QFETCH(QString, part);
        QFETCH(int, presses);
        QFETCH(int, gap);
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        openScreen(f, QStringLiteral("frmMenu"));
        if (QTest::currentTestFailed())
            return;
        const QRect quit = partOnScreen(Navigation::current(), "HotLabel13", part);
        openScreen(f, QStringLiteral("Form2")); // the settings page, as the menu opens it
        if (QTest::currentTestFailed())
            return;
        auto *menu = AdminFixture::screenChild<HotLabel>("HotLabel1");
        const QPoint spot = spotOn(partOnScreen(Navigation::current(), "HotLabel1", part), quit);
        QVERIFY2(spot.x() >= 0, "the page's Menu does not lie over the main menu's Quit");
        pointAt(spot, menu);
        if (QTest::currentTestFailed())
            return;

        QuickClicks clicks(presses, gap, [] {
            return Navigation::currentName() == QStringLiteral("frmMenu") ? Navigation::current() : nullptr;
        });
        clicks.start();
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.settled(), qPrintable(clicks.state()), 10000);
        QStringList reached{QStringLiteral("Form2")};
        while (reached.size() < presses)
            reached << QStringLiteral("frmMenu");
        QCOMPARE(clicks.reached(), reached);
        QVERIFY2(clicks.quick(), qPrintable(gapsText(clicks)));
        qInfo("%s", qPrintable(gapsText(clicks)));
        // Back at the menu once; the program goes on.
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QCOMPARE(f.launched.size(), 0);
        QCOMPARE(f.exits, QList<int>());

        // A single click where the pointer stands is the menu's Quit.
        xinput::clickHere();
        QTRY_COMPARE(f.exits, QList<int>{0});
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched.first().args, QStringList{QStringLiteral("482")});
    }

    // The first password dialog's OK over the second's: the clicks take the first entry only, and
    // the second dialog waits for its own; one click later it is taken, empty, and the entries differ.
    void passwordOkOverOk_data() { rows(); }
    void passwordOkOverOk()
    {
        QFETCH(QString, wm);
        QFETCH(QString, part);
        QFETCH(int, presses);
        QFETCH(int, gap);
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        openScreen(f, QStringLiteral("Form2"));
        if (QTest::currentTestFailed())
            return;

        std::unique_ptr<QuickClicks> clicks;
        QPointer<QWidget> first;
        QStringList events; // what the user meets after the quick clicks
        DesktopBoxes answers;
        answers.answer(QStringLiteral("Change admin password"), DesktopBoxes::click(QStringLiteral("Yes")));
        answers.answer(QStringLiteral("Password"), [&](QWidget *box) {
            first = box;
            QTest::keyClicks(box->findChild<QLineEdit *>(), QStringLiteral("first"));
            auto *ok = box->findChild<HotLabel *>(QStringLiteral("HotLabel1"));
            // The second dialog comes in the first's place.
            const QRect okPart = partOnScreen(box, "HotLabel1", part);
            QVERIFY(!okPart.isEmpty());
            pointAt(okPart.center(), ok);
            if (QTest::currentTestFailed())
                return;
            clicks = std::make_unique<QuickClicks>(presses, gap, [&first]() -> QWidget * {
                QWidget *box = QApplication::activeModalWidget();
                return box && box != first && box->windowTitle() == QStringLiteral("Password") ? box : nullptr;
            });
            clicks->whenSettled([&first, &events] {
                QWidget *box = QApplication::activeModalWidget();
                const bool second = box && box != first && box->windowTitle() == QStringLiteral("Password");
                if (!second) {
                    events << QStringLiteral("no second dialog after the quick clicks");
                    return;
                }
                const QString entry = box->findChild<QLineEdit *>()->text();
                events << QStringLiteral("second dialog, entry \"%1\"; a single click").arg(entry);
                xinput::clickHere();
            });
            clicks->start();
        });
        answers.answer(QStringLiteral("Error"), [&events](QWidget *box) {
            events << QStringLiteral("box: ") + qobject_cast<QMessageBox *>(box)->text();
            DesktopBoxes::click(QStringLiteral("OK"))(box);
        });
        AdminFixture::click("HotLabel2"); // "Change password"; returns when the last box has closed
        QVERIFY(clicks);
        QTRY_VERIFY2_WITH_TIMEOUT(clicks->settled(), qPrintable(clicks->state()), 10000);
        QCOMPARE(events, (QStringList{QStringLiteral("second dialog, entry \"\"; a single click"),
                                      QStringLiteral("box: Cannot change password.")}));
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), (QStringList{confirmText, "Password: ", "Error: Cannot change password."}));
        QCOMPARE(clicks->reached(), QStringList(presses + 1, QStringLiteral("Form3")));
        QVERIFY2(clicks->quick(), qPrintable(gapsText(*clicks)));
        qInfo("%s", qPrintable(gapsText(*clicks)));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form2"));
    }
};

QTEST_MAIN(AdminDoubleClickTest)
#include "tst_admindoubleclick.moc"
