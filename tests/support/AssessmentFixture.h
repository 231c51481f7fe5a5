#pragma once
// Shared set-up of the assessment program's tests: a program folder with product.ini, a common
// application-data folder, a runtime folder for the launch token, a working database made from the
// schema with a full matrix bank, and every seam scripted (boxes, launcher, sound, instant waits).

#include "platform/Navigation.h"
#include "assessment/core/AssessmentScreens.h"
#include "assessment/core/AssessmentState.h"
#include "assessment/core/AssessmentStartWindow.h"
#include "common/DbUi.h"
#include "common/Schema.h"
#include "common/launch/LaunchToken.h"
#include "controls/hotlabel/HotLabel.h"
#include "ScreenTestInput.h"
#include "platform/Launcher.h"
#include "platform/Navigator.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "platform/Wait.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

class AssessmentFixture : public ScreenTestInput
{
public:
    QTemporaryDir tmp;
    QString program, common, dataFolder, database;
    QList<LaunchRecord> launched;
    QList<int> exits;
    std::unique_ptr<AssessmentStartWindow> startWindow;

    AssessmentFixture()
    {
        program = tmp.filePath("program");
        common = tmp.filePath("common");
        dataFolder = common + "/Vamor Research/KIVO Vavu/5.0/";
        database = dataFolder + "KIVORuzaData.mdb";
        QDir().mkpath(program);
        QDir().mkpath(dataFolder);
        QDir().mkpath(tmp.filePath("runtime"));
        QFile::setPermissions(tmp.filePath("runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("KIVO_COMMON_APPDATA", common.toUtf8());
        qputenv("XDG_RUNTIME_DIR", tmp.filePath("runtime").toUtf8());
        writeIni("[SETTINGS]\ndatabase_sharepath=\n");

        resetAssessmentState();
        assessmentState().programFolder = program;
        kivo::Prompt::setScripted(true);
        kivo::Prompt::clearShown();
        kivo::SoundPlayer::setTestMode(true);
        kivo::Wait::setInstant(true);
        kivo::Launcher::setRecorder([this](const QString &p, const QStringList &a) {
            launched.append({p, a});
            return true;
        });
        Navigation::setExitHandler([this](int code) { exits.append(code); });
        kivo::DbUi ui;
        ui.abortRetryIgnore = [](const QString &title, const QString &text) {
            kivo::Prompt::message(text, kivo::PromptButtons::AbortRetryIgnore, kivo::PromptIcon::Critical, title);
            return kivo::AdoBoxAnswer::Ignore;
        };
        ui.okBox = [](const QString &text) { kivo::Prompt::message(text); };
        ui.abortProgram = [this] { exits.append(-1); };
        kivo::setDbUi(ui);
        registerAssessmentScreens();
        kivo::Navigator::instance().setShowFullScreen(false);
    }

    ~AssessmentFixture()
    {
        Navigation::closeAll();
        startWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kivo::Launcher::clearRecorder();
        Navigation::setExitHandler({});
        qunsetenv(kivo::kLaunchTokenVariable);
    }

    void writeIni(const QByteArray &text) const
    {
        QFile f(program + "/product.ini");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // A working database with `people` persons and a matrix bank of `items` rows (P_Value of item n
    // is n / 100). The schema is made once per test run and copied.
    static void makeDatabase(const QString &path, int people = 0, int items = 57)
    {
        static QTemporaryDir cache;
        const QString base = cache.filePath("base.mdb");
        if (!QFile::exists(base)) {
            QFile file(base);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            kivo::Connection c;
            c.openFile(base);
            kivo::schema::createWorkingDatabase(c, QString());
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile::remove(path);
        QVERIFY(QFile::copy(base, path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        kivo::Connection c;
        c.openFile(path);
        c.beginImmediate();
        for (int i = 0; i < people; ++i)
            c.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, 'Smith', 'Ann')",
                      {{"c", QStringLiteral("SMIANN00%1ABC").arg(i)}});
        for (int i = 0; i < items; ++i)
            c.execute("INSERT INTO Reasoning_Items (P_Value) VALUES (?p)", {{"p", i / 100.0}});
        c.commit();
    }

    static void addPeople(const QString &path, int people, int from)
    {
        kivo::Connection c;
        c.openFile(path);
        for (int i = from; i < from + people; ++i)
            c.execute("INSERT INTO People (StudentCode, Surname, Forename) VALUES (?c, 'Jones', 'Bo')",
                      {{"c", QStringLiteral("JONBO0%1XYZ").arg(i, 2, 10, QLatin1Char('0'))}});
    }

    // The start of the program as the shell makes it: the token handed over, the launch argument;
    // then the start-up road and the module menu's opening, without their waits.
    bool start(const QStringList &args = {"739154"}, bool withToken = true)
    {
        if (withToken)
            kivo::issueLaunchToken();
        else
            qunsetenv(kivo::kLaunchTokenVariable);
        startWindow = std::make_unique<AssessmentStartWindow>(args);
        if (!startWindow->Form_Load())
            return false;
        startWindow->Timer1_Timer();
        settle();
        openMenu();
        return true;
    }

    // Runs the module menu's opening at once when it is on show.
    static void openMenu();

    QList<kivo::PromptRecord> boxes() const { return kivo::Prompt::shown(); }
};

#include "assessment/core/ModuleMenu.h"

inline void AssessmentFixture::openMenu()
{
    if (auto *menu = qobject_cast<ModuleMenu *>(Navigation::current()))
        menu->Timer1_Timer();
}
