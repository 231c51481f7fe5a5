#include "assessment/core/AssessmentStartWindow.h"

#include "platform/Navigation.h"
#include "assessment/core/AssessmentState.h"
#include "common/datafolder/DataFolder.h"
#include "common/launch/ModuleLaunch.h"
#include "platform/OleColor.h"
#include "platform/Prompt.h"
#include "platform/SoundPlayer.h"
#include "platform/TaskBar.h"
#include "platform/db/ConnectionString.h"

#include <QCoreApplication>
#include <QTimer>

AssessmentStartWindow::AssessmentStartWindow(const QStringList &arguments, QWidget *parent) : QWidget(parent), m_arguments(arguments)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Form8"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    kivo::setBackdrop(this); // every screen stands over this window
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, kivo::oleColor(0x00E0E0E0));
    setPalette(p);
}

bool AssessmentStartWindow::Form_Load()
{
    AssessmentState &s = assessmentState();
    if (s.programFolder.isEmpty())
        s.programFolder = QCoreApplication::applicationDirPath();
    s.launch = kivo::LaunchArguments::forProgramFolder(s.programFolder);
    if (!kivo::acceptModuleLaunch(m_arguments, s.launch)) {
        Navigation::endProgram(true);
        return false;
    }
    QTimer::singleShot(1000, this, &AssessmentStartWindow::Timer1_Timer);
    return true;
}

void AssessmentStartWindow::Timer1_Timer()
{
    if (m_roadDone) // the road runs once, whoever calls it first
        return;
    m_roadDone = true;
    // The first window is up: the sound output gets ready beside the road, before the first instruction.
    kivo::SoundPlayer::prepare();
    AssessmentState &s = assessmentState();

    // The same rule as the shell and the administration program, so all three use one database.
    const kivo::DataFolder folder = kivo::resolveDataFolder(s.programFolder);
    for (const kivo::FolderBox &box : kivo::moduleFolderBoxes(folder, QStringLiteral("KivoTest")))
        kivo::Prompt::message(box.text, kivo::PromptButtons::Ok,
                              box.critical ? kivo::PromptIcon::Critical : kivo::PromptIcon::None, box.title);
    if (!folder.found()) {
        Navigation::endProgram(false, 1);
        return;
    }

    s.workingDatabasePath = folder.workingDatabasePath;
    s.templatePath = folder.templatePath;
    s.dataFolder = folder.dataFolder;
    s.imageConnectionString = kivo::connectionStringFor(folder.imageDatabasePath);
    s.dataConnectionString = kivo::connectionStringFor(s.workingDatabasePath);

    // A database that cannot be opened is reported by the first screen that reads it.
    Navigation::show(QStringLiteral("Form77"));
}
