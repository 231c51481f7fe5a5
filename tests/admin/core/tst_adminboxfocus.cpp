// The administration program on a desktop with a window manager and a panel, under each of two
// common window managers: when a box over a screen closes, the screen is on top again and has the
// keyboard (a key typed next reaches it), never the grey backdrop behind it.
#include "AdminDesktop.h"
#include "TestDesktop.h"

#include "admin/core/MainMenu.h"
#include "admin/core/registration/RegistrationScreen.h"
#include "platform/ProgramName.h"

#include <QFileInfo>
#include <QLineEdit>

#include <functional>

namespace {

// One way from a screen through its boxes back to the screen.
struct BoxPath
{
    QString form;                                  // the screen
    std::function<void(AdminFixture &)> prepare;   // what the screen holds before the user acts
    std::function<void(DesktopBoxes &)> answers;   // the user's answers, box by box
    const char *button;                            // the hot label the user clicks
    QStringList boxes;                             // what the user meets, "title: text"
};

const QString confirmText =
    QStringLiteral("Change admin password: Do you wish to change your KIVO administrator's password ?");

QMap<QString, BoxPath> boxPaths()
{
    const QString confirm = QStringLiteral("Change admin password");
    const QString password = QStringLiteral("Password");
    const auto registration = [](const QString &surname, const QString &forename) {
        return [surname, forename](AdminFixture &) {
            auto *screen = qobject_cast<RegistrationScreen *>(Navigation::current());
            QVERIFY(screen);
            screen->Timer1_Timer(); // its opening, without the wait
            AdminFixture::screenChild<QLineEdit>("Text3")->setText(surname);
            AdminFixture::screenChild<QLineEdit>("Text4")->setText(forename);
        };
    };
    return {
        {QStringLiteral("settings, change password: No"),
         {QStringLiteral("Form2"), {}, [=](DesktopBoxes &a) { a.answer(confirm, DesktopBoxes::click("No")); },
          "HotLabel2", {confirmText}}},
        {QStringLiteral("settings, change password: Yes, password dialog's Quit"),
         {QStringLiteral("Form2"), {},
          [=](DesktopBoxes &a) {
              a.answer(confirm, DesktopBoxes::click("Yes"));
              a.answer(password, DesktopBoxes::clickNamed("HotLabel3")); // Quit
          },
          "HotLabel2", {confirmText, "Password: "}}},
        {QStringLiteral("settings, change password: two entries that differ"),
         {QStringLiteral("Form2"), {},
          [=](DesktopBoxes &a) {
              a.answer(confirm, DesktopBoxes::click("Yes"));
              a.answer(password, DesktopBoxes::type("first", "HotLabel1"));
              a.answer(password, DesktopBoxes::type("second", "HotLabel1"));
              a.answer("Error", DesktopBoxes::click("OK"));
          },
          "HotLabel2", {confirmText, "Password: ", "Password: ", "Error: Cannot change password."}}},
        {QStringLiteral("main menu, manual without a viewer"),
         {QStringLiteral("frmMenu"),
          [](AdminFixture &f) {
              const QString manual = f.program + "/Manuals/KIVO Vavu Administrators Manual 2nd Ed v04.htm";
              QDir().mkpath(QFileInfo(manual).absolutePath());
              QFile file(manual);
              QVERIFY(file.open(QIODevice::WriteOnly));
              kivo::DocumentOpener::setHandler([](const QUrl &) { return false; }); // no program for it
          },
          [](DesktopBoxes &a) { a.answer("Can't open the Manual", DesktopBoxes::click("OK")); }, "HotLabel11",
          {"Can't open the Manual: To view the PDF manuals you need to download and install the Adobe \u00AE "
           "Acrobat Reader \u00AE from the Adobe website at https://www.adobe.com/acrobat/pdf-reader.html"}}},
        {QStringLiteral("registration, Save with empty names"),
         {QStringLiteral("Form10"), registration({}, {}),
          [](DesktopBoxes &a) { a.answer("Personal details incomplete", DesktopBoxes::click("OK")); }, "HotLabel2",
          {"Personal details incomplete: All fields should be completed."}}},
        {QStringLiteral("registration, Save: No"),
         {QStringLiteral("Form10"), registration("Carter", "Jo"),
          [](DesktopBoxes &a) { a.answer("Saving", DesktopBoxes::click("No")); }, "HotLabel2",
          {"Saving: Do you wish to save these details ?"}}},
    };
}

} // namespace

