/*
 * Lays out a small installation in a temporary folder, points the environment at it and replaces
 * process-wide hooks with lambdas that append to this object's lists. A test builds the fixture,
 * may rewrite files or call newSetting(), runs shell code, then reads reports, launched, ended and
 * shownTexts(). The hooks, the environment and shellState() belong to the whole process, so one
 * fixture must be gone before the next is built.
 */
#pragma once
// Shared set-up of the shell's tests: a program folder with product.ini and the logo, a common
// application-data folder whose default data folder holds the empty template, a runtime folder for
// the launch token, and every seam scripted (boxes, error reports, launcher, ending the program).

#include "common/Password.h"
#include "common/Schema.h"
#include "library/ApplicationSetting.h"
#include "library/ErrorReporter.h"
#include "library/ErrorReportWindow.h"
#include "platform/Launcher.h"
#include "platform/Prompt.h"
#include "platform/db/Connection.h"
#include "shell/LocaleInfo.h"
#include "shell/ShellState.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

struct ReportRecord
{
    QString title;
    QString number;
    QStringList lines; // message, then the trace lines
};

struct LaunchRecord
{
    QString program;
    QStringList args;
};

class ShellFixture
{
public:
    QTemporaryDir tmp;
    QString program, common, dataFolder;
    QList<ReportRecord> reports;
    QList<LaunchRecord> launched;
    QList<int> ended;
    // Owned here, while shellState() holds a plain pointer to the same object.
    std::unique_ptr<kivo::ApplicationSetting> setting;

    // The passwords form one comma-separated list: "a,b" stores two hashes in the template
    // database.
    explicit ShellFixture(const QString &adminPasswords = QStringLiteral("Secret1"))
    {
        program = tmp.filePath("program");
        common = tmp.filePath("common");
        dataFolder = common + "/Vamor Research/KIVO Vavu/5.0/";
        QDir().mkpath(program + "/pictures/logos");
        QDir().mkpath(dataFolder);
        const QString runtime = tmp.filePath("runtime");
        QDir().mkpath(runtime);
        // Mode 0700, as the XDG rules ask of a runtime folder.
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("KIVO_COMMON_APPDATA", common.toUtf8());
        qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
        qunsetenv("KIVO_LAUNCH_TOKEN");

        writeIni(standardIni());
        // At 96 dpi a pixel is 15 twips, so 20 x 40 pixels give these sizes.
        writeLogo(20, 40); // 300 x 600 twips
        makeDatabase(dataFolder + "KIVORuzaEmptyDatabase.mdb", adminPasswords);

        // The reset comes before the program folder is set, so that it cannot undo that
        // assignment.
        resetShellState();
        shellState().programFolder = program;
        kivo::Prompt::setScripted(true);
        kivo::Prompt::clearShown();
        kivo::ErrorReporter::setDisplayHook([this](kivo::ErrorReportWindow &form) {
            ReportRecord r;
            r.title = form.windowTitle();
            r.number = form.lblErrorNumber->text();
            // A blank label is recorded too, so positions in lines match those of the labels.
            for (const QLabel *line : form.lblError)
                r.lines.append(line->text());
            reports.append(r);
        });
        kivo::Launcher::setRecorder([this](const QString &p, const QStringList &a) {
            launched.append({p, a});
            return true;
        });
        setEndProgramHandler([this](int code) {
            ended.append(code);
            // Unwinds out of the code that ended the program, so that nothing after that call runs
            // and the test process lives on; the code is stored first, and the test has to catch
            // the exception.
            throw ProgramEnded{code};
        });
        LocaleInfo::setLocaleValueHook(nullptr);
    }

    ~ShellFixture()
    {
        // Members are destroyed after this body, so the shared pointer is cleared while its object
        // still exists.
        shellState().setting = nullptr;
        kivo::ErrorReporter::setDisplayHook(nullptr);
        kivo::Launcher::clearRecorder();
        setEndProgramHandler(nullptr);
        LocaleInfo::setLocaleValueHook(nullptr);
        qunsetenv("KIVO_LAUNCH_TOKEN");
    }

    // shareLine lands at the end of [SETTINGS] and brings its own newline. The allusersextension
    // and emptydatabase values must match the folder and file name that the constructor uses.
    static QByteArray standardIni(const QByteArray &shareLine = "database_sharepath=\n")
    {
        return "[SETUP]\nproductid=5010\n[SETTINGS]\nversionnumber=Version 5.1\n"
               "adminpdf=/Manuals/AdminManual.pdf\nguidepdf=/Manuals/SoftwareGuide.pdf\n"
               "database=KIVORuzaData.mdb\nemptydatabase=KIVORuzaEmptyDatabase.mdb\n"
               "allusersextension=/Vamor Research/KIVO Vavu/5.0/\nadministration=/KivoAdmin\nassessment=/KivoTest\n"
               + shareLine;
    }

    void writeIni(const QByteArray &text) const
    {
        QFile ini(program + "/product.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }

    void writeLogo(int width, int height) const
    {
        QImage logo(width, height, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        QVERIFY(logo.save(program + "/pictures/logos/logo.bmp", "BMP"));
    }

    // A working database with the product row; the list is stored as hashes, one per entry.
    static void makeDatabase(const QString &path, const QString &passwords)
    {
        // Entries are not trimmed: "a, b" hashes " b" with its space.
        QStringList stored;
        for (const QString &entry : passwords.split(','))
            stored.append(kivo::hashPassword(entry));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        kivo::Connection c;
        c.openFile(path);
        kivo::schema::createWorkingDatabase(c, stored.join(','));
        c.close();
    }

    void writeFile(const QString &path, const QByteArray &content) const
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // A file that cannot be opened gives the same empty result as an empty file.
    static QByteArray readFile(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A settings object as the road creates it, then filled by GetInitialisationData.
    kivo::ApplicationSetting &newSetting()
    {
        // A second call destroys the earlier object, so references from the first call no longer
        // hold.
        setting = std::make_unique<kivo::ApplicationSetting>();
        shellState().setting = setting.get();
        return *setting;
    }

    QStringList shownTexts() const
    {
        QStringList texts;
        for (const kivo::PromptRecord &r : kivo::Prompt::shown())
            texts.append(r.text);
        return texts;
    }
};
