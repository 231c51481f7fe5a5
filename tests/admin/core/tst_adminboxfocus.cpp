// The administration program on a desktop with a window manager: when a box over a screen closes,
// the screen is on top again and has the keyboard, never the grey backdrop behind it.
#include "AdminFixture.h"
#include "DesktopBoxes.h"

class AdminBoxFocusTest : public QObject
{
    Q_OBJECT

private:
    // The settings page on show over the backdrop, as the program shows them, with the keyboard;
    // real boxes from here on.
    static void openSettingsPage(AdminFixture &f)
    {
        AdminFixture::makeDatabase(f.database, 1);
        QVERIFY(f.start());
        kivo::Prompt::setScripted(false);
        kivo::Navigator::instance().setShowFullScreen(true);
        f.startWindow->showMaximized();
        QVERIFY(xwindow::managed(f.startWindow.get()));
        Navigation::show(QStringLiteral("Form2"));
        AdminFixture::settle();
        QVERIFY(Navigation::currentName() == QStringLiteral("Form2"));
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), QStringLiteral("keyboard Form2, on top Form2"), 5000);
    }

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    // The settings page's "Change password", answered each way that ends with the page.
    void settingsPageComesBack_data()
    {
        // What the user meets in order: "title: text" (the password dialog by its title only).
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("No") << QStringList{
            "Change admin password: Do you wish to change your KIVO administrator's password ?"};
        QTest::newRow("password dialog's Quit") << QStringList{
            "Change admin password: Do you wish to change your KIVO administrator's password ?", "Password: "};
        QTest::newRow("two entries that differ") << QStringList{
            "Change admin password: Do you wish to change your KIVO administrator's password ?", "Password: ",
            "Password: ", "Error: Cannot change password."};
    }
    void settingsPageComesBack()
    {
        QFETCH(QStringList, boxes);
        AdminFixture f;
        openSettingsPage(f);
        if (QTest::currentTestFailed())
            return;
        QPointer<kivo::ScreenBase> page = Navigation::current();

        DesktopBoxes answers;
        const QString confirm = QStringLiteral("Change admin password");
        const QString password = QStringLiteral("Password");
        if (boxes.size() == 1) {
            answers.answer(confirm, DesktopBoxes::click(QStringLiteral("No")));
        } else if (boxes.size() == 2) {
            answers.answer(confirm, DesktopBoxes::click(QStringLiteral("Yes")));
            answers.answer(password, DesktopBoxes::clickNamed(QStringLiteral("HotLabel3"))); // Quit
        } else {
            answers.answer(confirm, DesktopBoxes::click(QStringLiteral("Yes")));
            answers.answer(password, DesktopBoxes::type(QStringLiteral("first"), QStringLiteral("HotLabel1")));
            answers.answer(password, DesktopBoxes::type(QStringLiteral("second"), QStringLiteral("HotLabel1")));
            answers.answer(QStringLiteral("Error"), DesktopBoxes::click(QStringLiteral("OK")));
        }
        AdminFixture::click("HotLabel2"); // Change password; returns when the last box has closed
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), boxes);
        QVERIFY(page && Navigation::current() == page);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), QStringLiteral("keyboard Form2, on top Form2"), 5000);
        QTRY_COMPARE(QApplication::activeWindow(), page.data());
    }

    // A box that opens before the desktop's word that the page is active has reached the program.
    void boxBeforeThePageIsActive()
    {
        AdminFixture f;
        openSettingsPage(f);
        if (QTest::currentTestFailed())
            return;
        QApplication::setActiveWindow(f.startWindow.get()); // what the program knew a moment before

        DesktopBoxes answers;
        answers.answer(QStringLiteral("Error"), DesktopBoxes::click(QStringLiteral("OK")));
        kivo::Prompt::message(QStringLiteral("Cannot change password."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Information, QStringLiteral("Error"));
        QVERIFY(answers.allAnswered());
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), QStringLiteral("keyboard Form2, on top Form2"), 5000);
    }
};

QTEST_MAIN(AdminBoxFocusTest)
#include "tst_adminboxfocus.moc"
