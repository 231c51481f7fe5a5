/*
 * Checks starting programs, opening documents and sending mail without disturbing the real
 * desktop. Two techniques are used: a callback put in place of the outside step, or a recorder
 * program that writes its arguments, and on request its standard input, to the file named in
 * KIVO_STUB_OUT, which readWhenThere then reads. Callbacks, the sendmail path and environment
 * variables are process-wide, so the tests put them back at their end; a leftover would steer the
 * tests that run later.
 */
#include "platform/DocumentOpener.h"
#include "platform/Launcher.h"
#include "platform/Mailer.h"

#include <QDesktopServices>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace kivo;

// Makes the enum usable as a column type in the mailto table below. The macro has to stand at
// global scope, hence the qualified name despite the using directive.
Q_DECLARE_METATYPE(kivo::MailResult)

// Takes the links that would go to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    // Called by name through the meta-object system: setUrlHandler gets the string "open", so
    // renaming this slot or making it an ordinary method would still compile but no link would
    // arrive.
    void open(const QUrl &url) { urls.append(url); }
};

class TstLaunching : public QObject
{
    Q_OBJECT

private slots:
    void launcherStartsTheProgramWithItsArguments();
    void launcherRecorderAndMissingProgram();
    void documentOpenerTellsMissingFileFromNoHandler();
    void mailGoesThroughSendmail();
    void mailRefusesHeaderInjectionAndBadAddresses_data();
    void mailRefusesHeaderInjectionAndBadAddresses();
    void mailtoLinkKeepsTheBodyWhole();
    void failingSendmailIsAnError();
    void mailtoNeedsTheDesktopsMailProgram_data();
    void mailtoNeedsTheDesktopsMailProgram();

private:
    static QString readWhenThere(const QString &path);
};

QString TstLaunching::readWhenThere(const QString &path)
{
    QFile f(path);
    // Polls for up to 100 x 50 ms, about five seconds, because the file is written by another
    // process. On a timeout the open fails and an empty string comes back, which then fails the
    // caller's comparison.
    for (int i = 0; i < 100 && !f.exists(); ++i)
        QTest::qWait(50);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void TstLaunching::launcherStartsTheProgramWithItsArguments()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("started.txt");
    // Set before the start, because the child process inherits the environment as it is at that
    // moment.
    qputenv("KIVO_STUB_OUT", out.toUtf8());
    // An argument with blanks, quotes and shell characters arrives as one argument, untouched.
    QVERIFY(Launcher::start(KIVO_STUB_RECORDER, {"123456", "a b \"c\"; rm -rf ~ $(x)"}));
    QCOMPARE(readWhenThere(out), QStringLiteral("args:\n123456\na b \"c\"; rm -rf ~ $(x)\n"));
    qunsetenv("KIVO_STUB_OUT");
}

void TstLaunching::launcherRecorderAndMissingProgram()
{
    QTemporaryDir dir;
    QVERIFY(!Launcher::start(dir.filePath("NoSuchProgram"), {}));

    QString program;
    QStringList args;
    // Takes the place of the real start and reports success, so the Windows path need not exist.
    // The lambda writes into locals of this function, which is why it is cleared before they go
    // out of scope.
    Launcher::setRecorder([&](const QString &p, const QStringList &a) {
        program = p;
        args = a;
        return true;
    });
    QVERIFY(Launcher::start("C:\\Kivo\\KivoShell", {"321"}));
    // The recorder sees the path after its backslashes have been turned into slashes, so the
    // conversion happens before the start and not inside it.
    QCOMPARE(program, QStringLiteral("C:/Kivo/KivoShell"));
    QCOMPARE(args, QStringList({"321"}));
    Launcher::clearRecorder();
}

void TstLaunching::documentOpenerTellsMissingFileFromNoHandler()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("Manuals"));
    const QString manual = dir.filePath("Manuals/Software Guide.htm");
    QFile f(manual);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();

    QList<QUrl> opened;
    DocumentOpener::setHandler([&](const QUrl &u) {
        opened.append(u);
        return true;
    });
    // The handler accepts whatever it gets, so the results below show the opener's own checks. The
    // mixed separators must end up as the same file URL as the clean path.
    QCOMPARE(DocumentOpener::open(dir.path() + "\\Manuals\\Software Guide.htm"), OpenResult::Ok);
    QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(manual)}));
    QCOMPARE(DocumentOpener::open(dir.filePath("Manuals/none.htm")), OpenResult::FileNotFound);
    QCOMPARE(DocumentOpener::open(dir.filePath("Manuals")), OpenResult::FileNotFound); // a folder
    // Still one entry: the missing file and the folder were turned down before the handler was
    // asked.
    QCOMPARE(opened.size(), 1);

    // With an existing file, a handler that answers false is the one remaining reason for failure,
    // and it is reported differently from a missing file.
    DocumentOpener::setHandler([](const QUrl &) { return false; });
    QCOMPARE(DocumentOpener::open(manual), OpenResult::NoHandler);
    DocumentOpener::clearHandler();
}

