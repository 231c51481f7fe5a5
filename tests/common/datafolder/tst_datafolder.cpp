// The data-folder resolver that the shell and both modules share.
#include "common/datafolder/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kivo::DataFolder;

// Checks how kivo::resolveDataFolder chooses between the share named in product.ini and the
// default folder below the common application data folder. Before each test, init lays out a new
// program, share and default folder and points KIVO_COMMON_APPDATA at the new common folder. A
// test then writes product.ini, puts empty files in the share where it needs them, and compares
// the resolver's answer with paths built from the same members. The files have no content, so the
// expected results rest on names and places alone.
class DataFolderTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_program, m_share, m_common, m_default;

    // A failed QVERIFY in this helper leaves only the helper: the failure is recorded, but the
    // calling test runs on.
    static void touch(const QString &path)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Replaces the whole file, which lets one test write product.ini twice. The text is on disk
    // when the call returns, because f closes as it goes out of scope.
    void writeIni(const QByteArray &text)
    {
        QFile f(m_program + "/product.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

private slots:
    void init()
    {
        QVERIFY(m_tmp.isValid());
        // m_tmp lasts for the whole run, so each test and each data row gets its own subfolder,
        // such as "resolve/key_empty". In a common one, a KIVORuzaData.mdb left by an earlier row
        // would make the template-only row find a database.
        QString root = m_tmp.path() + "/" + QTest::currentTestFunction();
        if (QTest::currentDataTag())
            root += "/" + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        m_program = root + "/program";
        m_share = root + "/share";
        m_common = root + "/common";
        // Ends in a slash, unlike m_share, so file names are appended to it directly.
        m_default = m_common + "/Vamor Research/KIVO Vavu/5.0/";
        QDir().mkpath(m_program);
        QDir().mkpath(m_share);
        QDir().mkpath(m_default);
        // Set anew for each test, which also undoes the missing folder that commonFolderMissing
        // puts here.
        qputenv("KIVO_COMMON_APPDATA", m_common.toUtf8());
    }

    void resolve_data()
    {
        QTest::addColumn<QByteArray>("ini");           // "-" : no product.ini at all
        QTest::addColumn<QString>("fileInShare");      // a file put into the share first
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("warns");
        QTest::addColumn<QString>("expectedFolder");   // "share" or "default"

        // QtTest builds the rows before init runs, so the share's path is not known yet; resolve()
        // fills in @SHARE@.
        const QByteArray share = "[SETTINGS]\ndatabase_sharepath=@SHARE@\n";
        QTest::newRow("share holds the working database")
            << share << "KIVORuzaData.mdb" << int(DataFolder::Reason::ShareHoldsDatabase) << false << "share";
        // Also covers the case of section and key and the spaces around the equals sign. The
        // folder must still come out with a single slash at its end.
        QTest::newRow("share with trailing slash")
            << QByteArray("[settings]\nDATABASE_SHAREPATH = @SHARE@/\n") << "KIVORuzaData.mdb"
            << int(DataFolder::Reason::ShareHoldsDatabase) << false << "share";
        QTest::newRow("working database named in other case")
            << share << "kivoruzadata.MDB" << int(DataFolder::Reason::ShareHoldsDatabase) << false << "share";
        QTest::newRow("share holds only the template")
            << share << "KIVORuzaEmptyDatabase.mdb" << int(DataFolder::Reason::ShareWithoutDatabase) << true
            << "default";
        // An empty value chooses the default folder without a warning, although the share holds a
        // database here; a missing key warns.
        QTest::newRow("key empty")
            << QByteArray("[SETTINGS]\ndatabase_sharepath=\n") << "KIVORuzaData.mdb"
            << int(DataFolder::Reason::ShareEmpty) << false << "default";
        QTest::newRow("key missing")
            << QByteArray("[SETTINGS]\ndatabase=KIVORuzaData.mdb\n") << "KIVORuzaData.mdb"
            << int(DataFolder::Reason::KeyMissing) << true << "default";
        QTest::newRow("product.ini missing")
            << QByteArray("-") << "KIVORuzaData.mdb" << int(DataFolder::Reason::IniMissing) << true << "default";
    }

    void resolve()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, fileInShare);
        QFETCH(int, reason);
        QFETCH(bool, warns);
        QFETCH(QString, expectedFolder);

        if (ini != "-")
            writeIni(QByteArray(ini).replace("@SHARE@", m_share.toUtf8()));
        // Done in the default rows too. The default folder stays empty, so those rows also show
        // that it is chosen without a database in it.
        touch(m_share + "/" + fileInShare);

        const DataFolder f = kivo::resolveDataFolder(m_program);
        QCOMPARE(int(f.reason), reason);
        QCOMPARE(f.moduleWarns(), warns);
        if (expectedFolder == "share") {
            QCOMPARE(f.dataFolder, m_share + "/");
            QCOMPARE(f.workingDatabasePath, m_share + "/" + fileInShare); // the file as it is named
            QCOMPARE(f.templatePath, m_share + "/KIVORuzaEmptyDatabase.mdb");
            QCOMPARE(f.imageDatabasePath, m_share + "/image_database.mdb");
            // With a share, archives go in the share itself; the default folder has a subfolder
            // for them, expected without a closing slash.
            QCOMPARE(f.archivesFolder, m_share + "/");
        } else {
            QCOMPARE(f.dataFolder, m_default);
            QCOMPARE(f.workingDatabasePath, m_default + "KIVORuzaData.mdb");
            QCOMPARE(f.templatePath, m_default + "KIVORuzaEmptyDatabase.mdb");
            QCOMPARE(f.imageDatabasePath, m_default + "image_database.mdb");
            QCOMPARE(f.archivesFolder, m_default + "archives");
        }
    }

    // The share exists but holds no database. The message is compared whole, so a change of
    // wording in moduleWarningText has to be made here as well.
    void warningNamesTheRealDefaultFolder()
    {
        writeIni("[SETTINGS]\ndatabase_sharepath=" + m_share.toUtf8() + "\n");
        const DataFolder f = kivo::resolveDataFolder(m_program);
        QCOMPARE(kivo::moduleWarningText(f),
                 "Please check that the file 'KIVORuzaData' is in the folder path " + m_share + "/\n"
                 "Otherwise I will look for databases in the the default path:\n"
                 + m_default + "\n\n"
                 "To avoid this message and use the default path please edit the file \n"
                 + m_program + "/product.ini so there is nothing after the equals sign in 'database_sharepath='");
    }

    void backslashesAreSeparators()
    {
        // A value written with Windows separators names the same folder.
        writeIni("[SETTINGS]\ndatabase_sharepath=" + m_share.toUtf8().replace('/', '\\') + "\n");
        touch(m_share + "/KIVORuzaData.mdb");
        const DataFolder f = kivo::resolveDataFolder(m_program);
        QCOMPARE(int(f.reason), int(DataFolder::Reason::ShareHoldsDatabase));
        QCOMPARE(f.workingDatabasePath, m_share + "/KIVORuzaData.mdb");
    }

    void commonFolderMissing()
    {
        // The empty value rules out the share, leaving only the default, whose common folder does
        // not exist. The result must then be an empty path, not one that leads nowhere.
        writeIni("[SETTINGS]\ndatabase_sharepath=\n");
        qputenv("KIVO_COMMON_APPDATA", (m_common + "/nowhere").toUtf8());
        const DataFolder f = kivo::resolveDataFolder(m_program);
        QVERIFY(!f.found());
        QVERIFY(f.workingDatabasePath.isEmpty());

        // A share that holds the database needs no common folder.
        writeIni("[SETTINGS]\ndatabase_sharepath=" + m_share.toUtf8() + "\n");
        touch(m_share + "/KIVORuzaData.mdb");
        QVERIFY(kivo::resolveDataFolder(m_program).usesShare());
    }
};

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_datafolder.moc"
