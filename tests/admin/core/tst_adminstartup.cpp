// Start-up of the administration program: the launch check, the data folder, the version
// upgrade and the administrator settings.
#include "AdminFixture.h"

#include "common/Password.h"
#include "common/VersionUpgrade.h"

// Starts the administration program in the test process with chosen arguments, product.ini and
// database contents, then checks where it ends up: at the main menu, back at the shell, or closed
// with an error. A start passes the launch check first, then settles the data folder, upgrades an
// old database and reads the administrator settings into adminState(). What a test wants the start
// to find must therefore be in place before start(). Its result tells only whether the launch
// check passed: it is true even where the program then gives up with exit code 1.
class AdminStartupTest : public QObject
{
    Q_OBJECT

private slots:
    // The comparison is exact: an extra character, a trailing blank or a second argument, even an
    // empty one, spoils it. The first four rows have the token and fail on the arguments alone;
    // the last has the right argument and fails on the token alone.
    void wrongCommandLineReturnsToShell_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("token");
        QTest::newRow("no argument") << QStringList() << true;
        QTest::newRow("launch argument and more") << QStringList{"739154x"} << true;
        QTest::newRow("launch argument and a blank") << QStringList{"739154 "} << true;
        QTest::newRow("two arguments") << QStringList{"739154", ""} << true;
        QTest::newRow("launch argument without the token") << QStringList{"739154"} << false;
    }
    // A refused start is silent: it launches the shell with the return argument and exits with 0,
    // without a box or a screen.
    void wrongCommandLineReturnsToShell()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, token);
        AdminFixture f;
        AdminFixture::makeDatabase(f.database);
        QVERIFY(!f.start(args, token));
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched[0].program, f.program + "/KivoShell");
        QCOMPARE(f.launched[0].args, QStringList{"482"});
        QCOMPARE(f.exits, QList<int>{0});
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(!Navigation::current());
    }

    void argumentsComeFromProductIni()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database);
        f.writeIni("[SETTINGS]\ndatabase_sharepath=\nlaunchargument=654321\nreturnargument=777\n");
        // The argument that other starts accept is refused once product.ini names another, and the
        // shell gets the return argument from the same file.
        QVERIFY(!f.start({"739154"}));
        QCOMPARE(f.launched[0].args, QStringList{"777"});
        // The second start uses the same fixture; without this, the launch from the first would
        // still be in the list at the end.
        f.launched.clear();
        QVERIFY(f.start({"654321"}));
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QVERIFY(f.launched.isEmpty());
    }

    // In the ini column @S@ stands for the share's path, known only once the fixture exists. An
    // empty key is a deliberate choice of the default folder and gives no warning; a missing key,
    // a missing file or a share without the database falls back to the same folder but warns.
    void dataFolder_data()
    {
        QTest::addColumn<QByteArray>("ini");   // "-": no product.ini
        QTest::addColumn<bool>("dbInShare");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("usesShare");
        QTest::newRow("share holds the database") << QByteArray("database_sharepath=@S@") << true << false << true;
        QTest::newRow("share without the database") << QByteArray("database_sharepath=@S@") << false << true << false;
        QTest::newRow("key empty") << QByteArray("database_sharepath=") << false << false << false;
        QTest::newRow("key missing") << QByteArray("versionnumber=5.1") << false << true << false;
        QTest::newRow("product.ini missing") << QByteArray("-") << false << true << false;
    }
    void dataFolder()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, dbInShare);
        QFETCH(bool, warning);
        QFETCH(bool, usesShare);
        AdminFixture f;
        const QString share = f.tmp.filePath("share");
        QDir().mkpath(share);
        // The two databases differ in the institution's name, so the name read later shows which
        // of them was really opened, beside the connection string.
        AdminFixture::makeDatabase(f.database, 0, {}, 0, "Default college");
        AdminFixture::makeDatabase(share + "/KIVORuzaEmptyDatabase.mdb"); // a template is not enough
        if (dbInShare)
            AdminFixture::makeDatabase(share + "/KIVORuzaData.mdb", 0, {}, 0, "Shared college");
        if (ini == "-")
            QFile::remove(f.program + "/product.ini");
        else
            f.writeIni("[SETTINGS]\n" + ini.replace("@S@", share.toUtf8()) + "\n");

        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        const QString db = usesShare ? share + "/KIVORuzaData.mdb" : f.database;
        QCOMPARE(adminState().dataConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + db);
        QCOMPARE(adminState().institution, usesShare ? QStringLiteral("Shared college") : QStringLiteral("Default college"));
        // With a share, the archives folder is the share itself, with a slash at its end;
        // otherwise it is "archives" under the data folder, without one.
        QCOMPARE(adminState().archivesFolder, usesShare ? share + "/" : f.dataFolder + "archives");
        if (!warning) {
            QVERIFY(f.boxes().isEmpty());
            return;
        }
        QCOMPARE(f.boxes().size(), 1);
        const kivo::PromptRecord box = f.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.icon, kivo::PromptIcon::Critical);
        QCOMPARE(box.buttons, kivo::PromptButtons::Ok);
        // The warning names the share with a slash added. In the two rows without the key there is
        // no path to name, so nothing stands between "folder path " and the line break.
        const QString shareText = ini.startsWith("database_sharepath") ? share + "/" : QString();
        QCOMPARE(box.text, "Please check that the file 'KIVORuzaData' is in the folder path " + shareText + "\n"
                           "Otherwise I will look for databases in the the default path:\n"
                           + f.dataFolder + "\n\n"
                           "To avoid this message and use the default path please edit the file \n"
                           + f.program + "/product.ini so there is nothing after the equals sign in "
                           "'database_sharepath='");
    }

    void commonFolderMissingEndsWithoutShell()
    {
        AdminFixture f;
        // Points to a folder that is never made. The program then stops before it looks for a
        // database, so the only box is the one about the folder.
        qputenv("KIVO_COMMON_APPDATA", f.tmp.filePath("nowhere").toUtf8());
        QVERIFY(f.start());
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes().first().text, QStringLiteral("Folder Does Not Exist"));
        QCOMPARE(f.boxes().first().icon, kivo::PromptIcon::None);
        QCOMPARE(f.exits, QList<int>{1});
        QVERIFY(f.launched.isEmpty());
        QVERIFY(!Navigation::current());
    }

    void missingWorkingDatabaseEndsWithoutShell()
    {
        // No makeDatabase here: the data folder exists but the file does not.
        AdminFixture f;
        QVERIFY(f.start());
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes().first().title, QStringLiteral("Error"));
        // Only the beginning is compared; the reason after "Error - " is left open.
        QVERIFY2(f.boxes().first().text.startsWith("The database " + f.database + " could not be opened.\n\nError - "),
                 qPrintable(f.boxes().first().text));
        QCOMPARE(f.exits, QList<int>{1});
        QVERIFY(f.launched.isEmpty());
        QVERIFY(!QFile::exists(f.database)); // never created by opening it
    }

    void oldDatabaseIsUpgraded()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 2);
        {
            // Takes a current database back to the older shape: no groups table and four columns
            // fewer in People. The block closes the connection before the program opens the file.
            kivo::Connection c;
            c.openFile(f.database);
            c.execute("DROP TABLE KIVO_Groups");
            for (const char *column : {"Show_Name", "GroupName", "password", "Dob_as_pw"})
                c.execute(QStringLiteral("ALTER TABLE People DROP COLUMN %1").arg(column));
        }
        const QString cs = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + f.database;
        // Makes sure that the database really counts as old; otherwise the test could pass without
        // an upgrade.
        QVERIFY(!kivo::Is_Version51_Database(cs));
        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(kivo::Is_Version51_Database(cs));
        kivo::Connection c;
        c.openFile(f.database);
        // The upgrade adds one group, "Universal", and puts the people already registered into it:
        // both of the 2 made above must be found with that group and with Dob_as_pw set to 1.
        QCOMPARE(c.scalar("SELECT GroupName FROM KIVO_Groups").toString(), QStringLiteral("Universal"));
        QCOMPARE(c.scalar("SELECT count(*) FROM People WHERE GroupName = 'Universal' AND Dob_as_pw = 1").toInt(), 2);
    }

    // Any number but 0 turns the flag on, as the row with 2 shows; null and text that is not a
    // number leave it off. The institution loses its outer blanks, and null is read as an empty
    // string.
    void registrationInformation_data()
    {
        QTest::addColumn<QVariant>("xtra");
        QTest::addColumn<QVariant>("institution");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("institutionRead");
        QTest::newRow("Xtra_Integer null") << QVariant() << QVariant(" Abbey College ") << false << "Abbey College";
        QTest::newRow("Xtra_Integer 0") << QVariant(0) << QVariant("A") << false << "A";
        QTest::newRow("Xtra_Integer 1") << QVariant(1) << QVariant("A") << true << "A";
        QTest::newRow("Xtra_Integer 2") << QVariant(2) << QVariant("A") << true << "A";
        QTest::newRow("Xtra_Integer not a number") << QVariant("yes") << QVariant("A") << false << "A";
        QTest::newRow("Institution null") << QVariant(1) << QVariant() << true << "";
    }
    void registrationInformation()
    {
        QFETCH(QVariant, xtra);
        QFETCH(QVariant, institution);
        QFETCH(bool, flag);
        QFETCH(QString, institutionRead);
        AdminFixture f;
        // The blanks around the password are there to be trimmed: the stored hash must fit
        // "secret" without them.
        AdminFixture::makeDatabase(f.database, 0, "  secret  ", xtra, institution);
        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(adminState().printOwnReport, flag);
        QCOMPARE(adminState().institution, institutionRead);
        // Read trimmed; the clear text of the older version is hashed by the start's upgrade.
        QVERIFY(kivo::isPasswordHash(adminState().adminPassword));
        QVERIFY(kivo::verifyPassword(QStringLiteral("secret"), adminState().adminPassword));
    }

    void productRows()
    {
        AdminFixture f;
        AdminFixture::makeDatabase(f.database, 0, "first", 0, "A");
        {
            kivo::Connection c;
            c.openFile(f.database);
            // Both added rows differ from the first in name, password and flag, so taking either
            // of them would break the checks below. One product name is in lower case, the other
            // has blanks around it.
            c.execute("INSERT INTO Customer_Details VALUES ('kivoplus', 'lower case', 'x', 1)");
            c.execute("INSERT INTO Customer_Details VALUES (' KIVOPLUS ', 'B', 'second', 1)");
        }
        QVERIFY(f.start());
        QCOMPARE(adminState().institution, QStringLiteral("A")); // the first matching row, as the shell reads it
        QVERIFY(kivo::verifyPassword(QStringLiteral("first"), adminState().adminPassword));
        QVERIFY(!adminState().printOwnReport);

        AdminFixture g;
        // The flag is 1 before the row is deleted, so reading it as false afterwards comes from
        // the missing row and not from a stored 0.
        AdminFixture::makeDatabase(g.database, 0, "first", 1, "A");
        {
            kivo::Connection c;
            c.openFile(g.database);
            c.execute("DELETE FROM Customer_Details");
        }
        QVERIFY(g.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("frmMenu"));
        // Without a row the start still reaches the menu, and the empty password stays empty
        // instead of being turned into a hash.
        QVERIFY(adminState().adminPassword.isEmpty());
        QVERIFY(!adminState().printOwnReport);
    }
};

QTEST_MAIN(AdminStartupTest)
#include "tst_adminstartup.moc"
