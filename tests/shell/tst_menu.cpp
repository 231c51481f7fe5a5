// The start-up menu: reveal, hints, the write test before a module starts, the start of a module
// with the launch argument and a one-time token, the manuals and their error codes, Exit; and the
// shell's layout helpers.
#include "ShellFixture.h"

#include "common/launch/LaunchToken.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "library/SystemAPI.h"
#include "platform/DocumentOpener.h"
#include "shell/ShellLayout.h"
#include "shell/ShellButtons.h"
#include "shell/StartPasswordScreen.h"
#include "shell/StartupMenu.h"
#include "shell/StartupRoad.h"

#include <QAccessible>
#include <QFileInfo>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {
// The info box breaks its lines with CR LF, so expected texts are joined with the same pair; a
// bare line feed would fail the comparison.
const QString crlf = QStringLiteral("\r\n");

// Gives a test a program folder with two startable modules and a loaded menu. Members are
// destroyed in reverse order and before the base, so the spy goes first, then the menu, and the
// folders and recorders of ShellFixture last.
struct MenuFixture : ShellFixture
{
    std::unique_ptr<StartupMenu> menu;
    std::unique_ptr<QSignalSpy> closed;

    // shareLine is a whole ini line with its line feed. The default leaves the share empty;
    // probeGoesToTheNamedShare passes the path of a temporary folder instead.
    explicit MenuFixture(const QByteArray &shareLine = "database_sharepath=\n")
    {
        // Order matters from here on: the ini and the modules are on disk before the settings are
        // set up, and the settings before the menu is built.
        writeIni(standardIni(shareLine));
        writeFile(program + "/KivoAdmin", "#!/bin/sh\n");
        writeFile(program + "/KivoTest", "#!/bin/sh\n");
        // The execute bit is added to the permissions already there, so the files stay readable
        // and writable. Without it, a click on a module ends in error 70, the "not executable" row
        // of moduleThatCannotStart.
        for (const char *module : {"/KivoAdmin", "/KivoTest"})
            QFile::setPermissions(program + module, QFile::permissions(program + module) | QFileDevice::ExeOwner);
        newSetting();
        StartupRoad::GetInitialisationData();
        // The record of shown boxes is static and outlives a fixture. Tests compare it as a whole,
        // so boxes from an earlier test or data row must go first.
        kivo::Prompt::clearShown();
        menu = std::make_unique<StartupMenu>();
        // The fixture calls the load step itself and does not show the dialog, so tests see the
        // state after loading with the main frame still hidden.
        menu->Form_Load();
        // Connected after loading, so the count covers only what the test itself sets off: 1 means
        // the menu has ended, 0 that it is still open.
        closed = std::make_unique<QSignalSpy>(menu.get(), &QDialog::finished);
    }
};
} // namespace

