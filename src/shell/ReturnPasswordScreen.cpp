/*
 * Builds the password screen shown on return to the shell and places it. The constructor creates
 * the widgets, wires Quit and starts the delay timer; Form_Load then fills in the logo and version
 * and centres the parts, so it has to run after construction. Enter handling and the counting of
 * attempts come from PasswordScreen, reached through the inherited txtPassword.
 */
#include "shell/ReturnPasswordScreen.h"

#include "controls/bubbleframe/BubbleFrame.h"
#include "common/screens/ScreenParts.h"
#include "controls/hotlabel/HotLabel.h"
#include "library/ApplicationSetting.h"
#include "platform/CenterObject.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"
#include "shell/ShellLayout.h"
#include "shell/ShellButtons.h"
#include "shell/ShellLook.h"
#include "shell/ShellState.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using shelllook::label;

ReturnPasswordScreen::ReturnPasswordScreen(QWidget *parent) : PasswordScreen(parent)
{
    shelllook::makeBlackScreen(this, QStringLiteral("frmShellPassword"), QStringLiteral("Password Shellback Form"));

    bfrPassword = new BubbleFrame(this);
    bfrPassword->setObjectName(QStringLiteral("bfrPassword"));
    bfrPassword->setBackColor(0x00E0E0E0);
    bfrPassword->setForeColor(0x00C0C0C0);
    // Only the size is set here; the position comes from Form_Load. Sizes are in twips, 1440 to
    // the inch, so the frame is about 4.5 inches wide.
    bfrPassword->resize(kivo::twipsSize(6495, 6135));

    label(bfrPassword, QStringLiteral("Label2"), QStringLiteral("Password verification Screen"), 120, 120, 5415, 735,
          QStringLiteral("Arial"), 12, 0x00808080, Qt::AlignLeft | Qt::AlignTop, true, true);
    // Created without text, which Form_Load supplies. The pointer is an inherited member, as are
    // the logo, the password box and the Quit button.
    lblVersion = label(bfrPassword, QStringLiteral("lblVersion"), QString(), 240, 150, 6000, 315,
                       QStringLiteral("Microsoft Sans Serif"), 9, 0x00808080, Qt::AlignRight | Qt::AlignTop);
    imgVamorProductLogo = new QLabel(bfrPassword);
    imgVamorProductLogo->setObjectName(QStringLiteral("imgVamorProductLogo"));

    bfrInformation = new BubbleFrame(bfrPassword);
    bfrInformation->setObjectName(QStringLiteral("bfrInformation"));
    bfrInformation->setBackColor(0x00FFFFFF);
    // Coordinates are relative to the parent frame: 240 + 6015 leaves a right margin of 240 within
    // the 6495 wide bfrPassword.
    bfrInformation->setGeometry(kivo::twipsRect(240, 3840, 6015, 735));
    txtDialogue = new QPlainTextEdit(bfrInformation);
    txtDialogue->setObjectName(QStringLiteral("txtDialogue"));
    txtDialogue->setGeometry(kivo::twipsRect(60, 60, 5895, 615));
    txtDialogue->setFont(kivo::windowsFont(QStringLiteral("Verdana"), 9));
    txtDialogue->setFrameShape(QFrame::NoFrame);
    txtDialogue->setReadOnly(true);
    txtDialogue->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDialogue->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no focus policy the instruction text can't take the keyboard by Tab or click, so typing
    // stays with the password box.
    txtDialogue->setFocusPolicy(Qt::NoFocus);
    txtDialogue->setPlainText(
        QStringLiteral("Please type in your password and then press Enter to return \nto the main menu.\n"));

    BubbleFrame1 = new BubbleFrame(bfrPassword);
    BubbleFrame1->setObjectName(QStringLiteral("BubbleFrame1"));
    BubbleFrame1->setBackColor(0x00FFFFFF);
    BubbleFrame1->setGeometry(kivo::twipsRect(240, 4800, 6015, 615));
    QLabel *passwordLabel = label(BubbleFrame1, QStringLiteral("Label1"), QStringLiteral("Password:"), 60, 180, 1110,
                                  255, QStringLiteral("Verdana"), 8.25, 0x00808080,
                                  Qt::AlignRight | Qt::AlignVCenter, true);
    // Must be assigned to the inherited member: the base class filter compares the watched object
    // with txtPassword, and Enter would do nothing special if it were left null.
    txtPassword = makePasswordBox(BubbleFrame1, 1245, 150, 4575, 315, 8.25);
    kivo::ScreenParts::nameByLabel(txtPassword, passwordLabel);

    HotLabel3 = shelllook::button(bfrPassword, QStringLiteral("HotLabel3"), QStringLiteral("Quit"), 5280, 5520,
                                  QStringLiteral("Verdana"), 12, 0x00E0E0E0, QStringLiteral("quit"), 32);
    // The lambda calls the virtual method through this, so an override in a derived class would
    // run.
    connect(HotLabel3, &HotLabel::Click, this, [this] { HotLabel3_Click(); });

    tmrDelay = new QTimer(this);
    tmrDelay->setObjectName(QStringLiteral("tmrDelay"));
    tmrDelay->setInterval(1000);
    connect(tmrDelay, &QTimer::timeout, this, &ReturnPasswordScreen::tmrDelay_Timer);
    // The interval runs from construction, not from Form_Load, and the timeout can only arrive
    // once an event loop is running.
    tmrDelay->start();
    txtPassword->setFocus();
}

// The logo is set before it is centred, so that centring works with the picture in place.
void ReturnPasswordScreen::Form_Load()
{
    StartupRoad::SetProductLogo(imgVamorProductLogo, 600, 2865);
    StartupRoad::ExpandObject(this);
    kivo::centerObject(this);
    StartupRoad::HorizontalCenterObject(imgVamorProductLogo, bfrPassword);
    kivo::centerObject(bfrPassword);
    // The setting object is used directly here, so shellState().setting must be filled before this
    // method is called.
    lblVersion->setText(shellState().setting->Version() + QLatin1Char(' '));
}

void ReturnPasswordScreen::tmrDelay_Timer()
{
    // A QTimer repeats by default; stopping it in the first timeout makes it act once.
    tmrDelay->stop();
    bfrPassword->setVisible(true);
}

// Uses done(), since reject() has no effect on these screens. Unlike Quit it leaves m_validated as
// it was.
void ReturnPasswordScreen::CloseForm()
{
    done(QDialog::Rejected);
}