void TstLaunching::mailGoesThroughSendmail()
{
    QTemporaryDir dir;
    const QString out = dir.filePath("mail.txt");
    qputenv("KIVO_STUB_OUT", out.toUtf8());
    // Makes the recorder copy its standard input below the arguments, where the message text is
    // handed over.
    qputenv("KIVO_STUB_READ_STDIN", "1");
    Mailer::setSendmailPath(KIVO_STUB_RECORDER);
    QString error;
    // The line break in the subject must become one blank, so that "Bcc:" stays subject text and
    // does not start a header of its own. The lone dot in the body tests "-i": without that option
    // sendmail takes such a line as the end of the message and drops the rest.
    QVERIFY2(Mailer::send("support@example.org", "Error report\r\nBcc: victim@example.org",
                          "Error # 5 in frmMenu\n.\nline after a lone dot", &error)
                 == kivo::MailResult::Sent,
             qPrintable(error));
    QCOMPARE(readWhenThere(out), QStringLiteral("args:\n-i\n--\nsupport@example.org\nstdin:\n"
                                                "To: support@example.org\n"
                                                "Subject: Error report Bcc: victim@example.org\n"
                                                "MIME-Version: 1.0\n"
                                                "Content-Type: text/plain; charset=UTF-8\n"
                                                "Content-Transfer-Encoding: 8bit\n"
                                                "\n"
                                                "Error # 5 in frmMenu\n.\nline after a lone dot\n"));
    qunsetenv("KIVO_STUB_OUT");
    qunsetenv("KIVO_STUB_READ_STDIN");
    Mailer::setSendmailPath({});

    // A subject outside ASCII travels as a Base64 encoded word, since mail headers are ASCII by
    // tradition. Index 1 is the Subject line, after To.
    QCOMPARE(Mailer::composeMessage("a@b.c", "Fehler: Größe", "x").split('\n').at(1),
             QByteArray("Subject: =?UTF-8?B?") + QString("Fehler: Größe").toUtf8().toBase64() + "?=");
}

void TstLaunching::mailRefusesHeaderInjectionAndBadAddresses_data()
{
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("plain address") << "support@example.org" << true;
    QTest::newRow("blanks round it") << "  support@example.org " << true;
    QTest::newRow("second header after a line break") << "a@example.org\nBcc: b@example.org" << false;
    // A comma would turn one address into two, so it is refused and not passed on.
    QTest::newRow("two recipients") << "a@example.org,b@example.org" << false;
    QTest::newRow("sendmail option") << "-oQtmp@example.org" << true; // passed after "--", never an option
    QTest::newRow("empty") << "" << false;
    QTest::newRow("no domain") << "support" << false;
}

void TstLaunching::mailRefusesHeaderInjectionAndBadAddresses()
{
    QFETCH(QString, to);
    QFETCH(bool, accepted);
    int sent = 0;
    QString gotTo;
    // Counts calls as well as keeping the address. A refused address must leave the count at 0,
    // which shows that the check comes before the transport; an accepted one arrives without its
    // outer blanks.
    Mailer::setTransport([&](const QString &t, const QString &, const QString &, QString *) {
        ++sent;
        gotTo = t;
        return kivo::MailResult::Sent;
    });
    QString error;
    QCOMPARE(Mailer::send(to, "s", "b", &error), accepted ? kivo::MailResult::Sent : kivo::MailResult::Failed);
    QCOMPARE(sent, accepted ? 1 : 0);
    if (accepted)
        QCOMPARE(gotTo, to.trimmed());
    else
        QVERIFY(error.startsWith("The mail address"));
    Mailer::clearTransport();
}

