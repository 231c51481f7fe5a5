// Start-up of the assessment program: the launch check, the data folder and the paths every
// screen reads.
#include "AssessmentFixture.h"

// Runs start-up in the fixture's own folders and checks what it leaves behind: the current screen,
// the recorded prompts, the launched programs, the exit codes and the paths in assessmentState().
// The tests first arrange the database, product.ini or the environment and then start the program,
// because start-up acts on what it finds there. It can end in three ways here: back to the shell
// with exit code 0, exit code 1 without the shell, or on to Form77 with or without a prompt. Slots
// whose names end in _data supply the rows for the slot of the same name.
class AssessmentStartupTest : public QObject
{
    Q_OBJECT

private slots:
    void wrongCommandLineReturnsToShell_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("token");
        QTest::newRow("no argument") << QStringList() << true;
        // The argument has to match exactly: neither a trailing blank nor an extra character is
        // trimmed or overlooked.
        QTest::newRow("launch argument and a blank") << QStringList{"739154 "} << true;
        QTest::newRow("launch argument and more") << QStringList{"739154x"} << true;
        QTest::newRow("two arguments") << QStringList{"739154", "x"} << true;
        // The right argument is not enough by itself; this is the one row that withholds the
        // token.
        QTest::newRow("launch argument without the token") << QStringList{"739154"} << false;
    }
    void wrongCommandLineReturnsToShell()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, token);
        AssessmentFixture f;
        // A database is in place, so a missing one cannot be the reason for the refusal.
        AssessmentFixture::makeDatabase(f.database);
        QVERIFY(!f.start(args, token));
        QCOMPARE(f.launched.size(), 1);
        QCOMPARE(f.launched[0].program, f.program + "/KivoShell");
        QCOMPARE(f.launched[0].args, QStringList{"482"});
        // A refused launch counts as a normal end, hence code 0; a missing common folder gives 1.
        QCOMPARE(f.exits, QList<int>{0});
        QVERIFY(f.boxes().isEmpty());
        QVERIFY(!Navigation::current());
    }

    // Builds the start window directly instead of calling f.start(), so that the gap between
    // loading and the menu can be seen: no screen right after Form_Load(), Form77 a little later.
    void startsOnTheModuleMenuAfterASecond()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 2);
        // Has to come before Form_Load(), which would otherwise refuse 739154 as in the row
        // without the token.
        kivo::issueLaunchToken();
        AssessmentStartWindow startWindow({"739154"});
        QVERIFY(startWindow.Form_Load());
        QVERIFY(!Navigation::current());
        // Polls while the event loop runs, which the window's timer needs. The 3000 ms are an
        // upper limit, not the expected delay.
        QTRY_COMPARE_WITH_TIMEOUT(Navigation::currentName(), QStringLiteral("Form77"), 3000);
        // The menu counts half a second after it has opened.
        QTRY_COMPARE_WITH_TIMEOUT(assessmentState().registeredCount, std::optional<qint64>(2), 3000);
        QVERIFY(f.launched.isEmpty());
        QVERIFY(f.boxes().isEmpty());
        QCOMPARE(startWindow.windowTitle(), QStringLiteral("Form8"));
        QCOMPARE(startWindow.palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
        // Closes the menu while the start window and the fixture still exist.
        Navigation::closeAll();
    }

    void dataFolder_data()
    {
        QTest::addColumn<QByteArray>("ini"); // "-": no product.ini; @S@ stands for the share
        QTest::addColumn<bool>("dbInShare");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<bool>("usesShare");
        QTest::newRow("share holds the database") << QByteArray("database_sharepath=@S@") << true << false << true;
        // Both spellings must give the same folder with one slash at its end, as file names are
        // appended to it directly.
        QTest::newRow("share named with its slash") << QByteArray("database_sharepath=@S@/") << true << false << true;
        QTest::newRow("share without the database") << QByteArray("database_sharepath=@S@") << false << true << false;
        // An empty value selects the default folder silently, whereas a missing key or a missing
        // file also brings the warning.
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
        AssessmentFixture f;
        const QString share = f.tmp.filePath("share");
        QDir().mkpath(share);
        // One person here and three in the share's database: the count then proves which file was
        // really opened, not just which path was stored.
        AssessmentFixture::makeDatabase(f.database, 1);
        // The template is in the share for every row, so its presence alone must not make the
        // share count as usable.
        AssessmentFixture::makeDatabase(share + "/KIVORuzaEmptyDatabase.mdb");
        if (dbInShare)
            AssessmentFixture::makeDatabase(share + "/KIVORuzaData.mdb", 3);
        if (ini == "-")
            QFile::remove(f.program + "/product.ini");
        else
            f.writeIni("[SETTINGS]\n" + ini.replace("@S@", share.toUtf8()) + "\n");

        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        const QString folder = usesShare ? share + "/" : f.dataFolder;
        const AssessmentState &s = assessmentState();
        QCOMPARE(s.dataFolder, folder);
        QCOMPARE(s.workingDatabasePath, folder + "KIVORuzaData.mdb");
        QCOMPARE(s.templatePath, folder + "KIVORuzaEmptyDatabase.mdb");
        QCOMPARE(s.dataConnectionString, "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + "KIVORuzaData.mdb");
        QCOMPARE(s.imageConnectionString,
                 "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder + "image_database.mdb");
        // The menu counted the people of the database in use.
        QCOMPARE(s.registeredCount, std::optional<qint64>(usesShare ? 3 : 1));
        // Rows without a warning are finished here; the checks below need exactly one box.
        if (!warning) {
            QVERIFY(f.boxes().isEmpty());
            return;
        }
        QCOMPARE(f.boxes().size(), 1);
        const kivo::PromptRecord box = f.boxes().first();
        QCOMPARE(box.title, QStringLiteral("Warning"));
        QCOMPARE(box.icon, kivo::PromptIcon::Critical);
        QCOMPARE(box.buttons, kivo::PromptButtons::Ok);
        // The message names the share with its slash, or no folder at all when the key or the file
        // is missing. replace() changed ini in place, but its beginning is still the key.
        const QString shareText = ini.startsWith("database_sharepath") ? share + "/" : QString();
        // Only the beginning is compared; the text after the default folder is left open.
        QVERIFY2(box.text.startsWith("Please check that the file 'KIVORuzaData' is in the folder path " + shareText
                                     + "\nOtherwise I will look for databases in the the default path:\n"
                                     + f.dataFolder + "\n"),
                 qPrintable(box.text));
    }

    // product.ini that is there but cannot be read says so; the start goes on in the default folder.
    void unreadableIniIsReported()
    {
        AssessmentFixture f;
        AssessmentFixture::makeDatabase(f.database, 2);
        QVERIFY(QFile::remove(f.program + "/product.ini"));
        // A folder of that name exists but cannot be opened as a file, which gives a read error
        // whatever rights the user has.
        QVERIFY(QDir().mkdir(f.program + "/product.ini"));
        QVERIFY(f.start());
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes().first().title, QStringLiteral("Error"));
        QCOMPARE(f.boxes().first().text,
                 QStringLiteral("Error Reading INI File -  75 from KivoTest\nPath/file access error"));
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        QCOMPARE(assessmentState().workingDatabasePath, f.database);
    }

    void commonFolderMissingEndsWithoutShell_data()
    {
        QTest::addColumn<QString>("common"); // below the test's folder; "=": as it stands
        QTest::addColumn<QString>("text");
        QTest::newRow("no such folder") << "nowhere" << "Folder Does Not Exist";
        QTest::newRow("a file, not a folder") << "afile" << "Folder Not Valid on this OS";
        QTest::newRow("a relative folder") << "=relative/data" << "Folder Not Valid on this OS";
    }
    void commonFolderMissingEndsWithoutShell()
    {
        QFETCH(QString, common);
        QFETCH(QString, text);
        AssessmentFixture f;
        QFile file(f.tmp.filePath("afile"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Must be set before start(). "nowhere" becomes a path below the test's folder, while
        // "=relative/data" loses its first character and stays relative.
        qputenv("KIVO_COMMON_APPDATA", (common.startsWith('=') ? common.mid(1) : f.tmp.filePath(common)).toUtf8());
        // True even though the program ends: it means only that the launch check passed, so the
        // ending has to be read from f.exits.
        QVERIFY(f.start());
        QCOMPARE(f.boxes().size(), 1);
        QCOMPARE(f.boxes().first().text, text);
        QCOMPARE(f.boxes().first().icon, kivo::PromptIcon::None);
        QCOMPARE(f.exits, QList<int>{1});
        QVERIFY(f.launched.isEmpty());
        QVERIFY(!Navigation::current());
    }

    // No database in the data folder: start-up goes on, the menu's first read reports it and the
    // menu stays usable; the missing file is not created.
    void missingDatabaseIsReportedByTheMenu()
    {
        AssessmentFixture f;
        QVERIFY(f.start());
        QCOMPARE(Navigation::currentName(), QStringLiteral("Form77"));
        // The number of boxes is left open; only the first one's buttons are fixed.
        QVERIFY(!f.boxes().isEmpty());
        QCOMPARE(f.boxes().first().buttons, kivo::PromptButtons::AbortRetryIgnore);
        QVERIFY(f.exits.isEmpty());
        QVERIFY(!QFile::exists(f.database));
        // No value, rather than 0, keeps a failed count apart from an empty database.
        QCOMPARE(assessmentState().registeredCount, std::nullopt);
        QCOMPARE(assessmentState().reasoningPValues, std::nullopt);
    }
};

QTEST_MAIN(AssessmentStartupTest)
#include "tst_assessmentstartup.moc"
