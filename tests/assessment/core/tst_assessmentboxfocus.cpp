// The assessment program on a desktop with a window manager and a panel, under each of two common
// window managers: when a box over a screen closes, the screen is on top again and has the
// keyboard (a key typed next reaches it), never the grey backdrop behind it.
#include "DesktopBoxes.h"
#include "LoginFixture.h"
#include "TestDesktop.h"

#include "assessment/core/LoginScreen.h"
#include "assessment/core/SelfRegistrationScreen.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/nonverbal/NonVerbalTestScreen.h"
#include "platform/ProgramName.h"

#include <QComboBox>
#include <QLineEdit>

#include <functional>

#include <X11/keysym.h>

namespace {

// One way from a screen through its boxes back to the screen.
struct BoxPath
{
    std::function<void()> open;                  // from the module menu to the screen, ready
    std::function<void(DesktopBoxes &)> answers; // the user's answers, box by box
    const char *button;                          // the hot label the user clicks
    QStringList boxes;                           // what the user meets, "title: text"
};

void openLogin()
{
    AssessmentFixture::click("HotLabel2"); // already registered
    auto *login = qobject_cast<LoginScreen *>(Navigation::current());
    QVERIFY(login);
    login->Timer1_Timer(); // its opening, without the wait
}

void choose(const QString &text)
{
    auto *names = AssessmentFixture::screenChild<QComboBox>("Combo1");
    const int i = names->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    names->setCurrentIndex(i);
    emit names->activated(i);
}

// The tests menu, opened.
void openTestsMenu()
{
    assessmentState().CurrentStudent.StudentCode = QStringLiteral("ADAZOE123ABC");
    if (Navigation::currentName() != QStringLiteral("Form42"))
        Navigation::show(QStringLiteral("Form42"));
    AssessmentFixture::settle();
    auto *menu = qobject_cast<TestsMenuScreen *>(Navigation::current());
    QVERIFY(menu);
    menu->Timer1_Timer(); // its opening, without the wait
    QVERIFY(menu->frame()->isVisible());
}

const QString exitText = QStringLiteral(
    "Exit assessment menu: All the tests have not been completed - are you sure that you want to exit ?");

QMap<QString, BoxPath> boxPaths()
{
    const auto exitCancel = [](DesktopBoxes &a) { a.answer("Exit assessment menu", DesktopBoxes::click("Cancel")); };
    return {
        {QStringLiteral("login, wrong date of birth"),
         {[] {
              openLogin();
              choose("adams Zoe (Universal)");
              AssessmentFixture::screenChild<QComboBox>("Combo2")->setCurrentIndex(5); // the 6th, not the 5th
          },
          [](DesktopBoxes &a) { a.answer("KIVO Vavu", DesktopBoxes::click("OK")); }, "HotLabel2",
          {"KIVO Vavu: Date of birth is not correct!"}}},
        {QStringLiteral("login, wrong password"),
         {[] {
              openLogin();
              choose("Carter Jo (Evening)");
              AssessmentFixture::screenChild<QLineEdit>("Text2")->setText("secret1");
          },
          [](DesktopBoxes &a) { a.answer("Warning", DesktopBoxes::click("OK")); }, "HotLabel2",
          {"Warning: Wrong password. Please try again"}}},
        {QStringLiteral("registration, Save: No"),
         {[] {
              AssessmentFixture::click("HotLabel1"); // register first
              auto *screen = qobject_cast<SelfRegistrationScreen *>(Navigation::current());
              QVERIFY(screen);
              screen->Timer1_Timer(); // its opening, without the wait
              AssessmentFixture::screenChild<QLineEdit>("Text3")->setText("Carter");
              AssessmentFixture::screenChild<QLineEdit>("Text4")->setText("Jo");
          },
          [](DesktopBoxes &a) { a.answer("Saving", DesktopBoxes::click("No")); }, "HotLabel2",
          {"Saving: Do you wish to save these details ?"}}},
        {QStringLiteral("tests menu, Menu: Cancel"), {openTestsMenu, exitCancel, "HotLabel7", {exitText}}},
        {QStringLiteral("tests menu after F4 from a test, Menu: Cancel"),
         {[] {
              assessmentState().CurrentStudent.StudentCode = QStringLiteral("ADAZOE123ABC");
              Navigation::show(QStringLiteral("Form20")); // the non-verbal test's title card
              AssessmentFixture::settle();
              AssessmentFixture::click("HotLabel2");
              auto *test = qobject_cast<NonVerbalTestScreen *>(Navigation::current());
              QVERIFY(test);
              test->Timer1_Timer();
              const QString name = test->objectName();
              QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + name + ", on top " + name,
                                        DesktopBoxes::kDesktopWait);
              xinput::typeKey(XK_F4); // leaves the test
              QTRY_COMPARE_WITH_TIMEOUT(Navigation::currentName(), QStringLiteral("Form42"),
                                        DesktopBoxes::kDesktopWait);
              openTestsMenu();
          },
          exitCancel, "HotLabel7", {exitText}}},
    };
}

} // namespace

class AssessmentBoxFocusTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        kivo::nameProgram(QStringLiteral("KivoTest"), QString::fromLatin1(kAssessmentDisplayName));
    }

    void screenComesBack_data()
    {
        QTest::addColumn<QString>("wm");
        QTest::addColumn<QString>("path");
        for (const QString &wm : TestDesktop::windowManagers()) {
            for (const QString &path : boxPaths().keys())
                QTest::newRow(qPrintable(wm + ": " + path)) << wm << path;
        }
    }
    void screenComesBack()
    {
        QFETCH(QString, wm);
        QFETCH(QString, path);
        QCOMPARE(TestDesktop::use(wm), QString());
        const BoxPath p = boxPaths().value(path);
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database);
        addPerson(f.database, person("ADAZOE123ABC", "adams", "Zoe", "05/03/1985"));
        addPerson(f.database, passwordPerson("CARJO0222GHI", "Carter", "Jo", "Evening", kivo::hashPassword("Secret1")));
        QVERIFY(f.start());
        kivo::Prompt::setScripted(false);
        kivo::Navigator::instance().setShowFullScreen(true);
        f.startWindow->showMaximized(); // the backdrop, as the program shows it
        QVERIFY(xwindow::managed(f.startWindow.get()));
        p.open();
        if (QTest::currentTestFailed())
            return;
        QPointer<kivo::ScreenBase> screen = Navigation::current();
        QVERIFY(screen);
        const QString name = screen->objectName();
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + name + ", on top " + name,
                                  DesktopBoxes::kDesktopWait);

        DesktopBoxes answers;
        p.answers(answers);
        AssessmentFixture::click(p.button); // returns when the last box has closed
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), p.boxes);
        QVERIFY(screen && Navigation::current() == screen);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + name + ", on top " + name,
                                  DesktopBoxes::kDesktopWait);
        QTRY_COMPARE(QApplication::activeWindow(), screen.data());
        QCOMPARE(DesktopBoxes::typedKeyReaches(), name);
    }
};

QTEST_MAIN(AssessmentBoxFocusTest)
#include "tst_assessmentboxfocus.moc"
