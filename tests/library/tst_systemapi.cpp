// System calls and the settings holder of the services library.
#include "library/ApplicationSetting.h"
#include "library/SystemAPI.h"
#include "platform/DocumentOpener.h"
#include "platform/SoundPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kivo;

// Checks ini reading, short path names, the codes returned for opening documents, sound playing
// and the holder of settings texts, with files written to a temporary folder. A handler or a hook
// stands in for the program that would open a document, and the sound player is put into test mode
// before the other slots run. These replacements are set through static calls and not on one
// SystemAPI object, so they stay in force across objects until they are removed.
class TestSystemApi : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // Returns the full path, ready for use as test data. A file of the same name is overwritten,
    // and a subfolder in the name has to exist already.
    QString write(const QString &name, const QByteArray &contents)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        // QVERIFY cannot be used here because it returns without a value, so a failed write ends
        // the program through qFatal.
        if (!f.open(QIODevice::WriteOnly) || f.write(contents) != contents.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("KIVO_COMMON_APPDATA", m_dir.path().toUtf8());
        SoundPlayer::setTestMode(true);
    }

    void getIniValue_data()
    {
        const QByteArray longValue(300, 'x');
        // Each oddity in this text serves a row below: blanks around the equals sign, an empty
        // value, a backslash, a comma and a value of 300 characters. Qt Test calls the data slot
        // first, so the file is there when getIniValue runs.
        write(QStringLiteral("product.ini"),
              "[SETUP]\r\nproductid=42\r\n\r\n[SETTINGS]\r\nversionnumber = 5.0.1 \r\n"
              "database_sharepath=\r\nadminpdf=Manuals\\Admin Guide.pdf\r\n"
              "assessment=KivoTest,extra\r\nlong=" + longValue + "\r\n");

        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QString ini = m_dir.filePath(QStringLiteral("product.ini"));
        QTest::newRow("plain value") << ini << "SETUP" << "productid" << "42";
        QTest::newRow("blanks around value trimmed") << ini << "SETTINGS" << "versionnumber" << "5.0.1";
        QTest::newRow("section and key in other case") << ini << "settings" << "VersionNumber" << "5.0.1";
        // A key without a value gives an empty text, which callers can tell from the "Not Found"
        // of a missing key.
        QTest::newRow("empty value") << ini << "SETTINGS" << "database_sharepath" << "";
        // The ini format of QSettings would read the backslash as an escape and the comma in the
        // next row as a list separator. Here both must come back as written.
        QTest::newRow("backslash kept") << ini << "SETTINGS" << "adminpdf" << "Manuals\\Admin Guide.pdf";
        QTest::newRow("comma kept") << ini << "SETTINGS" << "assessment" << "KivoTest,extra";
        // The value is cut without an error, so the result alone does not show that 46 characters
        // are gone.
        QTest::newRow("300 characters cut to 254") << ini << "SETTINGS" << "long" << QString(254, u'x');
        QTest::newRow("missing key") << ini << "SETTINGS" << "guidepdf" << "Not Found";
        QTest::newRow("missing section") << ini << "OTHER" << "productid" << "Not Found";
        // The key exists, but only under SETTINGS: the search must not run on past the end of the
        // section asked for.
        QTest::newRow("key of another section") << ini << "SETUP" << "versionnumber" << "Not Found";
        QTest::newRow("missing file") << m_dir.filePath(QStringLiteral("none.ini")) << "SETUP" << "productid"
                                      << "Not Found";
        QString windowsStyle = ini;
        windowsStyle.replace(u'/', u'\\');
        QTest::newRow("path with backslashes") << windowsStyle << "SETUP" << "productid" << "42";
    }

    void getIniValue()
    {
        QFETCH(QString, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(SystemAPI().GetIniValue(file, section, key), expected);
    }

    void shortNameIsThePathWhenItExists()
    {
        SystemAPI api;
        const QString folder = m_dir.filePath(QStringLiteral("Program Files"));
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(api.GetShortName(folder), folder);
        QString windowsStyle = folder;
        windowsStyle.replace(u'/', u'\\');
        // Backslashes are accepted on the way in, and the result comes back with forward slashes.
        QCOMPARE(api.GetShortName(windowsStyle), folder);
        QCOMPARE(api.GetShortName(m_dir.filePath(QStringLiteral("missing"))), QString());
        QCOMPARE(api.GetShortName(QString()), QString());
    }

    void shellExecuteCodes_data()
    {
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<bool>("handlerAccepts");
        QTest::addColumn<int>("code");
        // The URL that the handler should see. An empty text means that the handler must not be
        // called.
        QTest::addColumn<QString>("opened");

        const QString pdf = write(QStringLiteral("guide.pdf"), "%PDF-1.4\n");
        const QString url = QUrl::fromLocalFile(pdf).toString();
        // As with the Windows call of this name, a result above 32 means success; 42 is the value
        // given when the handler accepts.
        QTest::newRow("handed over") << "Open" << pdf << "" << true << 42 << url;
        QTest::newRow("relative name in the directory") << "open" << "guide.pdf" << m_dir.path() << true << 42 << url;
        // The handler is still asked and sees the URL; its refusal is what turns the result into
        // 31.
        QTest::newRow("no program for the type") << "Open" << pdf << "" << false << 31 << url;
        QTest::newRow("file not found") << "Open" << m_dir.filePath(QStringLiteral("none.pdf")) << "" << true << 2
                                        << "";
        // Here the folder is missing too, which gives 3, while a missing file in an existing
        // folder gives 2.
        QTest::newRow("path not found") << "Open" << m_dir.filePath(QStringLiteral("no/such/none.pdf")) << "" << true
                                        << 3 << "";
        // The file exists, yet the verb alone decides: 31 comes back and the handler is not
        // called.
        QTest::newRow("a verb other than open") << "print" << pdf << "" << true << 31 << "";
    }

    void shellExecuteCodes()
    {
        QFETCH(QString, verb);
        QFETCH(QString, file);
        QFETCH(QString, directory);
        QFETCH(bool, handlerAccepts);
        QFETCH(int, code);
        QFETCH(QString, opened);

        QString seen;
        // Captures locals of this slot by reference, so the handler is valid only while the slot
        // runs.
        DocumentOpener::setHandler([&](const QUrl &u) {
            seen = u.toString();
            return handlerAccepts;
        });
        SystemAPI api;
        QCOMPARE(api.ShellExecute(api.GetDesktopWindowA(), verb, file, QString(), directory, 1), code);
        DocumentOpener::clearHandler();
        QCOMPARE(seen, opened);
    }

    void shellExecuteHookGivesInjectedCodes()
    {
        // The hook ignores its arguments, and its 32 must come back unchanged.
        SystemAPI::setShellExecuteHook([](const QString &, const QString &, const QString &) { return 32; });
        QCOMPARE(SystemAPI().ShellExecute(0, QStringLiteral("Open"), QStringLiteral("x.pdf"), {}, {}, 1), 32);
        // An empty function removes the hook. The next call then looks for the file itself and
        // gives 2, because no x.pdf was written to the folder.
        SystemAPI::setShellExecuteHook({});
        QCOMPARE(SystemAPI().ShellExecute(0, QStringLiteral("Open"), m_dir.filePath(QStringLiteral("x.pdf")), {}, {}, 1),
                 2);
    }

    void playSoundPlaysTheFile()
    {
        // The list of played files is shared by all SystemAPI objects, so it is emptied before the
        // two calls.
        SoundPlayer::clearPlayed();
        // A tenth of a second of 8-bit mono silence at 8000 Hz.
        QByteArray wave;
        QDataStream out(&wave, QIODevice::WriteOnly);
        // RIFF stores its numbers low byte first, while QDataStream writes high byte first by
        // default.
        out.setByteOrder(QDataStream::LittleEndian);
        // 8000 samples a second for a tenth of a second, at one byte each, make 800 bytes.
        const quint32 dataBytes = 800;
        out.writeRawData("RIFF", 4);
        // The size counts what follows it: 4 bytes for WAVE, 24 for the format chunk, 8 for the
        // data header and the 800 samples, 836 in all.
        out << quint32(36 + dataBytes);
        out.writeRawData("WAVEfmt ", 8);
        // A 16-byte format chunk: PCM, one channel, 8000 samples and 8000 bytes a second, 1 byte
        // per sample frame, 8 bits per sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(8000) << quint16(1) << quint16(8);
        out.writeRawData("data", 4);
        out << dataBytes;
        // Samples of 8 bits are unsigned, so silence is the middle value 0x80 and not 0.
        wave.append(QByteArray(dataBytes, char(0x80)));
        QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("sounds"))));
        const QString wav = write(QStringLiteral("sounds/beep.wav"), wave);
        QString windowsStyle = wav;
        windowsStyle.replace(u'/', u'\\');
        SystemAPI().PlaySound(windowsStyle, SystemAPI::Synchronous);
        SystemAPI().PlaySound(wav, SystemAPI::Asynchronous);
        // Both calls are listed in order, and the path given with backslashes is recorded with
        // forward slashes.
        QCOMPARE(SoundPlayer::played(), QStringList({wav, wav}));
    }

    void foldersThatDoNotExistHereAreEmpty()
    {
        SystemAPI api;
        QCOMPARE(api.GetWindowsDirectory(), QString());
        QCOMPARE(api.GetSystemDirectory(), QString());
    }

    void newSettingHolderIsEmptyAndKeepsTextsAsWritten()
    {
        ApplicationSetting s;
        const QList<QString (ApplicationSetting::*)() const> readers = {
            &ApplicationSetting::Version, &ApplicationSetting::ConnectionString,
            &ApplicationSetting::DatabaseFilename, &ApplicationSetting::EmptyDatabaseFilename,
            &ApplicationSetting::BaseDirectory, &ApplicationSetting::PasswordList,
            &ApplicationSetting::ConversionDatabaseFilename, &ApplicationSetting::HostApplicationName,
            &ApplicationSetting::AdministrationModule, &ApplicationSetting::AssessmentModule,
            &ApplicationSetting::AdminHTML, &ApplicationSetting::AdminPDF, &ApplicationSetting::GuideHTML,
            &ApplicationSetting::GuidePDF};
        // Guards only the list above; a getter added to the class has to be added there by hand.
        QCOMPARE(readers.size(), 14);
        for (auto read : readers)
            QCOMPARE((s.*read)(), QString());

        s.setConnectionString(QStringLiteral("Provider=x;Data Source=/old.mdb"));
        // Setting the file name neither trims its blanks nor rewrites the connection string, which
        // goes on naming the old file.
        s.setDatabaseFilename(QStringLiteral("  /new.mdb "));
        QCOMPARE(s.DatabaseFilename(), QStringLiteral("  /new.mdb "));
        QCOMPARE(s.ConnectionString(), QStringLiteral("Provider=x;Data Source=/old.mdb"));
        s.setPasswordList(QStringLiteral("Beta, alpha"));
        QCOMPARE(s.PasswordList(), QStringLiteral("Beta, alpha"));
        s.setPasswordList(QString());
        QCOMPARE(s.PasswordList(), QString());
        QCOMPARE(s.Version(), QString());
    }
};

QTEST_MAIN(TestSystemApi)
#include "tst_systemapi.moc"