// Tests build their own fixture, yet the prompt record, the ShellExecute hook and the launch token
// belong to the whole process. A test that changes one of these must leave it so that the next can
// start from nothing.
class MenuTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function and data row, also when a failed check has returned early.
    // The hook in manualCodes refers to local variables of that function, so it must not outlive
    // the call.
    void cleanup() { kivo::SystemAPI::setShellExecuteHook(nullptr); }

    void revealAfterOneSecond()
    {
        MenuFixture f;
        // isVisible() would be false for any child of a dialog that is not shown. isVisibleTo()
        // asks whether the frame would appear if the menu did.
        QVERIFY(!f.menu->bfrMain->isVisibleTo(f.menu.get()));
        QCOMPARE(f.menu->lblInfoBox->text(), QStringLiteral("Select an option from the menu...."));
        QCOMPARE(f.menu->lblVersion->text(), QStringLiteral("Version 5.1 "));
        QCOMPARE(f.menu->tmrDelay->interval(), 1000);
        // The handler is called directly, so the test does not wait out the 1000 ms. The timer
        // must be stopped afterwards, as the reveal happens once.
        f.menu->tmrDelay_Timer();
        QVERIFY(f.menu->bfrMain->isVisibleTo(f.menu.get()));
        QVERIFY(!f.menu->tmrDelay->isActive());
        // The two entries' words start one above the other, with no padding blanks to underline.
        QCOMPARE(f.menu->HotLabel1->Caption(), QStringLiteral("Administration and Reports"));
        QCOMPARE(f.menu->HotLabel2->Caption(), QStringLiteral("Assessments"));
        // pos() is relative to the label's parent, so going through h gives the right window
        // position only while lblCaption sits directly inside h.
        const auto captionLeft = [](HotLabel *h) {
            return h->mapTo(h->window(), h->findChild<QWidget *>(QStringLiteral("lblCaption"))->pos()).x();
        };
        QCOMPARE(captionLeft(f.menu->HotLabel2), captionLeft(f.menu->HotLabel1));
    }

    // Triggers are object names. Those of the hot labels are looked up with findChild, so a
    // renamed label must be renamed here as well.
    void hints_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("text");
        QTest::newRow("administration") << "HotLabel1"
                                        << "Launch the Administration and Reports module." + crlf + crlf
                                               + "Selecting this option allows you to view reports and carry out "
                                                 "various database administration tasks.";
        QTest::newRow("assessments") << "HotLabel2"
                                     << "Launch the Assessments module." + crlf + crlf
                                            + "Selecting this option allows you to start the assessment of subjects.";
        QTest::newRow("manual") << "HotLabel11"
                                << "View the KIVO Vavu Administrator's (Teacher's) Manual, which is a PDF file that "
                                   "you can print out. ";
        QTest::newRow("guide") << "HotLabel12"
                               << "View the KIVO Vavu Software Guide, which is a PDF file that you can print out. ";
        QTest::newRow("exit") << "HotLabel3" << "Select Exit to leave KIVO Vavu.";
        QTest::newRow("menu frame outside its entries")
            << "bfrMenu" << "Welcome to KIVO Vavu..." + crlf + crlf + "Please select an option from the menu above.";
        // The expected text comes from contactLines() itself: the row checks that those lines are
        // shown, joined with CR LF, and not how they are worded.
        QTest::newRow("website button") << "cmdVamorWebsite" << StartupMenu::contactLines().join(crlf);
    }
    void hints()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, text);
        MenuFixture f;
        f.menu->tmrDelay_Timer();
        f.menu->HotLabel2->MouseIn(); // an earlier hint that each trigger replaces
        // Only the hot labels have MouseIn. The frame gets its move handler called with a
        // position, and the website button gets a real mouse event.
        if (trigger == "bfrMenu") {
            f.menu->bfrMenu->MouseMove(0, 0, 100, 100);
        } else if (trigger == "cmdVamorWebsite") {
            // A move with no button held, which is plain hovering. sendEvent delivers it before
            // returning, so the event can live on the stack and the text can be checked at once.
            QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(f.menu->cmdVamorWebsite, &move);
        } else {
            f.menu->findChild<HotLabel *>(trigger)->MouseIn();
        }
        QCOMPARE(f.menu->lblInfoBox->text(), text);
        QCOMPARE(f.closed->size(), 0);
    }

    void startModule_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("module");
        QTest::newRow("Administration and Reports") << "HotLabel1" << "/KivoAdmin";
        QTest::newRow("Assessments") << "HotLabel2" << "/KivoTest";
    }
    void startModule()
    {
        QFETCH(QString, button);
        QFETCH(QString, module);
        MenuFixture f;
        // The old content is 29 bytes long and the probe 5. Appending, or writing over the start
        // without truncating, would leave old text behind and fail the comparison below.
        f.writeFile(f.dataFolder + "test.txt", "older content\nover two lines\n");
        f.menu->findChild<HotLabel *>(button)->Click();

        QCOMPARE(ShellFixture::readFile(f.dataFolder + "test.txt"), QByteArray("TEST\n"));
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched.first().program, f.program + module);
        // The whole list is compared, so a second argument would fail as well as a different one.
        QCOMPARE(f.launched.first().args, QStringList{"739154"});
        // The module gets a one-time token: in the environment and in a file only the user reads.
        const QByteArray token = qgetenv(kivo::kLaunchTokenVariable);
        QCOMPARE(token.size(), 64);
        QCOMPARE(ShellFixture::readFile(kivo::launchTokenPath()), token);
        QCOMPARE(f.closed->size(), 1);
        QVERIFY(kivo::Prompt::shown().isEmpty());
        QVERIFY(f.reports.isEmpty());
        // Comes last because the checks above need the token still unused. It also shows that the
        // token handed out is one that a module can redeem.
        QVERIFY(kivo::consumeLaunchToken());
    }

    void moduleThatCannotStart_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("file missing") << "missing" << "53" << "File not found";
        QTest::newRow("file may not be run") << "not executable" << "70" << "Permission denied";
        QTest::newRow("program would not start") << "refused" << "75" << "Path/file access error";
    }
    // Each row breaks one thing about KivoTest, so the click on HotLabel2 passes the write test
    // and fails at the start. The number reported tells the three causes apart.
    void moduleThatCannotStart()
    {
        QFETCH(QString, fault);
        QFETCH(QString, number);
        QFETCH(QString, description);
        MenuFixture f;
        const QString module = f.program + "/KivoTest";
        if (fault == "missing")
            QVERIFY(QFile::remove(module));
        // setPermissions replaces the whole set, so naming only read and write takes away the
        // execute bit that the fixture added.
        if (fault == "not executable")
            QVERIFY(QFile::setPermissions(module, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Replaces the fixture's recorder with one that notes nothing and answers false, as for a
        // program that would not start. That is why launched stays empty in this row too.
        if (fault == "refused")
            kivo::Launcher::setRecorder([](const QString &, const QStringList &) { return false; });
        f.menu->HotLabel2->Click();
        QCOMPARE(f.launched.size(), 0);
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports.first().title, QStringLiteral("KIVO Vavu Shell"));
        QCOMPARE(f.reports.first().number, number);
        // The description comes first, then the procedure in which the error was reported.
        QCOMPARE(f.reports.first().lines, QStringList({description, "KivoShell.frmMenu.HotLabel2_Click"}));
        QCOMPARE(f.closed->size(), 1); // the shell ends all the same
        // A failed start must not leave a token behind that a later process could redeem.
        QVERIFY(!QFile::exists(kivo::launchTokenPath()));
    }

    // The probe file cannot be written over (here it is a folder): the permissions box, no start.
    void folderRefusesTheProbe()
    {
        MenuFixture f;
        // A folder of that name makes opening the file fail for any user, whereas removed write
        // permission would not stop root.
        QVERIFY(QDir().mkpath(f.dataFolder + "test.txt"));
        f.menu->HotLabel1->Click();
        QVERIFY(f.launched.isEmpty());
        // Unlike a module that fails to start, a refused probe keeps the menu open, so the user
        // can try again once the permissions are changed.
        QCOMPARE(f.closed->size(), 0);
        QCOMPARE(kivo::Prompt::shown().size(), 1);
        const kivo::PromptRecord box = kivo::Prompt::shown().first();
        QCOMPARE(box.title, QStringLiteral("Attention required"));
        QCOMPARE(box.icon, kivo::PromptIcon::Critical);
        // The folder is named with its closing slash, as dataFolder holds it; file names are
        // appended to it directly.
        QCOMPARE(box.text, "The folder below needs to have Read, Write and Modify permissions granted to you and all "
                           "users of this software.\n\n"
                               + f.dataFolder
                               + "\n\nThe folder is currently set as Read-only. If you are unable to effect these "
                                 "changes, please contact an ICT support person for assistance.");
        QVERIFY(!QFile::exists(kivo::launchTokenPath()));
    }

    // A share named without the working database: the database is the default folder's, yet the
    // probe goes into the share; once the share is gone, the generic box with error 76.
    void probeGoesToTheNamedShare()
    {
        // Declared before the fixtures, so the folder exists while their settings point to it. Its
        // path has no closing slash, hence "/test.txt" below.
        QTemporaryDir share;
        MenuFixture f("database_sharepath=" + share.path().toUtf8() + "\n");
        f.menu->HotLabel1->Click();
        QCOMPARE(ShellFixture::readFile(share.path() + "/test.txt"), QByteArray("TEST\n"));
        QCOMPARE(f.launched.size(), 1);
        // Uses up the token of the first start, so the check on the second menu does not begin
        // with one left over.
        QVERIFY(kivo::consumeLaunchToken());

        // This menu is built while the share still exists and the share is removed only
        // afterwards. The error therefore arises in the probe on the click, not while loading.
        MenuFixture g("database_sharepath=" + share.path().toUtf8() + "\n");
        QVERIFY(share.remove());
        g.menu->HotLabel1->Click();
        QVERIFY(g.launched.isEmpty());
        QCOMPARE(g.closed->size(), 0);
        QCOMPARE(g.shownTexts(),
                 QStringList{"Attempting to write a test file to test permissions, but there is an error: 76 Path not found"});
    }

    void manualCodes_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("number"); // empty: no report
        QTest::addColumn<QString>("message");
        // ShellExecute reports success with a value above 32, so 33 is the lowest success and 32,
        // further down, the highest error.
        QTest::newRow("handed over") << "HotLabel11" << 33 << "" << "";
        QTest::newRow("file not found") << "HotLabel11" << 2 << "53"
                                        << "File not found (trying to load Software User Guide)";
        QTest::newRow("file not found, guide") << "HotLabel12" << 2 << "53"
                                               << "File not found (trying to load Software User Guide)";
        QTest::newRow("path not found") << "HotLabel11" << 3 << "76" << "Path not found";
        QTest::newRow("access denied") << "HotLabel11" << 5 << "75" << "Path/file access error";
        QTest::newRow("out of memory") << "HotLabel11" << 0 << "7" << "Out of memory";
        QTest::newRow("incomplete association") << "HotLabel11" << 27 << "-2147220429"
                                                << "This file type does not have a valid file association.";
        QTest::newRow("time-out") << "HotLabel11" << 28 << "286"
                                  << "The file could not be opened due to time out. Please try again in a moment.";
        QTest::newRow("busy") << "HotLabel11" << 30 << "285"
                              << "The file could not be opened because the target application is busy. Please try "
                                 "again in a moment.";
        QTest::newRow("DLL not found") << "HotLabel11" << 32 << "48"
                                       << "The specified dynamic-link library was not found.";
        // 1 has no case of its own and stands for all codes that fall through to the general
        // message.
        QTest::newRow("code not listed") << "HotLabel12" << 1 << "-2147220455"
                                         << "An error occurred occurred whilst trying to open the selected file.";
        // The empty number means no error report; this code brings up a message box instead,
        // checked at the end of manualCodes.
        QTest::newRow("no PDF reader") << "HotLabel11" << 31 << "" << "";
    }
    void manualCodes()
    {
        QFETCH(QString, button);
        QFETCH(int, code);
        QFETCH(QString, number);
        QFETCH(QString, message);
        MenuFixture f;
        QStringList asked;
        // Stands in for the desktop: it notes the three arguments and answers with the row's code,
        // so no manual is really opened.
        kivo::SystemAPI::setShellExecuteHook([&](const QString &op, const QString &file, const QString &dir) {
            asked << op << file << dir;
            return code;
        });
        f.menu->findChild<HotLabel *>(button)->Click();
        const QString manual = button == "HotLabel11" ? "/Manuals/AdminManual.pdf" : "/Manuals/SoftwareGuide.pdf";
        // Three entries mean exactly one call; a second attempt would make six. The last entry is
        // the working folder, with its closing slash.
        QCOMPARE(asked, QStringList({"Open", f.program + manual, f.program + "/"}));
        QCOMPARE(f.closed->size(), 0); // a manual never closes the menu
        if (number.isEmpty()) {
            QVERIFY(f.reports.isEmpty());
        } else {
            QCOMPARE(f.reports.size(), 1);
            QCOMPARE(f.reports.first().title, QStringLiteral("KIVO Vavu Shell"));
            QCOMPARE(f.reports.first().number, number);
            // The trace runs from the inside out: the message, the procedure that raised the
            // error, then the click handler that called it.
            QCOMPARE(f.reports.first().lines, QStringList({message, "KivoShell.Legacy.Shell_Software_Guide",
                                                           "KivoShell.frmMenu." + button + "_Click"}));
        }
        // Code 31, no program associated with the file type, is the one row that shows a box. All
        // others must leave the prompt record empty.
        if (code == 31) {
            QCOMPARE(kivo::Prompt::shown().size(), 1);
            QCOMPARE(kivo::Prompt::shown().first().title, QStringLiteral("Can't find Acrobat Reader \u00AE"));
            QCOMPARE(kivo::Prompt::shown().first().text,
                     QStringLiteral("To view Adobe Acrobat documents please download the Adobe Acrobat Reader \u00AE "
                                    "from https://www.adobe.com/acrobat/pdf-reader.html"));
        } else {
            QVERIFY(kivo::Prompt::shown().isEmpty());
        }
    }

    // Without the hook: the manual goes to the desktop as a file URL; a missing one is error 53.
    void manualThroughTheDesktop()
    {
        MenuFixture f;
        QList<QUrl> opened;
        kivo::DocumentOpener::setHandler([&](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QDir().mkpath(f.program + "/Manuals");
        // Only the guide is created. The click on HotLabel12 therefore reaches the handler, while
        // HotLabel11 finds no file and ends in the single report.
        f.writeFile(f.program + "/Manuals/SoftwareGuide.pdf", "%PDF-1.4\n");
        f.menu->HotLabel12->Click();
        f.menu->HotLabel11->Click();
        // Cleared before the checks, since a failing QCOMPARE returns at once and would leave a
        // handler that refers to the destroyed list.
        kivo::DocumentOpener::clearHandler();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(f.program + "/Manuals/SoftwareGuide.pdf")});
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports.first().number, QStringLiteral("53"));
        QCOMPARE(f.closed->size(), 0);
    }

    void websiteButton()
    {
        MenuFixture f;
        QList<QUrl> opened;
        shelllook::setWebsiteOpener([&](const QUrl &url) {
            opened.append(url);
            return false; // no browser
        });
        QTest::mouseClick(static_cast<QWidget *>(f.menu->cmdVamorWebsite), Qt::LeftButton);
        // Reset before the checks for the same reason: the opener refers to a local list.
        shelllook::setWebsiteOpener(nullptr);
        QCOMPARE(opened, QList<QUrl>{QUrl("https://www.vamor-research.example/")});
        QCOMPARE(f.shownTexts(), QStringList{"The web site https://www.vamor-research.example/ could not be opened: no "
                                             "web browser is set up on this computer."});
        QCOMPARE(f.closed->size(), 0);
    }

    // The maker's logo alone gives a screen reader nothing to say: on both screens that carry it,
    // the button is named for where it leads.
    void websiteButtonIsNamed()
    {
        // The plain fixture is used because MenuFixture builds its menu in the constructor, and
        // here the logo must be on disk before either screen is built.
        ShellFixture f;
        QDir().mkpath(f.program + "/Pictures/Screens");
        QImage logo(60, 30, QImage::Format_RGB32);
        logo.fill(Qt::white);
        QVERIFY(logo.save(f.program + "/Pictures/Screens/makerlogo.png"));
        f.newSetting();
        StartupRoad::GetInitialisationData();
        StartupMenu menu;
        StartPasswordScreen password;
        for (QWidget *button : {menu.cmdVamorWebsite, password.cmdVamorWebsite}) {
            const auto *tool = qobject_cast<QToolButton *>(button);
            // With text on the button, its accessible name could come from there. Picture present
            // and text empty, the name checked below must have been set on purpose.
            QVERIFY(tool && !tool->icon().isNull() && tool->text().isEmpty()); // the picture, no words
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
            QCOMPARE(iface->role(), QAccessible::Button);
            QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Vamor Research website"));
        }
    }

    void exitStartsNothing()
    {
        MenuFixture f;
        f.menu->HotLabel3->Click();
        QCOMPARE(f.closed->size(), 1);
        QVERIFY(f.launched.isEmpty());
        // No probe file shows that Exit skips the write test as well as the start.
        QVERIFY(!QFile::exists(f.dataFolder + "test.txt"));
    }

    void layoutArithmetic_data()
    {
        QTest::addColumn<double>("container");
        QTest::addColumn<double>("object");
        QTest::addColumn<double>("left");
        // The left edge is (container - object) / 2: (15360 - 12000) / 2 = 1680. In the next row
        // 6195 / 2 = 3097.5, where whole-number division would lose the half; in the last, -1000 /
        // 2 = -500 must not be cut off at 0.
        QTest::newRow("menu frame in a 1024-pixel screen") << 15360.0 << 12000.0 << 1680.0;
        QTest::newRow("half twip kept") << 6495.0 << 300.0 << 3097.5;
        QTest::newRow("container narrower than the object") << 3000.0 << 4000.0 << -500.0;
    }
    void layoutArithmetic()
    {
        QFETCH(double, container);
        QFETCH(double, object);
        QFETCH(double, left);
        QCOMPARE(StartupRoad::horizontalCenterLeft(container, object), left);
        // The logo is centred in a height below a given top: 600 + (2865 - 600) / 2 = 1732.5, and
        // 240 + (2865 - 885) / 2 = 1230. These values do not depend on the data row.
        QCOMPARE(StartupRoad::productLogoTop(600, 2865, 600), 1732.5);
        QCOMPARE(StartupRoad::productLogoTop(240, 2865, 885), 1230.0);
    }

    void expandObject()
    {
        ShellFixture f;
        QWidget w;
        w.resize(100, 50);
        QVERIFY(StartupRoad::ExpandObject(&w));
        QCOMPARE(w.size(), QGuiApplication::primaryScreen()->geometry().size());
        // Declared after its parent, so it is destroyed first and takes itself out of w. In the
        // other order w would delete an object on the stack.
        QWidget child(&w);
        child.resize(2000, 10);
        QVERIFY(StartupRoad::HorizontalCenterObject(&child, &w));
        // On a screen 800 pixels wide this is (800 - 2000) / 2 = -600. The check below needs a
        // primary screen narrower than the child's 2000 pixels.
        QCOMPARE(child.x(), (w.width() - 2000) / 2); // negative: overhangs both sides equally
        QVERIFY(child.x() < 0);
    }
};

// Creates a full QApplication, which the widgets here need. InstallTest has none and makes do with
// the GUI-less main.
QTEST_MAIN(MenuTest)
#include "tst_menu.moc"
