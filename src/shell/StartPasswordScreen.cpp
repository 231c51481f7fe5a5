/*
 * Builds and lays out the password screen of a normal start; the password handling itself comes
 * from the PasswordScreen base. The constructor makes the widgets and starts a one-second timer,
 * then Form_Load places what depends on the screen, the logo and the settings. The caller must run
 * Form_Load before exec(), while the settings object exists.
 */
#include "shell/StartPasswordScreen.h"

#include "controls/bubbleframe/BubbleFrame.h"
#include "common/screens/ScreenParts.h"
#include "controls/hotlabel/HotLabel.h"
#include "library/ApplicationSetting.h"
#include "library/ErrorReporter.h"
#include "platform/CenterObject.h"
#include "platform/Twips.h"
#include "shell/ShellLayout.h"
#include "shell/ShellButtons.h"
#include "shell/ShellLook.h"
#include "shell/ShellState.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using shelllook::label;

StartPasswordScreen::StartPasswordScreen(QWidget *parent) : PasswordScreen(parent)
{
    shelllook::makeBlackScreen(this, QStringLiteral("frmPassword"), QStringLiteral("Password Form"));

    bfrMain = new BubbleFrame(this);
    bfrMain->setObjectName(QStringLiteral("bfrMain"));
    bfrMain->setBackColor(0x00FFFFFF);
    bfrMain->resize(kivo::twipsSize(7695, 8055));

    label(bfrMain, QStringLiteral("Label5"), QStringLiteral("Password Screen"), 240, 120, 2175, 375,
          QStringLiteral("Arial"), 12, 0x00808080, Qt::AlignLeft | Qt::AlignTop, true, true);
    lblVersion = label(bfrMain, QStringLiteral("lblVersion"), QString(), 3000, 120, 4215, 315,
                       QStringLiteral("Microsoft Sans Serif"), 9, 0x00808080, Qt::AlignRight | Qt::AlignTop);
    imgVamorProductLogo = new QLabel(bfrMain);
    imgVamorProductLogo->setObjectName(QStringLiteral("imgVamorProductLogo"));

    bfrPassword = new BubbleFrame(bfrMain);
    bfrPassword->setObjectName(QStringLiteral("bfrPassword"));
    // The password frame sits centred in bfrMain: 840 twips lie to its left, and 7695 - 840 - 6015
    // leaves 840 to its right.
    bfrPassword->setGeometry(kivo::twipsRect(840, 3960, 6015, 615));
    QLabel *passwordLabel = label(bfrPassword, QStringLiteral("Label1"), QStringLiteral("Password:"), 120, 180, 1500,
                                  255, QStringLiteral("Verdana"), 8.25, 0x00404040,
                                  Qt::AlignRight | Qt::AlignVCenter, true);
    txtPassword = makePasswordBox(bfrPassword, 1740, 150, 3495, 315, 12);
    kivo::ScreenParts::nameByLabel(txtPassword, passwordLabel);

    bfrVamorLogo = new BubbleFrame(bfrMain);
    bfrVamorLogo->setObjectName(QStringLiteral("bfrVamorLogo"));
    bfrVamorLogo->setGeometry(kivo::twipsRect(120, 7080, 2055, 855));
    cmdVamorWebsite = shelllook::websiteButton(bfrVamorLogo, 60, 60, 1935, 735);

    HotLabel3 = shelllook::button(bfrMain, QStringLiteral("HotLabel3"), QStringLiteral("Quit"), 6360, 7320,
                                  QStringLiteral("Verdana"), 12, 0x00FFFFFF, QStringLiteral("quit"), 32);
    // The lambda calls the click handler as a member of this object, and naming this as the
    // context drops the connection when the screen is destroyed.
    connect(HotLabel3, &HotLabel::Click, this, [this] { HotLabel3_Click(); });

    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    tmrDelay->setInterval(1000);
    connect(tmrDelay, &QTimer::timeout, this, &StartPasswordScreen::tmrDelay_Timer);
    tmrDelay->start();
    txtPassword->setFocus();
}

void StartPasswordScreen::Form_Load()
{
    try {
        // This comes first for two reasons. It raises error 91 when there is no settings object,
        // before the version line below would use the null pointer, and it gives the logo the
        // width that the horizontal centring reads. Whatever the logo's height, its middle lies
        // 600 + 1432.5 = 2032.5 twips below the top of bfrMain.
        StartupRoad::SetProductLogo(imgVamorProductLogo, 600, 2865);
        StartupRoad::ExpandObject(this);
        // The window is expanded before it and its frame are centred, so the centring works with
        // the final size.
        kivo::centerObject(this);
        kivo::centerObject(bfrMain);
        StartupRoad::HorizontalCenterObject(imgVamorProductLogo, bfrMain);
        lblVersion->setText(shellState().setting->Version() + QLatin1Char(' '));
    } catch (...) {
        kivo::TracedError error = kivo::currentError(QString::fromLatin1(kProgramName));
        kivo::ErrorReporter reporter;
        reporter.ShowError(error, QStringLiteral("Vamor ") + QLatin1String(kDisplayName) + QStringLiteral(" Shell"),
                           kivo::ErrorReporter::rsDetailed, shellState().setting, shellTrace("frmPassword", "Form_Load"));
        // This does not return, so Form_Load comes back to its caller only when the layout
        // succeeded.
        endProgramNow(1);
    }
}

void StartPasswordScreen::tmrDelay_Timer()
{
    // A QTimer repeats until it is stopped; stopping it on the first tick makes this a single
    // event.
    tmrDelay->stop();
    bfrMain->setVisible(true);
}

void StartPasswordScreen::CancelPassword()
{
    // The flag is settled before done() ends the exec() that the caller is waiting in.
    m_validated = false;
    done(QDialog::Rejected);
}
