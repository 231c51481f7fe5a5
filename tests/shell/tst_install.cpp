// The program folder as the build leaves it: every file that the build's product.ini names for
// the shell is there, and the two manuals are PDF files that read as the manuals.
#include "library/SystemAPI.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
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
        // The shell shows the version that the module menu and the printouts show.
        QCOMPARE(value("SETTINGS", "versionnumber"), QStringLiteral("Version 5.13"));
        QCOMPARE(value("SETTINGS", "database_sharepath"), QString());
        QVERIFY(!value("SETTINGS", "supportaddress").isEmpty());
        QVERIFY(value("SETTINGS", "supportaddress") != QLatin1String("Not Found"));
    }

    // The menu hands the manuals to the desktop: there is an opener with a program for each kind.
    void desktopOpensTheManuals_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("PDF manuals") << "application/pdf";
        QTest::newRow("HTML guide") << "text/html";
    }
    void desktopOpensTheManuals()
    {
        QFETCH(QString, type);
        QProcess query;
        query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
        QVERIFY2(query.waitForFinished(10000), "xdg-mime is missing (package xdg-utils)");
        const QString program = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
        QVERIFY2(!program.isEmpty(), qPrintable("nothing opens " + type));
        QVERIFY2(QFileInfo::exists("/usr/share/applications/" + program), qPrintable(program));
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

    // The shell paints its wait screen before anything of ours or any library beyond Qt's widgets is
    // loaded: the rest (the road, sound, database) comes from modules opened later, which are there.
    void shellStartsWithQtWidgetsAlone()
    {
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(KIVO_PROGRAM_DIR "/KivoShell")});
        QVERIFY(readelf.waitForFinished(10000));
        QCOMPARE(readelf.exitCode(), 0);
        const QRegularExpression needed(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
        const QRegularExpression allowed(
            QStringLiteral("^(libQt6(Widgets|Gui|Core)\\.so\\.6|lib(c|m|stdc\\+\\+|gcc_s)\\.so\\.\\d+|ld-linux.*)$"));
        QStringList libraries;
        for (const QString &line : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch m = needed.match(line);
            if (m.hasMatch())
                libraries << m.captured(1);
        }
        QVERIFY(libraries.contains(QStringLiteral("libQt6Widgets.so.6")));
        for (const QString &library : libraries)
            QVERIFY2(allowed.match(library).hasMatch(), qPrintable(library));
        for (const char *module : {"libKivoShellRoad.so", "libKivoSoundOutput.so"})
            QVERIFY2(QFileInfo(QStringLiteral(KIVO_PROGRAM_DIR "/") + QLatin1String(module)).isFile(), module);
    }

    // Two builds make the same manual, byte for byte.
    void manualsAreTheSameOnEveryBuild()
    {
        QTemporaryDir dir;
        const QString source = QStringLiteral(KIVO_TEST_DATA_DIR "/../../content/shell/admin-manual.html");
        QList<QByteArray> made;
        for (const QString &name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}) {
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
