/*
 * Shows the start-up menu and acts on its choices. The constructor builds the widgets with the
 * main frame hidden, Form_Load places them, and a timer then reveals the frame. Hovering over a
 * button changes the text in the information box, while clicks go through startModule or
 * openManual, which add the program folder to a path from the settings. Errors are caught and
 * shown inside the handlers, because Qt does not support exceptions leaving a slot. The settings
 * object must exist for as long as the menu runs.
 */
#include "shell/StartupMenu.h"

#include "common/launch/LaunchToken.h"
#include "controls/bubbleframe/BubbleFrame.h"
#include "controls/hotlabel/HotLabel.h"
#include "library/ApplicationSetting.h"
#include "library/ErrorReporter.h"
#include "platform/CenterObject.h"
#include "platform/Fonts.h"
#include "platform/Launcher.h"
#include "platform/OleColor.h"
#include "platform/Twips.h"
#include "shell/PdfManuals.h"
#include "shell/ShellLayout.h"
#include "shell/ShellButtons.h"
#include "shell/ShellLook.h"
#include "shell/ShellState.h"
#include "shell/StartupRoad.h"
#include "platform/PathSeparators.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

using shelllook::label;

namespace {
const QString crlf = QStringLiteral("\r\n");
const QString product = QString::fromLatin1(kDisplayName);
constexpr quint32 menuColour = 0x80000004; // the system's menu background
} // namespace

// Nothing here needs the settings or the screen's size; that work waits for Form_Load.
StartupMenu::StartupMenu(QWidget *parent) : QDialog(parent)
{
    shelllook::makeBlackScreen(this, QStringLiteral("frmMenu"), QStringLiteral("Menu Form"));

    bfrMain = new BubbleFrame(this);
    bfrMain->setObjectName(QStringLiteral("bfrMain"));
    bfrMain->setBackColor(0x00FFFFFF);
    bfrMain->resize(kivo::twipsSize(12000, 9000));
    // Keeps the frame out of sight, leaving a plain black window, until tmrDelay_Timer shows it.
    bfrMain->setVisible(false);

    imgVamorProductLogo = new QLabel(bfrMain);
    imgVamorProductLogo->setObjectName(QStringLiteral("imgVamorProductLogo"));
    Label2 = label(bfrMain, QStringLiteral("Label2"), QStringLiteral("Start-up Menu"), 3120, 120, 5535, 735,
                   QStringLiteral("Arial"), 24, 0x00808080, Qt::AlignHCenter | Qt::AlignTop, true, true);
    lblVersion = label(bfrMain, QStringLiteral("lblVersion"), QString(), 8280, 240, 3495, 315,
                       QStringLiteral("Microsoft Sans Serif"), 9, 0x00808080, Qt::AlignRight | Qt::AlignTop);

    // The shadow first, so that the menu lies over it.
    BubbleFrame1 = new BubbleFrame(bfrMain);
    BubbleFrame1->setObjectName(QStringLiteral("BubbleFrame1"));
    BubbleFrame1->setBackColor(0x00808080);
    // Same size as bfrMenu but 30 twips further right and down (2910 against 2880), which leaves a
    // grey edge of 2 pixels showing.
    BubbleFrame1->setGeometry(kivo::twipsRect(2910, 2910, 6015, 3255));
    bfrMenu = new BubbleFrame(bfrMain);
    bfrMenu->setObjectName(QStringLiteral("bfrMenu"));
    bfrMenu->setBackColor(menuColour);
    bfrMenu->setGeometry(kivo::twipsRect(2880, 2880, 6015, 3255));
    // Moving over the bare menu background puts the welcome text back after a button's own text
    // has replaced it.
    connect(bfrMenu, &BubbleFrame::MouseMove, this, [this] { bfrMenu_MouseMove(); });

    bfrInformation = new BubbleFrame(bfrMain);
    bfrInformation->setObjectName(QStringLiteral("bfrInformation"));
    bfrInformation->setBackColor(0x00000000);
    // The left edge and width match bfrMenu, so the two frames line up. The label inside keeps 120
    // twips free on every side: 120 + 5775 + 120 = 6015 across and 120 + 1335 + 120 = 1575 down.
    bfrInformation->setGeometry(kivo::twipsRect(2880, 6720, 6015, 1575));
    lblInfoBox = label(bfrInformation, QStringLiteral("lblInfoBox"), QStringLiteral("Select an option from the menu...."),
                       120, 120, 5775, 1335, QStringLiteral("Verdana"), 9, 0x0000FFFF, Qt::AlignCenter);
    lblInfoBox->setWordWrap(true);

    cmdVamorWebsite = shelllook::websiteButton(bfrMain, 240, 7680, 1935, 1215);
    // The button is held as a plain QWidget, which has no mouse-move signal to connect to, so its
    // events are watched through eventFilter.
    cmdVamorWebsite->installEventFilter(this);

    const QString verdana = QStringLiteral("Verdana");
    HotLabel1 = shelllook::button(bfrMenu, QStringLiteral("HotLabel1"), QStringLiteral("Administration and Reports"),
                                  960, 240, verdana, 12, menuColour, QStringLiteral("admin"), 48);
    // The captions carry no padding blanks: they line up, and the hot underline runs under the words only.
    HotLabel2 = shelllook::button(bfrMenu, QStringLiteral("HotLabel2"), QStringLiteral("Assessments"), 960, 1200,
                                  verdana, 12, menuColour, QStringLiteral("assess"), 48);
    HotLabel11 = shelllook::button(bfrMenu, QStringLiteral("HotLabel11"), QStringLiteral("Teacher's Manual"), 120, 2640,
                                   verdana, 8.25, menuColour, QStringLiteral("manual"), 32);
    HotLabel12 = shelllook::button(bfrMenu, QStringLiteral("HotLabel12"), QStringLiteral("Software Guide"), 3960, 2640,
                                   verdana, 8.25, menuColour, QStringLiteral("manual"), 32);
    HotLabel3 = shelllook::button(bfrMain, QStringLiteral("HotLabel3"), QStringLiteral("Exit"), 10800, 8280,
                                  QStringLiteral("Microsoft Sans Serif"), 12, 0x00FFFFFF, QStringLiteral("quit"), 32);

    connect(HotLabel1, &HotLabel::Click, this, &StartupMenu::HotLabel1_Click);
    connect(HotLabel2, &HotLabel::Click, this, &StartupMenu::HotLabel2_Click);
    connect(HotLabel11, &HotLabel::Click, this, &StartupMenu::HotLabel11_Click);
    connect(HotLabel12, &HotLabel::Click, this, &StartupMenu::HotLabel12_Click);
    connect(HotLabel3, &HotLabel::Click, this, &StartupMenu::HotLabel3_Click);
    // The MouseIn connections below only change the help text; starting or opening something is
    // left to the Click connections above.
    connect(HotLabel1, &HotLabel::MouseIn, this, [this] {
        lblInfoBox->setText(QStringLiteral("Launch the Administration and Reports module.") + crlf + crlf
                            + QStringLiteral("Selecting this option allows you to view reports and carry out various "
                                             "database administration tasks."));
    });
    connect(HotLabel2, &HotLabel::MouseIn, this, [this] {
        lblInfoBox->setText(QStringLiteral("Launch the Assessments module.") + crlf + crlf
                            + QStringLiteral("Selecting this option allows you to start the assessment of subjects."));
    });
    connect(HotLabel11, &HotLabel::MouseIn, this, [this] {
        lblInfoBox->setText(QStringLiteral("View the ") + product
                            + QStringLiteral(" Administrator's (Teacher's) Manual, which is a PDF file that you can "
                                             "print out. "));
    });
    connect(HotLabel12, &HotLabel::MouseIn, this, [this] {
        lblInfoBox->setText(QStringLiteral("View the ") + product
                            + QStringLiteral(" Software Guide, which is a PDF file that you can print out. "));
    });
    connect(HotLabel3, &HotLabel::MouseIn, this,
            [this] { lblInfoBox->setText(QStringLiteral("Select Exit to leave ") + product + QLatin1Char('.')); });

    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    // The frame appears one second after construction at the earliest, since the tick is delivered
    // by the event loop that exec() runs.
    tmrDelay->setInterval(1000);
    connect(tmrDelay, &QTimer::timeout, this, &StartupMenu::tmrDelay_Timer);
    tmrDelay->start();
}