void TstLaunching::mailtoLinkKeepsTheBodyWhole()
{
    const QString url = Mailer::mailtoUrl("support@example.org", "Error report", "a+b & c=d\nnext line");
    // An unescaped '&' would end the body at "a+b " and start a new field, and some mail programs
    // read '+' as a blank. Hence '+' becomes %2B, '&' %26, '=' %3D and the line break %0A.
    QCOMPARE(url, QStringLiteral("mailto:support@example.org?subject=Error%20report&body=a%2Bb%20%26%20c%3Dd%0Anext%20line"));
}

void TstLaunching::failingSendmailIsAnError()
{
    QTemporaryDir dir;
    qputenv("KIVO_STUB_OUT", dir.filePath("m.txt").toUtf8());
    qputenv("KIVO_STUB_READ_STDIN", "1");
    // The recorder starts and takes the message as usual but ends with this exit code, so the
    // failure can be seen in the exit status alone. Any output of the program stays out of the
    // error text.
    qputenv("KIVO_STUB_EXIT", "75");
    Mailer::setSendmailPath(KIVO_STUB_RECORDER);
    QString error;
    QCOMPARE(Mailer::send("support@example.org", "s", "b", &error), kivo::MailResult::Failed);
    QCOMPARE(error, QStringLiteral("The mail could not be sent."));
    qunsetenv("KIVO_STUB_EXIT");
    qunsetenv("KIVO_STUB_OUT");
    qunsetenv("KIVO_STUB_READ_STDIN");
    Mailer::setSendmailPath({});
}

void TstLaunching::mailtoNeedsTheDesktopsMailProgram_data()
{
    QTest::addColumn<bool>("askXdgMime"); // the real question, to a stand-in xdg-mime; else the test seam
    QTest::addColumn<QString>("handler");
    QTest::addColumn<MailResult>("result");
    QTest::newRow("mail program set") << false << "mail-client.desktop" << MailResult::DraftOpened;
    QTest::newRow("none set") << false << "" << MailResult::NoMailProgram;
    QTest::newRow("xdg-mime names one") << true << "mail-client.desktop" << MailResult::DraftOpened;
    QTest::newRow("xdg-mime names none") << true << "" << MailResult::NoMailProgram;
}

// Without sendmail the mail opens in the desktop's mailto: program; where the desktop has none,
// nothing is opened (the link would end in a browser page) and the caller learns so.
void TstLaunching::mailtoNeedsTheDesktopsMailProgram()
{
    QFETCH(bool, askXdgMime);
    QFETCH(QString, handler);
    QFETCH(MailResult, result);

    QTemporaryDir dir;
    const QByteArray path = qgetenv("PATH");
    if (askXdgMime) {
        QFile script(dir.filePath("xdg-mime"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Answers just the exact query for the mailto handler. Another question prints nothing,
        // yet "exit 0" still reports success, so the caller has to judge by the output. For an
        // empty handler a blank line is printed, which must count as no program.
        script.write("#!/bin/sh\n[ \"$*\" = \"query default x-scheme-handler/mailto\" ] && echo '" + handler.toUtf8()
                     + "'\nexit 0\n");
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        // Put in front of the old PATH, so this script is found before an installed xdg-mime while
        // the shell's own tools stay reachable.
        qputenv("PATH", dir.path().toUtf8() + ':' + path);
    } else {
        Mailer::setMailtoHandlerQuery([handler] { return std::optional<QString>(handler); });
    }
    // Points at a file that does not exist, which forces the fallback to the mailto link even on a
    // machine with sendmail.
    Mailer::setSendmailPath(dir.filePath("no-sendmail"));
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &desktop, "open");

    QString error;
    const MailResult got = Mailer::send("support@example.org", "Error Report", "body", &error);

    // Everything is restored before the first comparison, because a failing QCOMPARE returns at
    // once and would otherwise leave the changed PATH and a handler pointing to a destroyed object
    // for the next row.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    Mailer::setSendmailPath({});
    Mailer::setMailtoHandlerQuery(nullptr);
    qputenv("PATH", path);

    QCOMPARE(got, result);
    if (result == MailResult::DraftOpened) {
        // Comparing the whole list also proves that the link was opened exactly once.
        QCOMPARE(desktop.urls, QList<QUrl>{QUrl(Mailer::mailtoUrl("support@example.org", "Error Report", "body"))});
    } else {
        QVERIFY(desktop.urls.isEmpty());
        QCOMPARE(error, QStringLiteral("No e-mail program was found on this computer."));
    }
}

QTEST_GUILESS_MAIN(TstLaunching)
#include "tst_launching.moc"
