/*
 * Sizes and centres the shell's screens and places the product logo. Widget sizes are read in
 * pixels, worked on as twips in floating point, and rounded back to pixels only at the final move.
 * The functions that touch widgets catch what goes wrong inside them and rethrow it with their own
 * trace, so a null widget reaches the caller as error 91.
 */
#include "shell/ShellLayout.h"

#include "library/ApplicationSetting.h"
#include "library/TracedError.h"
#include "platform/CenterObject.h"
#include "platform/Twips.h"
#include "shell/ShellState.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace StartupRoad {

namespace {

const QString source = QString::fromLatin1(kProgramName);

kivo::TracedError noScreen()
{
    return kivo::TracedError(5, source, QStringLiteral("Invalid procedure call or argument"));
}

QScreen *screenOf(QWidget *w)
{
    QScreen *screen = kivo::screenFor(w);
    if (!screen)
        throw noScreen();
    return screen;
}

// Halves round away from zero: at 15 twips a pixel, 37.5 twips is 2.5 pixels and becomes 3.
int toPixels(double twips)
{
    return int(std::lround(twips / kivo::twipsPerPixel));
}

} // namespace

// An object wider than its container gets a negative left and overhangs both sides equally: (100 -
// 160) / 2 is -30.
double horizontalCenterLeft(double containerWidth, double objectWidth)
{
    return (containerWidth - objectWidth) / 2;
}

// The band is divided as a double to keep its half twip. With offset 600, band 2865 and a logo
// 1500 high, the top is 1432.5 - 750 + 600 = 1282.5.
double productLogoTop(int offset, int band, double logoHeight)
{
    return double(band) / 2 - logoHeight / 2 + offset;
}

bool ExpandObject(QWidget *obj)
{
    try {
        if (!obj)
            throw kivo::standardError(91, source);
        if (!kivo::expandToScreen(obj))
            throw noScreen();
        return true;
    } catch (...) {
        kivo::rethrowTraced(shellTrace("modCode", "ExpandObject"));
    }
}

bool HorizontalCenterObject(QWidget *obj, QWidget *container)
{
    try {
        if (!obj)
            throw kivo::standardError(91, source);
        const int containerWidth = container ? container->width() : screenOf(obj)->geometry().width();
        const double left = horizontalCenterLeft(kivo::pixelsToTwips(containerWidth), kivo::pixelsToTwips(obj->width()));
        obj->move(toPixels(left), obj->y());
        return true;
    } catch (...) {
        kivo::rethrowTraced(shellTrace("modCode", "HorizontalCenterObject"));
    }
}

void SetProductLogo(QLabel *logo, int offset, int band)
{
    try {
        if (!logo || !shellState().setting)
            throw kivo::standardError(91, source);
        const QString file = shellState().setting->BaseDirectory() + QStringLiteral("/pictures/logos/logo.bmp");
        if (!QFileInfo(file).isFile())
            throw kivo::standardError(53, source);
        QPixmap picture;
        if (!picture.load(file))
            throw kivo::standardError(481, source);
        // The picture's plain background (the colour of its corners, as far as it reaches in from
        // the edges) lets the screen show through, so the logo sits on any screen's colour.
        picture.setMask(picture.createHeuristicMask());
        logo->setPixmap(picture);
        // The label takes the picture's size here, so HorizontalCenterObject, which reads the
        // label's width, has to run after this function.
        logo->resize(picture.size());
        const double top = productLogoTop(offset, band, kivo::pixelsToTwips(picture.height()));
        logo->move(logo->x(), toPixels(top));
    } catch (...) {
        kivo::rethrowTraced(shellTrace("modCode", "SetProductLogo"));
    }
}

} // namespace StartupRoad
