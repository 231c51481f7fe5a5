// Window titles as the desktop shows them (_NET_WM_NAME on a real X server with a window
// manager): a box or screen reads its own title and nothing else; a box without a title of its
// own reads the program's title.
#include "platform/ProgramName.h"
#include "platform/Prompt.h"
#include "platform/ScreenBase.h"
#include "XWindowState.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

using namespace kivo;

class WindowTitlesTest : public QObject
{
    Q_OBJECT

private:
    // Opens a box, reads the title of the window on show once the window manager has it, closes it.
    static QString titleOfBox(const std::function<void()> &open)
    {
        QString seen = QStringLiteral("<no box>");
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !xwindow::isManaged(box))
                return;
            poll.stop();
            seen = xwindow::title(box);
            box->reject();
        });
        poll.start();
        open();
        return seen;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        nameProgram(QStringLiteral("KivoAdmin"), QStringLiteral("KIVO Vavu"));
        Prompt::setScripted(false);
    }

    void boxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << "message" << "Saving" << "Saving";
        QTest::newRow("error message") << "message" << "Error" << "Error";
        QTest::newRow("message without a title") << "message" << "" << "KIVO Vavu";
        QTest::newRow("input") << "input" << "Surname" << "Surname";
        QTest::newRow("input without a title") << "input" << "" << "KIVO Vavu";
        QTest::newRow("password") << "password" << "Security check" << "Security check";
    }
    void boxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, shown);
        const QString seen = titleOfBox([&] {
            if (kind == "message")
                Prompt::message(QStringLiteral("Text"), PromptButtons::Ok, PromptIcon::None, title);
            else if (kind == "input")
                Prompt::input(QStringLiteral("Text"), title);
            else
                Prompt::password(QStringLiteral("Text"), title);
        });
        QCOMPARE(seen, shown);
    }

    void screens()
    {
        for (const QString &title : {QStringLiteral("KIVO Vavu"), QStringLiteral("Form27")}) {
            ScreenBase screen;
            screen.setWindowTitle(title);
            screen.showScreen();
            QVERIFY(xwindow::managed(&screen));
            QCOMPARE(xwindow::title(&screen), title);
        }
    }
};

QTEST_MAIN(WindowTitlesTest)
#include "tst_windowtitles.moc"
