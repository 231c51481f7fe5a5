// The administration program on a desktop with a window manager and a panel, under each of two
// common window managers: a quick double or triple click on a button of the password change whose
// action puts another button right under the pointer (the first password dialog's OK over the
// second's, "Change password" over the Yes of its box) acts once, on the button it began on; a
// single click after the double-click interval then acts on the new one. The pointer and the clicks
// are the X server's own (XTEST), as a user's hand makes them.
#include "AdminDesktop.h"
#include "QuickClicks.h"
#include "TestDesktop.h"

#include "platform/ProgramName.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

const QString confirmText =
    QStringLiteral("Change admin password: Do you wish to change your KIVO administrator's password ?");

// A click that went astray can leave dialogs waiting for answers that no row gives: from 20 s on,
// the dialogs still open are closed, named, so the row fails instead of holding the test up.
class LeftOpen : public QObject
{
public:
    LeftOpen()
    {
        m_timer.setInterval(20000);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_timer.setInterval(1000); // and each that comes after them
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible()) {
                    titles << dialog->windowTitle();
                    dialog->done(QDialog::Rejected);
                }
            }
        });
        m_timer.start();
    }
    QStringList titles;

private:
    QTimer m_timer;
};

} // namespace

class AdminPasswordDoubleClickTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QuickClicks::checkDesktop();
        kivo::nameProgram(QStringLiteral("KivoAdmin"), QString::fromLatin1(kDisplayName));
    }

    // The first password dialog's OK over the second's: the clicks take the first entry only, and
    // the second dialog waits for its own; one click later it is taken, empty, and the entries differ.
    void passwordOkOverOk_data() { QuickClicks::addRows({QStringLiteral("lblCaption"), QStringLiteral("imgPicture")}); }
    void passwordOkOverOk()
    {
        const auto [wm, part, presses, gap] = QuickClicks::row();
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        openOnDesktop(f, QStringLiteral("Form2"), true);
        if (QTest::currentTestFailed())
            return;

        std::unique_ptr<QuickClicks> clicks;
        QPointer<QWidget> first;
        QStringList events; // what the user meets after the quick clicks
        LeftOpen leftOpen;
        DesktopBoxes answers;
        answers.answer(QStringLiteral("Change admin password"), DesktopBoxes::click(QStringLiteral("Yes")));
        answers.answer(QStringLiteral("Password"), [&](QWidget *box) {
            first = box;
            QTest::keyClicks(box->findChild<QLineEdit *>(), QStringLiteral("first"));
            auto *ok = box->findChild<HotLabel *>(QStringLiteral("HotLabel1"));
            // The second dialog comes in the first's place.
            const QRect okPart = QuickClicks::partOnScreen(box, "HotLabel1", part);
            QVERIFY(!okPart.isEmpty());
            QuickClicks::pointAt(okPart.center(), ok);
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
        QCOMPARE(leftOpen.titles, QStringList());
        QCOMPARE(events, (QStringList{QStringLiteral("second dialog, entry \"\"; a single click"),
                                      QStringLiteral("box: Cannot change password.")}));
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), (QStringList{confirmText, "Password: ", "Error: Cannot change password."}));
        QCOMPARE(clicks->reached(), QStringList(presses + 1, QStringLiteral("Form3")));
        QVERIFY2(clicks->quick(), qPrintable(clicks->gapsText()));
        qInfo("%s", qPrintable(clicks->gapsText()));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form2"));
    }

    // The right end of "Change password" lies under the Yes of the box it opens: the clicks open
    // the box once and leave its question open; one click later answers Yes.
    void changePasswordOverYes_data() { QuickClicks::addRows({QStringLiteral("lblCaption")}); }
    void changePasswordOverYes()
    {
        const auto [wm, part, presses, gap] = QuickClicks::row();
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        openOnDesktop(f, QStringLiteral("Form2"), true);
        if (QTest::currentTestFailed())
            return;
        // Where the box puts its Yes: asked once and told No.
        QRect yes;
        {
            DesktopBoxes probe;
            probe.answer(QStringLiteral("Change admin password"), [&yes](QWidget *box) {
                for (QAbstractButton *b : box->findChildren<QAbstractButton *>()) {
                    if (b->text().remove(QLatin1Char('&')) == QStringLiteral("Yes"))
                        yes = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                }
                DesktopBoxes::click(QStringLiteral("No"))(box);
            });
            AdminFixture::click("HotLabel2");
            QVERIFY(probe.allAnswered());
        }
        const QRect both = QuickClicks::partOnScreen(Navigation::current(), "HotLabel2", part) & yes;
        QVERIFY2(!both.isEmpty(), "Change password does not lie under the box's Yes");
        QuickClicks::pointAt(both.center(), AdminFixture::screenChild<HotLabel>("HotLabel2"));
        if (QTest::currentTestFailed())
            return;

        QStringList events; // what the user meets
        LeftOpen leftOpen;
        DesktopBoxes answers;
        answers.answer(QStringLiteral("Password"), [&events](QWidget *box) {
            events << QStringLiteral("the password dialog");
            DesktopBoxes::clickNamed(QStringLiteral("HotLabel3"))(box); // Quit
        });
        const auto question = []() -> QWidget * {
            QWidget *box = QApplication::activeModalWidget();
            return box && box->windowTitle() == QStringLiteral("Change admin password") ? box : nullptr;
        };
        QuickClicks clicks(presses, gap, question);
        clicks.whenSettled([&events, question] {
            if (!question()) {
                events << QStringLiteral("no question after the quick clicks");
                return;
            }
            events << QStringLiteral("the question; a single click");
            xinput::clickHere();
        });
        clicks.start();
        QTRY_VERIFY2_WITH_TIMEOUT(clicks.settled() && answers.allAnswered(), qPrintable(clicks.state()), 25000);
        QCOMPARE(leftOpen.titles, QStringList());
        QCOMPARE(events, (QStringList{QStringLiteral("the question; a single click"),
                                      QStringLiteral("the password dialog")}));
        QStringList reached{QStringLiteral("Form2")};
        while (reached.size() < presses + 1)
            reached << QString(); // the box, which has no name
        QCOMPARE(clicks.reached(), reached);
        QVERIFY2(clicks.quick(), qPrintable(clicks.gapsText()));
        qInfo("%s", qPrintable(clicks.gapsText()));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form2"));
    }
};

QTEST_MAIN(AdminPasswordDoubleClickTest)
#include "tst_adminpassworddoubleclick.moc"
