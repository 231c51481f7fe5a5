#include "shell/WaitScreen.h"

#include "library/ApplicationSetting.h"
#include "library/ErrorReporter.h"
#include "platform/CenterObject.h"
#include "platform/Twips.h"
#include "shell/ShellLayout.h"
#include "shell/ShellLook.h"
#include "shell/ShellState.h"
#include "shell/StartupMenu.h"
#include "shell/StartPasswordScreen.h"
#include "shell/ReturnPasswordScreen.h"
#include "shell/StartupRoad.h"

#include <QLabel>
#include <QTimer>

WaitScreen::WaitScreen(QWidget *parent) : QWidget(parent)
{
    shelllook::makeBlackScreen(this, QStringLiteral("frmMain"), QStringLiteral("Main Form"));
    resize(kivo::twipsSize(8370, 6030));
    // The text comes after the first paint: showing the program's first text loads the fonts, and the
    // black screen should not wait for that. Until then the label is empty, and hidden, so that the
    // window is mapped before the font work starts rather than after it.
    lblDialogue = shelllook::label(this, QStringLiteral("lblDialogue"), QString(), 0, 0, 5175, 375,
                                   QStringLiteral("Verdana"), 15.75, 0x0000FFFF, Qt::AlignCenter, true);
    lblDialogue->hide();
    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    tmrDelay->setInterval(1000);
    connect(tmrDelay, &QTimer::timeout, this, &WaitScreen::tmrDelay_Timer);
    tmrDelay->start();
}

WaitScreen::~WaitScreen() = default;

void WaitScreen::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    QTimer::singleShot(0, lblDialogue, [label = lblDialogue] {
        label->setText(QStringLiteral("Please wait..."));
        label->show();
    });
}

void WaitScreen::Form_Load()
{
    StartupRoad::ExpandObject(this);
    kivo::centerObject(this);
    kivo::centerObject(lblDialogue);
}

void WaitScreen::tmrDelay_Timer()
{
    tmrDelay->stop();
    Main();
}

void WaitScreen::Main()
{
    ShellState &s = shellState();
    if (!StartupRoad::CheckDateFormat()) {
        close();
        emit finished();
        return;
    }
    try {
        m_setting = std::make_unique<kivo::ApplicationSetting>();
        s.setting = m_setting.get();
        StartupRoad::GetInitialisationData();
        StartupRoad::GetRegistrationData(); // no product row: the list stays empty and nothing is accepted

        bool validated = false;
        if (s.commandLine == s.launch.giveBack) {
            ReturnPasswordScreen screen;
            screen.Form_Load();
            screen.exec();
            validated = screen.Validated();
        } else {
            StartPasswordScreen screen;
            screen.Form_Load();
            screen.exec();
            validated = screen.Validated();
        }
        if (validated) {
            StartupMenu menu;
            menu.Form_Load();
            menu.exec();
        }
    } catch (const ProgramEnded &) {
        return; // ended at once, as a real run would have
    } catch (...) {
        kivo::TracedError error = kivo::currentError(QString::fromLatin1(kProgramName));
        m_errorReporter = std::make_unique<kivo::ErrorReporter>();
        m_errorReporter->ShowError(error, m_setting ? m_setting->HostApplicationName() : QString(),
                                   kivo::ErrorReporter::rsDetailed, m_setting.get(), shellTrace("frmMain", "Main"));
    }
    // Exit step.
    s.setting = nullptr;
    m_setting.reset();
    m_errorReporter.reset();
    close();
    emit finished();
}
