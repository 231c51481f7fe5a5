// The program folder as the build leaves it: every file that the build's product.ini names for
// the shell is there, and the two manuals are PDF files that read as the manuals.
#include "library/SystemAPI.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class InstallTest : public QObject
{
    Q_OBJECT

    static QString ini() { return QStringLiteral(KIVO_PROGRAM_DIR "/product.ini"); }
    static QString value(const char *section, const char *key)
    {
        return kivo::SystemAPI().GetIniValue(ini(), QLatin1String(section), QLatin1String(key));
    }

private slots:
    void settingsTheProgramsRely()
    {
        bool numeric = false;
        value("SETUP", "productid").toInt(&numeric);
        QVERIFY(numeric);
        QCOMPARE(value("SETTINGS", "database"), QStringLiteral("KIVORuzaData.mdb"));
        QCOMPARE(value("SETTINGS", "emptydatabase"), QStringLiteral("KIVORuzaEmptyDatabase.mdb"));
        QCOMPARE(value("SETTINGS", "allusersextension"), QStringLiteral("/Vamor Research/KIVO Vavu/5.0/"));
        QCOMPARE(value("SETTINGS", "database_sharepath"), QString());
        QVERIFY(!value("SETTINGS", "supportaddress").isEmpty());
        QVERIFY(value("SETTINGS", "supportaddress") != QLatin1String("Not Found"));
    }

    void namedFilesExist_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("administration") << "administration";
        QTest::newRow("assessment") << "assessment";
        QTest::newRow("adminpdf") << "adminpdf";
        QTest::newRow("guidepdf") << "guidepdf";
    }
    void namedFilesExist()
    {
        QFETCH(QString, key);
        const QString relative = value("SETTINGS", key.toLatin1().constData());
        QVERIFY(relative.startsWith(QLatin1Char('/')));
        QVERIFY2(QFileInfo(QStringLiteral(KIVO_PROGRAM_DIR) + relative).isFile(), qPrintable(relative));
        QVERIFY(QFileInfo(QStringLiteral(KIVO_PROGRAM_DIR "/pictures/logos/logo.bmp")).isFile());
    }

    void manualsReadAsManuals_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("administrator's manual") << "adminpdf" << "KIVO Vavu Administrator's (Teacher's) Manual";
        QTest::newRow("software guide") << "guidepdf" << "KIVO Vavu Software Guide";
    }
    void manualsReadAsManuals()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"),
                        {QStringLiteral(KIVO_PROGRAM_DIR) + value("SETTINGS", key.toLatin1().constData()),
                         QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        QCOMPARE(pdftotext.exitCode(), 0);
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
        QVERIFY2(text.contains(title), qPrintable(text.left(200)));
    }

    // Two builds make the same manual, byte for byte.
    void manualsAreTheSameOnEveryBuild()
    {
        QTemporaryDir dir;
        const QString source = QStringLiteral(KIVO_TEST_DATA_DIR "/../../content/shell/admin-manual.html");
        QList<QByteArray> made;
        for (const QString name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}) {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            tool.setProcessEnvironment(env);
            tool.start(QStringLiteral(KIVO_BINARY_DIR "/tools/kivo-manual-pdf"), {source, dir.filePath(name)});
            QVERIFY(tool.waitForFinished(30000));
            QCOMPARE(tool.exitCode(), 0);
            QFile pdf(dir.filePath(name));
            QVERIFY(pdf.open(QIODevice::ReadOnly));
            made << pdf.readAll();
            QTest::qWait(1100); // a stamp of the time would differ now
        }
        QVERIFY(made[0].size() > 1000);
        QVERIFY(made[0] == made[1]);
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"