class AdminBoxFocusTest : public QObject
{
    Q_OBJECT

private:
    // The program on the desktop with `form` on top and the keyboard.
    static void openScreen(AdminFixture &f, const QString &form)
    {
        openOnDesktop(f, form);
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + form + ", on top " + form,
                                  DesktopBoxes::kDesktopWait);
    }

    // The screen is on top, has the keyboard as the desktop and the program see it, and a key
    // typed now reaches it.
    static void screenHasTheKeyboard(QWidget *screen)
    {
        const QString name = screen->objectName();
        QTRY_COMPARE_WITH_TIMEOUT(DesktopBoxes::desktop(), "keyboard " + name + ", on top " + name,
                                  DesktopBoxes::kDesktopWait);
        QTRY_COMPARE(QApplication::activeWindow(), screen);
        QCOMPARE(DesktopBoxes::typedKeyReaches(), name);
    }

    static void underEachWindowManager(const QStringList &cases)
    {
        QTest::addColumn<QString>("wm");
        QTest::addColumn<QString>("path");
        for (const QString &wm : TestDesktop::windowManagers()) {
            for (const QString &c : cases)
                QTest::newRow(qPrintable(wm + ": " + c)) << wm << c;
        }
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        kivo::nameProgram(QStringLiteral("KivoAdmin"), QString::fromLatin1(kDisplayName));
    }

    void screenComesBack_data() { underEachWindowManager(boxPaths().keys()); }
    void screenComesBack()
    {
        QFETCH(QString, wm);
        QFETCH(QString, path);
        QCOMPARE(TestDesktop::use(wm), QString());
        const BoxPath p = boxPaths().value(path);
        AdminFixture f;
        openScreen(f, p.form);
        if (QTest::currentTestFailed())
            return;
        QPointer<kivo::ScreenBase> screen = Navigation::current();
        if (p.prepare)
            p.prepare(f);
        if (QTest::currentTestFailed())
            return;

        DesktopBoxes answers;
        p.answers(answers);
        AdminFixture::click(p.button); // returns when the last box has closed
        QVERIFY(answers.allAnswered());
        QCOMPARE(answers.seen(), p.boxes);
        QVERIFY(screen && Navigation::current() == screen);
        screenHasTheKeyboard(screen);
    }

    // A box that opens before the desktop's word that the page is active has reached the program.
    void boxBeforeThePageIsActive_data() { underEachWindowManager({QStringLiteral("settings")}); }
    void boxBeforeThePageIsActive()
    {
        QFETCH(QString, wm);
        QCOMPARE(TestDesktop::use(wm), QString());
        AdminFixture f;
        openScreen(f, QStringLiteral("Form2"));
        if (QTest::currentTestFailed())
            return;
        QApplication::setActiveWindow(f.startWindow.get()); // what the program knew a moment before

        DesktopBoxes answers;
        answers.answer(QStringLiteral("Error"), DesktopBoxes::click(QStringLiteral("OK")));
        kivo::Prompt::message(QStringLiteral("Cannot change password."), kivo::PromptButtons::Ok,
                              kivo::PromptIcon::Information, QStringLiteral("Error"));
        QVERIFY(answers.allAnswered());
        screenHasTheKeyboard(Navigation::current());
    }
};

QTEST_MAIN(AdminBoxFocusTest)
#include "tst_adminboxfocus.moc"
