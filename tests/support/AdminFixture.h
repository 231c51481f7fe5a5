/*
 * Gives each test a throwaway set of folders and points the program at it through environment
 * variables and process-wide hooks, so only one fixture should be alive at a time. Constructing it
 * makes no database and starts nothing: a test first calls makeDatabase, usually on the fixture's
 * own database path, and then start. What the program does outside its windows is collected in
 * lists that the test reads afterwards. Destruction closes the windows first and then takes down
 * the hooks that point back into the fixture.
 */
#pragma once
// Shared set-up of the administration program's tests: a program folder with product.ini, a
// common application-data folder, a runtime folder for the launch token, a working database
// made from the schema, and every seam scripted (boxes, launcher, document opener, sound).

#include "platform/Navigation.h"
#include "admin/core/AdminScreens.h"
#include "admin/core/AdminState.h"
#include "admin/core/AdminStartWindow.h"
#include "common/DbUi.h"
#include "common/Schema.h"
#include "common/launch/LaunchToken.h"
#include "controls/hotlabel/HotLabel.h"
#include "ScreenTestInput.h"
#include "platform/DocumentOpener.h"
#include "platform/Launcher.h"
#include "platform/Navigator.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct LaunchRecord
{
    QString program;
    QStringList args;
};

class AdminFixture : public ScreenTestInput
{
public:
    // Declared first so that it is destroyed last: the folders are removed only after the other
    // members are gone.
    QTemporaryDir tmp;
    QString program, common, dataFolder, database;
    QList<LaunchRecord> launched;
    // Exit codes in the order they came; -1 is also what the database helpers' abort leaves here.
    QList<int> exits;
    std::unique_ptr<AdminStartWindow> startWindow;

    AdminFixture()
    {
        program = tmp.filePath("program");
        common = tmp.filePath("common");
        dataFolder = common + "/Vamor Research/KIVO Vavu/5.0/";
        database = dataFolder + "KIVORuzaData.mdb";
        QDir().mkpath(program);
        QDir().mkpath(dataFolder);
        QDir().mkpath(tmp.filePath("runtime"));
        // Owner-only access, as the XDG rules demand of a runtime folder.
        QFile::setPermissions(tmp.filePath("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("KIVO_COMMON_APPDATA", common.toUtf8());
        qputenv("XDG_RUNTIME_DIR", tmp.filePath("runtime").toUtf8());
        writeIni("[SETTINGS]\ndatabase_sharepath=\n");

        resetAdminState();
        adminState().programFolder = program;
        kivo::Prompt::setScripted(true);
        kivo::Prompt::clearShown();
        kivo::SoundPlayer::setTestMode(true);
        kivo::SoundPlayer::clearPlayed();
        kivo::Launcher::setRecorder([this](const QString &p, const QStringList &a) {
            launched.append({p, a});
            return true;
        });
        Navigation::setExitHandler([this](int code) { exits.append(code); });
        kivo::DbUi ui;
        // The answer is fixed to Ignore, whatever the scripted box returns; the box is shown only
        // so that it gets recorded.
        ui.abortRetryIgnore = [](const QString &title, const QString &text) {
            kivo::Prompt::message(text, kivo::PromptButtons::AbortRetryIgnore, kivo::PromptIcon::Critical, title);
            return kivo::AdoBoxAnswer::Ignore;
        };
        ui.okBox = [](const QString &text) { kivo::Prompt::message(text); };
        ui.abortProgram = [this] { exits.append(-1); };
        kivo::setDbUi(ui);
        registerAdminScreens();
        kivo::Navigator::instance().setShowFullScreen(false);
    }

    ~AdminFixture()
    {
        Navigation::closeAll();
        startWindow.reset();
        // Objects given to deleteLater wait for an event loop, and none runs here, so their
        // deletion is forced while the fixture's members still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kivo::Launcher::clearRecorder();
        kivo::DocumentOpener::clearHandler();
        Navigation::setExitHandler({});
        qunsetenv(kivo::kLaunchTokenVariable);
    }

    // Replaces the whole file, so the text must hold every setting the test needs. A failed open
    // marks the test failed but returns only from here; the caller runs on.
    void writeIni(const QByteArray &text) const
    {
        QFile f(program + "/product.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A version 5.1 working database with the product's row and `people` persons.
    static void makeDatabase(const QString &path, int people = 0, const QString &adminPassword = QString(),
                             const QVariant &xtraInteger = 0, const QVariant &institution = QString())
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        kivo::Connection c;
        c.openFile(path);
        kivo::schema::createWorkingDatabase(c, adminPassword);
        c.execute("UPDATE Customer_Details SET Xtra_Integer = ?x, Institution = ?i",
                  {{"x", xtraInteger}, {"i", institution}});
        // The codes differ only by the index: 0 gives SMIANN000ABC, and 10 gives SMIANN0010ABC,
        // one character longer.
        for (int i = 0; i < people; ++i)
            c.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, 'Smith', 'Ann')",
                      {{"c", QStringLiteral("SMIANN00%1ABC").arg(i)}});
    }

    // The start of the program as the shell makes it: the token handed over, the launch argument.
    bool start(const QStringList &args = {"739154"}, bool withToken = true)
    {
        // Without a token the variable is removed, so that one left by an earlier start cannot
        // stand in for it.
        if (withToken)
            kivo::issueLaunchToken();
        else
            qunsetenv(kivo::kLaunchTokenVariable);
        startWindow = std::make_unique<AdminStartWindow>(args);
        if (!startWindow->Form_Load())
            return false;
        // Called directly, so the test does not wait for the timer to fire.
        startWindow->Timer1_Timer();
        settle();
        return true;
    }

    QList<kivo::PromptRecord> boxes() const { return kivo::Prompt::shown(); }
};
