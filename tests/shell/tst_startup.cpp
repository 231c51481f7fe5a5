// The shell's start-up road: the date check, product.ini and the data folder, the password list,
// the choice of password screen, and the error reports that end the road.
#include "ModalScript.h"
#include "ShellFixture.h"
#include "ProductRows.h"

#include "controls/hotlabel/HotLabel.h"
#include "shell/ShellRoad.h"
#include "shell/WaitScreen.h"
#include "shell/StartupRoad.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>

namespace {
const QString ukPassFormat = QStringLiteral("dd/MM/yyyy");

// Makes the shell see a chosen country and short date format without touching the real locale. The
// hook gives the format for every item other than the country, so it suits only code that asks for
// these two. Both strings are captured by value because the hook is called after this function has
// returned.
void useLocale(const QString &country, const QString &format)
{
    LocaleInfo::setLocaleValueHook([country, format](qint32 item) {
        return item == LocaleInfo::LOCALE_SCOUNTRY ? country : format;
    });
}

// Answers each item from a real QLocale instead of fixed strings, so the texts checked are those
// such a computer would give.
void useLocale(const QLocale &locale)
{
    LocaleInfo::setLocaleValueHook([locale](qint32 item) { return LocaleInfo::localeValueOf(locale, item); });
}

// Names only, sorted, with hidden entries and folders included. Two listings compare equal when
// nothing was added, removed or renamed; a change inside a file does not show.
QStringList folderListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Runs the road on a wait screen with the given script for its modal screens.
QStringList runRoad(const QList<ModalScript::Step> &steps)
{
    // The script must be in place before Main() runs, because each modal screen blocks the road
    // until a step closes it.
    ModalScript script(steps);
    WaitScreen::setRoad(&runShellRoad); // linked in here, where the program opens its module
    WaitScreen main;
    // The road runs here, as the screen's timer would run it: the timer must not run it a second time
    // from inside a screen that a busy machine keeps open past its second.
    main.tmrDelay->stop();
    QSignalSpy finished(&main, &WaitScreen::finished);
    // Runs the road to its end, so reports, prompts and exit codes can be read as soon as runRoad
    // returns. The result holds the names of the modal screens in the order they came up.
    main.Main();
    return script.shown;
}

// A script step for both password screens and the menu: each has its way out on a label named
// HotLabel3, so one step serves them all through the plain QDialog pointer.
void quitScreen(QDialog *d)
{
    d->findChild<HotLabel *>(QStringLiteral("HotLabel3"))->Click();
}
} // namespace