QStringList StartupMenu::contactLines()
{
    return {QStringLiteral("Vamor Research Limited"), QStringLiteral("1 Example Street"), QStringLiteral("Exampleton"),
            QStringLiteral("Exampleshire"), QStringLiteral("EX1 2MP, United Kingdom"),
            QStringLiteral("Telephone: 01632 960000")};
}

// Must run before exec(). It returns only when the layout succeeded, because endProgramNow does
// not return.
void StartupMenu::Form_Load()
{
    try {
        // Has to come before the horizontal centring, as it sets the logo's width, and before the
        // version line, as it raises error 91 when there are no settings. The logo's middle ends
        // up 240 + 1432.5 = 1672.5 twips below the top of bfrMain.
        StartupRoad::SetProductLogo(imgVamorProductLogo, 240, 2865);
        StartupRoad::ExpandObject(this);
        kivo::centerObject(this);
        kivo::centerObject(bfrMain);
        StartupRoad::HorizontalCenterObject(imgVamorProductLogo, bfrMain);
        lblVersion->setText(shellState().setting->Version() + QLatin1Char(' '));
    } catch (...) {
        report("Form_Load");
        endProgramNow(1);
    }
}

void StartupMenu::tmrDelay_Timer()
{
    // Stops the repeating timer on its first tick, so the frame is revealed once.
    tmrDelay->stop();
    bfrMain->setVisible(true);
}

