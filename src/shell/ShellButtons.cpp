/*
 * Builds the shell's picture buttons and the website button, and opens the website. Pictures are
 * looked up below the program folder, and a missing one does not keep a button from being made.
 * Opening the site goes through one replaceable function held for the whole process, so a
 * replacement also applies to buttons that already exist.
 */
#include "shell/ShellButtons.h"

#include "controls/hotlabel/HotLabel.h"
#include "library/ApplicationSetting.h"
#include "platform/Fonts.h"
#include "platform/Prompt.h"
#include "platform/Twips.h"
#include "shell/ShellState.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPixmap>
#include <QToolButton>
#include <QUrl>

namespace shelllook {

namespace {
// Falls back to the folder kept in the shell state while no setting object exists, so buttons can
// be built before the settings are there.
QString programFolder()
{
    return shellState().setting ? shellState().setting->BaseDirectory() : shellState().programFolder;
}
} // namespace

HotLabel *button(QWidget *parent, const QString &name, const QString &caption, int left, int top,
                 const QString &family, double points, quint32 backColour, const QString &picture, int pictureSize)
{
    auto *b = new HotLabel(parent);
    b->setObjectName(name);
    b->setFont(kivo::windowsFont(family, points));
    b->setBackColor(backColour);
    b->setCaptionIndent(150);
    b->setHotUnderlined(true);
    b->setHotForeColor(0x00808080);
    // The size is a folder name as well: picture "quit" with size 32 is read from
    // /Pictures/Buttons/32/quit.png below the program folder.
    const QString file = programFolder() + QStringLiteral("/Pictures/Buttons/") + QString::number(pictureSize)
        + QLatin1Char('/') + picture + QStringLiteral(".png");
    // Without the file no picture is set and the button shows its caption alone.
    if (QFileInfo(file).isFile())
        b->setPicture(QPixmap(file));
    b->setCaption(caption);
    b->move(kivo::twipsPoint(left, top));
    return b;
}

QWidget *websiteButton(QWidget *parent, int left, int top, int width, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("cmdVamorWebsite"));
    b->setGeometry(kivo::twipsRect(left, top, width, height));
    b->setToolTip(QStringLiteral("Click here to visit the Vamor Website"));
    // The logo alone gives a screen reader nothing to say.
    b->setAccessibleName(QStringLiteral("Vamor Research website"));
    b->setAutoRaise(true);
    const QPixmap logo(programFolder() + QStringLiteral("/Pictures/Screens/makerlogo.png"));
    if (!logo.isNull()) {
        b->setIcon(logo);
        // The geometry must be set before this, as the button's size limits the icon. Each side is
        // cut to the smaller value: a 200 x 50 logo on a 120 x 60 button gives 120 x 50.
        b->setIconSize(logo.size().boundedTo(b->size()));
    } else {
        // A missing or unreadable logo gives a null pixmap, and the text keeps the button
        // recognisable.
        b->setText(QStringLiteral("Vamor Research"));
    }
    b->setMouseTracking(true);
    // The address and the opener are looked up at the click, so later changes to either take
    // effect.
    QObject::connect(b, &QToolButton::clicked, b, [] { openWebsite(); });
    return b;
}

namespace {
bool openInBrowser(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

std::function<bool(const QUrl &)> &websiteOpener()
{
    // A local static is set up on first use and starts with the desktop browser; returning a
    // reference lets setWebsiteOpener replace it.
    static std::function<bool(const QUrl &)> opener = openInBrowser;
    return opener;
}
} // namespace

void setWebsiteOpener(std::function<bool(const QUrl &)> opener)
{
    // An empty function restores the browser, so the stored opener can be called without a check.
    websiteOpener() = opener ? std::move(opener) : openInBrowser;
}

void openWebsite()
{
    const QString address = shellState().websiteAddress.isEmpty() ? QString::fromLatin1(kDefaultWebsite)
                                                                    : shellState().websiteAddress;
    // The message depends on the opener's result alone, so a replacement has to return true when
    // it has dealt with the address.
    if (!websiteOpener()(QUrl(address)))
        kivo::Prompt::message(QStringLiteral("The web site ") + address
                                  + QStringLiteral(" could not be opened: no web browser is set up on this computer."),
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Warning);
}

} // namespace shelllook