// Some tests call the steps of StartupRoad directly, others run the whole road through runRoad.
// The steps depend on each other: GetInitialisationData fills the current setting and provides the
// working database, GetRegistrationData reads the password list from it, and CheckPassword
// compares against that list. They share state through the setting made by newSetting and through
// shellState(), not through arguments. Tests of the whole road judge it by the screens shown, the
// prompts, and the fixture's records of reports, exit codes and launched programs.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void dateFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy" << true;
        QTest::newRow("dd/MM/yy") << "dd/MM/yy" << true;
        QTest::newRow("d/MM/yyyy") << "d/MM/yyyy" << true;
        QTest::newRow("d/MM/yy") << "d/MM/yy" << true;
        // The comparison ignores case, so MM and mm are the same here.
        QTest::newRow("capitals do not matter") << "DD/mm/YYYY" << true;
        // A day may have one digit (d/MM/yyyy passes above), but a month may not.
        QTest::newRow("one-digit month") << "d/M/yyyy" << false;
        QTest::newRow("another separator") << "dd.MM.yyyy" << false;
        QTest::newRow("year first") << "yyyy-MM-dd" << false;
        QTest::newRow("month first") << "MM/dd/yyyy" << false;
        QTest::newRow("none given") << "" << false;
    }
    void dateFormat()
    {
        QFETCH(QString, format);
        QFETCH(bool, accepted);
        ShellFixture f;
        // The country is fixed because the text of the box depends on it; the format is what
        // varies.
        useLocale(QStringLiteral("United Kingdom"), format);
        QCOMPARE(StartupRoad::CheckDateFormat(), accepted);
        // A refusal is announced once, and an accepted format raises no box.
        QCOMPARE(kivo::Prompt::shown().size(), accepted ? 0 : 1);
        if (!accepted) {
            const kivo::PromptRecord box = kivo::Prompt::shown().first();
            QCOMPARE(box.title, QStringLiteral("Date format setting not suitable on this computer"));
            QCOMPARE(box.icon, kivo::PromptIcon::Critical);
            // In the United Kingdom the regional paragraph is left out.
            QCOMPARE(box.text, QStringLiteral("This software needs your computer to be configured to use a Short Date "
                                              "Format of either dd/MM/yy or dd/MM/yyyy.\n\nIt is currently set to ")
                         + format
                         + QStringLiteral(".\n\nPlease alter the appropriate settings in your desktop's region and "
                                          "language (locale) settings."));
        }
    }

    // The box of two real locales, and a day-first locale (this test's own, en_GB) that passes.
    void realLocales()
    {
        ShellFixture f;
        QVERIFY(StartupRoad::CheckDateFormat()); // QLocale::system() under LC_ALL=en_GB.UTF-8
        QVERIFY(kivo::Prompt::shown().isEmpty());

        // Outside the United Kingdom the box ends with this paragraph, after a sentence naming the
        // country.
        const QString regional = QStringLiteral(
            "If you cannot choose a suitable Short Date Format in your region you could consider changing your region "
            "to 'English (United Kingdom)' on your computer - this this will allow you to alter the Short Date Style "
            "to a suitable one.\n\nPlease alter the appropriate settings in your desktop's region and language "
            "(locale) settings.");
        const QString head = QStringLiteral("This software needs your computer to be configured to use a Short Date "
                                            "Format of either dd/MM/yy or dd/MM/yyyy.\n\n");

        // The locale supplies both values that appear in the text, M/d/yy and United States.
        useLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!StartupRoad::CheckDateFormat());
        QCOMPARE(kivo::Prompt::shown().last().text,
                 head + "It is currently set to M/d/yy.\n\nYour computer's configured regional setting is United "
                        "States.\n\n" + regional);

        useLocale(QLocale::c());
        QVERIFY(!StartupRoad::CheckDateFormat());
        // The prompts pile up over the whole test, so last() picks the box of the latest check.
        QCOMPARE(kivo::Prompt::shown().last().text,
                 head + "It is currently set to d MMM yyyy.\n\nYour computer's configured regional setting is "
                        "Default.\n\n" + regional);
    }

    // A refused date format ends the road before anything is read or written.
    void refusedFormatWritesNothing()
    {
        ShellFixture f;
        useLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // Taken before the road runs, so that a working database copied from the template would
        // show up as a new name.
        const QStringList before = folderListing(f.dataFolder);
        const QStringList shown = runRoad({});
        QVERIFY(shown.isEmpty());
        // The only box is the one about the date format, and the refusal is not reported as an
        // error.
        QCOMPARE(kivo::Prompt::shown().size(), 1);
        QCOMPARE(folderListing(f.dataFolder), before);
        QVERIFY(f.reports.isEmpty());
    }

    void templateCopiedOnce()
    {
        ShellFixture f;
        const QString working = f.dataFolder + "KIVORuzaData.mdb";
        // The calls to StartupRoad take no setting; they fill the one made here, and the test
        // reads it back through this reference.
        kivo::ApplicationSetting &s = f.newSetting();
        StartupRoad::GetInitialisationData();
        QCOMPARE(s.DatabaseFilename(), working);
        QCOMPARE(s.EmptyDatabaseFilename(), f.dataFolder + "KIVORuzaEmptyDatabase.mdb");
        QCOMPARE(s.ConnectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + working);
        QCOMPARE(s.HostApplicationName(), QStringLiteral("KIVO Vavu Menu"));
        QCOMPARE(s.BaseDirectory(), f.program);
        QCOMPARE(s.Version(), QStringLiteral("Version 5.1"));
        QCOMPARE(s.AdministrationModule(), QStringLiteral("/KivoAdmin"));
        // The working database is a byte-for-byte copy of the template.
        QCOMPARE(ShellFixture::readFile(working), ShellFixture::readFile(s.EmptyDatabaseFilename()));
        QVERIFY(kivo::Prompt::shown().isEmpty());

        // The copy is the working database: its password list is read.
        QVERIFY(StartupRoad::GetRegistrationData());
        // Secret1 is the password in the fixture's template, so accepting it proves that the
        // copied list was read.
        QCOMPARE(StartupRoad::CheckPassword("Secret1"), QStringLiteral("True"));

        // The next start finds it and leaves it alone, whatever it holds.
        f.writeFile(working, "the administrator's own data");
        // A fresh setting stands for the next start; the reference s is not used from here on. The
        // file is plain text now, so only the copying step is repeated and not the reading of the
        // list.
        f.newSetting();
        StartupRoad::GetInitialisationData();
        QCOMPARE(ShellFixture::readFile(working), QByteArray("the administrator's own data"));
    }

    // SHARE stands for the temporary share folder, whose path is not known until the test builds
    // its fixture. usesShare and probeInShare are separate columns because a share can be the
    // probe folder without supplying the database.
    void shareFolder_data()
    {
        QTest::addColumn<QByteArray>("shareLine");
        QTest::addColumn<QString>("shareHolds"); // "database", "template" or ""
        QTest::addColumn<bool>("usesShare");
        QTest::addColumn<QString>("warnedFolder"); // empty: no box
        QTest::addColumn<bool>("probeInShare");
        // The missing slash is added by the shell, so the path works with or without it.
        QTest::newRow("database in the share, no trailing slash")
            << QByteArray("database_sharepath=SHARE\n") << "database" << true << "" << true;
        // A template in the share is not enough: the shell warns, falls back to the data folder,
        // and still takes the share as probe folder.
        QTest::newRow("only the template in the share")
            << QByteArray("database_sharepath=SHARE/\n") << "template" << false << "SHARE/" << true;
        QTest::newRow("quoted share holding the database")
            << QByteArray("database_sharepath=\"SHARE\"\n") << "database" << true << "" << true;
        QTest::newRow("key empty") << QByteArray("database_sharepath=\n") << "" << false << "" << false;
        // A value of one character counts as no share, just like an empty one: no box and no probe
        // there.
        QTest::newRow("single character") << QByteArray("database_sharepath=\\\n") << "" << false << "" << false;
        // A missing key differs from an empty one. It is read as the text Not Found, gets its
        // slash, and so leads to a warning about the folder Not Found/, while the probe folder
        // stays the data folder.
        QTest::newRow("key missing") << QByteArray() << "" << false << "Not Found/" << false;
    }
    void shareFolder()
    {
        QFETCH(QByteArray, shareLine);
        QFETCH(QString, shareHolds);
        QFETCH(bool, usesShare);
        QFETCH(QString, warnedFolder);
        QFETCH(bool, probeInShare);
        // The data folder's template and the files in the share hold different passwords, so the
        // one accepted later tells which database was really read.
        ShellFixture f(QStringLiteral("DefaultPassword"));
        const QString share = f.tmp.filePath("share");
        QDir().mkpath(share);
        if (shareHolds == "database")
            ShellFixture::makeDatabase(share + "/KIVORuzaData.mdb", QStringLiteral("SharePassword"));
        if (shareHolds == "template")
            ShellFixture::makeDatabase(share + "/KIVORuzaEmptyDatabase.mdb", QStringLiteral("SharePassword"));
        // Listed after the test has placed its own files, so any difference later comes from the
        // shell.
        const QStringList shareBefore = folderListing(share);
        // The replacement changes only this run's copy of the row. It must be done before
        // GetInitialisationData reads product.ini.
        f.writeIni(ShellFixture::standardIni(shareLine.replace("SHARE", share.toUtf8())));

        kivo::ApplicationSetting &s = f.newSetting();
        StartupRoad::GetInitialisationData();
        QVERIFY(StartupRoad::GetRegistrationData());

        const QString database = usesShare ? share + "/KIVORuzaData.mdb" : f.dataFolder + "KIVORuzaData.mdb";
        QCOMPARE(s.DatabaseFilename(), database);
        QCOMPARE(StartupRoad::CheckPassword(usesShare ? "SharePassword" : "DefaultPassword"), QStringLiteral("True"));
        QCOMPARE(folderListing(share), shareBefore); // a share is never filled
        // The template is copied to the data folder only when the share does not supply the
        // database.
        QCOMPARE(QFileInfo::exists(f.dataFolder + "KIVORuzaData.mdb"), !usesShare);
        QCOMPARE(StartupRoad::probeFolder(), probeInShare ? share + "/" : f.dataFolder);

        if (warnedFolder.isEmpty()) {
            QVERIFY(kivo::Prompt::shown().isEmpty());
        } else {
            // The expected folder uses the same placeholder as the ini line. SHARE/ becomes the
            // real path with its slash, and Not Found/ stays as it is.
            warnedFolder.replace("SHARE", share);
            QCOMPARE(kivo::Prompt::shown().size(), 1);
            const kivo::PromptRecord box = kivo::Prompt::shown().first();
            QCOMPARE(box.title, QStringLiteral("Warning"));
            QCOMPARE(box.icon, kivo::PromptIcon::Critical);
            QCOMPARE(box.text, "Please check that the file KIVORuzaData.mdb is in the folder " + warnedFolder
                                   + "\nOtherwise I will always use the database in the the default path:\n"
                                   + f.dataFolder
                                   + ".\n\nTo avoid this message and use the default path please edit the file \n"
                                   + f.program
                                   + "/product.ini so there is nothing after the equals sign in "
                                     "'database_sharepath='");
        }
    }

    // The database names and the data sub-path are fixed: product.ini cannot send the shell to other
    // files than the ones both modules use, and the warning names the file really looked for.
    void databaseNamesAreFixed()
    {
        ShellFixture f(QStringLiteral("DefaultPassword"));
        const QString share = f.tmp.filePath("share");
        QDir().mkpath(share);
        // Each replacement does nothing if its text is absent, so these must match the lines of
        // standardIni exactly. The first leaves the emptydatabase line alone because the file name
        // there is different.
        f.writeIni(ShellFixture::standardIni("database_sharepath=" + share.toUtf8() + "\n")
                       .replace("database=KIVORuzaData.mdb", "database=Other.mdb")
                       .replace("emptydatabase=KIVORuzaEmptyDatabase.mdb", "emptydatabase=OtherEmpty.mdb")
                       .replace("allusersextension=/Vamor Research/KIVO Vavu/5.0/", "allusersextension=/Else/"));
        kivo::ApplicationSetting &s = f.newSetting();
        StartupRoad::GetInitialisationData();
        QCOMPARE(s.DatabaseFilename(), f.dataFolder + "KIVORuzaData.mdb");
        QCOMPARE(s.EmptyDatabaseFilename(), f.dataFolder + "KIVORuzaEmptyDatabase.mdb");
        // The share is empty, so the shell falls back to the data folder and makes its copy there
        // under the fixed name.
        QVERIFY(QFileInfo::exists(f.dataFolder + "KIVORuzaData.mdb"));
        QCOMPARE(StartupRoad::probeFolder(), share + "/");
        QCOMPARE(kivo::Prompt::shown().size(), 1);
        // The slash and line break at the end pin the whole folder name, not just its beginning.
        QVERIFY2(kivo::Prompt::shown().first().text.startsWith("Please check that the file KIVORuzaData.mdb is in "
                                                               "the folder " + share + "/\n"),
                 qPrintable(kivo::Prompt::shown().first().text));
    }

    void paddedProductRowIsTheOneRead()
    {
        ShellFixture f;
        kivo::ApplicationSetting &s = f.newSetting();
        StartupRoad::GetInitialisationData();
        // Has to come between the two calls: the first creates the database that is changed here,
        // the second reads the password list from it. Only the password given first may then be
        // accepted.
        writePaddedProductRows(s.DatabaseFilename(), QStringLiteral("Padded1"), QStringLiteral("Later1"));
        QVERIFY(StartupRoad::GetRegistrationData());
        QCOMPARE(StartupRoad::CheckPassword(QStringLiteral("Padded1")), QStringLiteral("True"));
        QCOMPARE(StartupRoad::CheckPassword(QStringLiteral("Later1")), QStringLiteral("False"));
        QCOMPARE(StartupRoad::CheckPassword(QStringLiteral("other")), QStringLiteral("False"));
    }

    void noProductRowAcceptsNothing()
    {
        ShellFixture f;
        kivo::ApplicationSetting &s = f.newSetting();
        StartupRoad::GetInitialisationData();
        kivo::Connection c;
        // Opens the working copy, not the template, and closes it again before GetRegistrationData
        // reads it.
        c.openFile(s.DatabaseFilename());
        c.execute(QStringLiteral("DELETE FROM Customer_Details"));
        c.close();
        // A missing row is an ordinary false result, unlike a NULL password, which roadErrors
        // expects as a reported error.
        QVERIFY(!StartupRoad::GetRegistrationData());
        QCOMPARE(s.PasswordList(), QString());
        // With no list, even empty text must be refused, or pressing Return in an empty box would
        // open the menu.
        QCOMPARE(StartupRoad::CheckPassword(QString()), QStringLiteral("False"));
    }

    // Failures of the road: the report's title, number and lines; no password screen follows.
    void roadErrors_data()
    {
        // The expected lines start with the message, followed by the call chain from the failing
        // routine out to Main. The two faults in GetInitialisationData are titled Error; the two
        // that show up in GetRegistrationData carry the menu's name.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("number");
        QTest::newRow("product number not numeric")
            << "productid" << "Error"
            << QStringList{"Type mismatch", "KivoShell.modCode.GetInitialisationData", "KivoShell.frmMain.Main"} << "13";
        QTest::newRow("template missing")
            << "template" << "Error"
            << QStringList{"File not found", "KivoShell.modCode.GetInitialisationData", "KivoShell.frmMain.Main"} << "53";
        // Empty lines mean that the message itself is not pinned; roadErrors then checks only the
        // call chain and skips the number.
        QTest::newRow("database not a database")
            << "database" << "KIVO Vavu Menu" << QStringList() << "";
        QTest::newRow("null password list")
            << "null" << "KIVO Vavu Menu"
            << QStringList{"Invalid use of Null", "KivoShell.modCode.GetRegistrationData", "KivoShell.frmMain.Main"} << "94";
    }
    void roadErrors()
    {
        QFETCH(QString, fault);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(QString, number);
        ShellFixture f;
        if (fault == "productid")
            f.writeIni(ShellFixture::standardIni().replace("productid=5010", "productid=abc"));
        if (fault == "template")
            QVERIFY(QFile::remove(f.dataFolder + "KIVORuzaEmptyDatabase.mdb"));
        // The file already has the working database's name, so the template is not copied over it
        // and opening it fails.
        if (fault == "database")
            f.writeFile(f.dataFolder + "KIVORuzaData.mdb", QByteArray(4096, 'x'));
        if (fault == "null") {
            // The copy is made by hand so that the road finds a working database with a NULL in
            // it; the template stays as it was.
            QVERIFY(QFile::copy(f.dataFolder + "KIVORuzaEmptyDatabase.mdb", f.dataFolder + "KIVORuzaData.mdb"));
            kivo::Connection c;
            c.openFile(f.dataFolder + "KIVORuzaData.mdb");
            c.execute(QStringLiteral("UPDATE Customer_Details SET Admin_Password = NULL"));
            c.close();
        }
        // The script is empty because the road must end before any password screen opens.
        const QStringList shown = runRoad({});
        QVERIFY(shown.isEmpty());
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports.first().title, title);
        if (!lines.isEmpty()) {
            QCOMPARE(f.reports.first().lines, lines);
            QCOMPARE(f.reports.first().number, number);
        } else {
            // The first line is the message of the failed open; mid(1) drops it and compares the
            // three callers.
            QCOMPARE(f.reports.first().lines.mid(1),
                     QStringList({"VamorResearchLibrary.SimpleADO.OpenConnection", "KivoShell.modCode.GetRegistrationData",
                                  "KivoShell.frmMain.Main"}));
        }
        QVERIFY(f.ended.isEmpty()); // reported, then the exit step
        // The road lets go of its setting even when it ends in an error.
        QCOMPARE(shellState().setting, nullptr);
    }

    void commonFolderMissing()
    {
        ShellFixture f;
        // Set after the fixture is built and before the road runs, so this path, which does not
        // exist, is the one the road sees.
        qputenv("KIVO_COMMON_APPDATA", f.tmp.filePath("nowhere").toUtf8());
        QVERIFY(runRoad({}).isEmpty());
        QCOMPARE(f.shownTexts(), QStringList{"Folder Does Not Exist"});
        // Here the program ends with code 1 after a plain box, and no error report is made.
        QCOMPARE(f.ended, QList<int>{1});
        QVERIFY(f.reports.isEmpty());
    }

    void logoMissing_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("catcher");
        QTest::addColumn<bool>("endedAtOnce");
        // The first password screen catches the error in its own Form_Load and ends the program
        // with code 1.
        QTest::newRow("normal start") << "" << "Vamor KIVO Vavu Shell" << "KivoShell.frmPassword.Form_Load" << true;
        // On a return the error climbs to Main, which reports it and lets the road finish without
        // an exit code.
        QTest::newRow("return") << "482" << "KIVO Vavu Menu" << "KivoShell.frmMain.Main" << false;
    }
    void logoMissing()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, title);
        QFETCH(QString, catcher);
        QFETCH(bool, endedAtOnce);
        ShellFixture f;
        QVERIFY(QFile::remove(f.program + "/pictures/logos/logo.bmp"));
        shellState().commandLine = commandLine;
        // The screen fails while loading, so it never counts as shown and needs no script step.
        QVERIFY(runRoad({}).isEmpty());
        QCOMPARE(f.reports.size(), 1);
        QCOMPARE(f.reports.first().title, title);
        QCOMPARE(f.reports.first().number, QStringLiteral("53"));
        QCOMPARE(f.reports.first().lines, QStringList({"File not found", "KivoShell.modCode.SetProductLogo", catcher}));
        QCOMPARE(f.ended, endedAtOnce ? QList<int>{1} : QList<int>{});
    }

    void passwordScreenByCommandLine_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("screen");
        QTest::newRow("return argument") << "482" << "frmShellPassword";
        QTest::newRow("none") << "" << "frmPassword";
        // The argument is compared as it stands: with a blank after it, it is no longer the return
        // argument.
        QTest::newRow("return argument and a blank") << "482 " << "frmPassword";
        QTest::newRow("launch argument") << "739154" << "frmPassword";
        // 915 counts as the return argument only because the test adds a matching line to
        // product.ini for this row.
        QTest::newRow("return argument set in product.ini") << "915" << "frmShellPassword";
    }
    void passwordScreenByCommandLine()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, screen);
        ShellFixture f;
        if (commandLine == "915")
            f.writeIni(ShellFixture::standardIni() + "returnargument=915\n");
        shellState().commandLine = commandLine;
        // A single step is enough: quitting the password screen ends the road without opening the
        // menu.
        QCOMPARE(runRoad({quitScreen}), QStringList{screen});
        QVERIFY(f.launched.isEmpty());
        QVERIFY(f.reports.isEmpty());
        QVERIFY(kivo::Prompt::shown().isEmpty());
    }

    // Password accepted: the menu; its Exit ends the road.
    void rightPasswordOpensMenu()
    {
        ShellFixture f;
        // Two steps for two screens: the first types the password and presses Return, the second
        // leaves the menu that follows.
        const QStringList shown = runRoad({[](QDialog *d) {
                                               auto *box = d->findChild<QLineEdit *>("txtPassword");
                                               QTest::keyClicks(box, "Secret1");
                                               QTest::keyClick(box, Qt::Key_Return);
                                           },
                                           quitScreen});
        QCOMPARE(shown, QStringList({"frmPassword", "frmMenu"}));
        QVERIFY(f.launched.isEmpty());
        QCOMPARE(shellState().setting, nullptr);
    }

    // The shown wait screen says so in yellow on black (its text follows the first paint).
    void waitScreenShowsItsText()
    {
        WaitScreen screen;
        screen.tmrDelay->stop(); // the road is not run here
        screen.Form_Load();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Waits for the text instead of reading it at once, because being exposed does not mean
        // that the first paint is over.
        QTRY_COMPARE(screen.lblDialogue->text(), QStringLiteral("Please wait..."));
        // QFontInfo tells which font is really in use, so a missing font that was silently
        // replaced would fail here.
        QCOMPARE(QFontInfo(screen.lblDialogue->font()).family(), QStringLiteral("DejaVu Sans"));
        // Grabs only the label's area, so the rest of the screen does not add to the counts.
        const QImage shot = screen.grab(screen.lblDialogue->geometry()).toImage();
        int yellow = 0, black = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // Each comparison adds 1 or 0. Only pure colours count, so the blended pixels at
                // the edges of smoothed letters belong to neither.
                yellow += p == qRgb(255, 255, 0);
                black += p == qRgb(0, 0, 0);
            }
        }
        // Over 100 yellow pixels show that letters were really drawn; on failure the count is
        // printed.
        QVERIFY2(yellow > 100, qPrintable(QString::number(yellow)));
        // More black than yellow shows that yellow is the writing and black the ground, not the
        // other way round.
        QVERIFY(black > yellow);
    }
};

// The class is declared in a .cpp file, so the moc output for its slots has to be included below
// for the test to link.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