// To be called from inside a catch block: it takes no error argument and picks up the exception
// being handled. The handler name becomes the last part of the trace, as in
// KivoShell.frmMenu.Form_Load.
void StartupMenu::report(const char *handler)
{
    kivo::TracedError error = kivo::currentError(QString::fromLatin1(kProgramName));
    auto reporter = std::make_unique<kivo::ErrorReporter>();
    reporter->ShowError(error, product + QStringLiteral(" Shell"), kivo::ErrorReporter::rsDetailed,
                        shellState().setting, shellTrace("frmMenu", handler));
}

void StartupMenu::startModule(const QString &moduleFile, const char *handler)
{
    // The write test shows its own message, so a failure just returns and leaves the menu open for
    // another try.
    if (!StartupRoad::CheckFolderPermissions())
        return;
    try {
        const kivo::ApplicationSetting &set = *shellState().setting;
        // The two parts are joined with no separator between them, so the module setting has to
        // begin with one. A setting missing from product.ini reads "Not Found"; added to the
        // folder, that normally names no file and ends as error 53 below.
        const QString program = kivo::withForwardSlashes(set.BaseDirectory() + moduleFile);
        // A missing file, a file that may not be run, and a program that would not start are
        // three different faults, each reported as what it is.
        if (!QFileInfo(program).isFile())
            throw kivo::standardError(53, QString::fromLatin1(kProgramName));
        if (!QFileInfo(program).isExecutable())
            throw kivo::standardError(70, QString::fromLatin1(kProgramName));
        QString why;
        // The token is issued after the file checks, so that a missing or non-executable program
        // leaves none behind, and before the start, so that it is there when the module runs. On
        // failure the reason is added in brackets to the standard text of error 75.
        if (!kivo::issueLaunchToken(&why))
            throw kivo::TracedError(75, QString::fromLatin1(kProgramName),
                                    kivo::standardErrorMessage(75) + QStringLiteral(" (") + why + QLatin1Char(')'));
        if (!kivo::Launcher::start(program, {shellState().launch.launch})) {
            kivo::consumeLaunchToken(); // nobody took it: do not leave it lying about
            throw kivo::standardError(75, QString::fromLatin1(kProgramName));
        }
    } catch (...) {
        // The error stops here and is not thrown on, so control continues to done() and the menu
        // closes after a failed start as well.
        report(handler);
    }
    done(QDialog::Accepted);
}

void StartupMenu::HotLabel1_Click()
{
    // The settings are read before startModule enters its try block, so a null settings pointer
    // would not be caught and reported there.
    startModule(shellState().setting->AdministrationModule(), "HotLabel1_Click");
}

void StartupMenu::HotLabel2_Click()
{
    startModule(shellState().setting->AssessmentModule(), "HotLabel2_Click");
}

// Unlike startModule, this does no write test and leaves the menu open, whether or not the manual
// could be shown. The file setting is added straight to the base directory, so it too must bring
// its own separator.
void StartupMenu::openManual(const QString &manualFile, const char *handler)
{
    auto legacy = std::make_unique<PdfManuals>();
    try {
        legacy->Shell_Software_Guide(shellState().setting->BaseDirectory() + manualFile);
    } catch (...) {
        report(handler);
    }
}

void StartupMenu::HotLabel11_Click()
{
    openManual(shellState().setting->AdminPDF(), "HotLabel11_Click");
}

void StartupMenu::HotLabel12_Click()
{
    openManual(shellState().setting->GuidePDF(), "HotLabel12_Click");
}

void StartupMenu::HotLabel3_Click()
{
    // done() is called directly because this class overrides reject() to do nothing.
    done(QDialog::Rejected);
}

void StartupMenu::bfrMenu_MouseMove()
{
    // Brings the information frame to the front of its siblings in bfrMain, so that none of them
    // covers the text.
    bfrInformation->raise();
    lblInfoBox->setText(QStringLiteral("Welcome to ") + product + QStringLiteral("...") + crlf + crlf
                        + QStringLiteral("Please select an option from the menu above."));
}

void StartupMenu::cmdVamorWebsite_MouseMove()
{
    // The lines are joined with line breaks into one text, so a change to contactLines() shows
    // here without further work.
    lblInfoBox->setText(contactLines().join(crlf));
}

void StartupMenu::ShowInfoBoxHelp()
{
    lblInfoBox->setText(QStringLiteral("This window displays help information about this screen.") + crlf + crlf
                        + QStringLiteral("Move the cursor over an area of the screen to information or help about the "
                                         "area."));
}

void StartupMenu::ShowMenuPrompt()
{
    lblInfoBox->setText(QStringLiteral("Please select an option from the menu."));
}

void StartupMenu::ShowMenuPromptB()
{
    lblInfoBox->setText(QStringLiteral("Please select an option from the menu."));
}

bool StartupMenu::eventFilter(QObject *watched, QEvent *event)
{
    // The watched object is compared as well as the event type, because a filter gets events of
    // every object it is installed on.
    if (watched == cmdVamorWebsite && event->type() == QEvent::MouseMove)
        cmdVamorWebsite_MouseMove();
    // The event is passed on rather than swallowed, so the button still handles it itself.
    return QDialog::eventFilter(watched, event);
}
