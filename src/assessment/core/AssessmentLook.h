#pragma once

#include "common/screens/ScreenParts.h"

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

class BubbleFrame;
namespace kivo {
class ScreenBase;
}

// Pieces that the assessment program's screens share on top of the common screen base. Positions
// in twips.
namespace AssessmentLook {

using kivo::ScreenParts::frameLook;
using kivo::ScreenParts::label;
using kivo::ScreenParts::style;

// A hot-label button: Verdana 12 pt on the given background, grey and underlined under the mouse.
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, int captionIndent,
                 const QString &picture, quint32 backColour = 0x00FFFFFF);
// A picture of the program folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &relativePath);
// The white bubble frame of a menu screen, 15360 x 11520 twips, centred in the screen.
BubbleFrame *bubbleFrame(kivo::ScreenBase *screen, const char *name);
// The product logo, 4500 x 885 twips at the given place.
QLabel *logo(QWidget *parent, const char *name, int left, int top);

// What sets one test's title card apart from another's.
struct TitleCard
{
    QString caption;      // the test's name
    int captionLeft;
    QString disc;         // the picture on either side of the name (its path in the program folder)
    int leftDisc;
    int rightDisc;
    QString startPicture; // the picture of "Click here to start", or none
};
// A test's title card on its white frame: the logo, the name in Verdana 36 pt bold between the two discs, and
// "Click here to start", which it returns for the screen to connect.
HotLabel *titleCard(QWidget *frame, const TitleCard &card);

} // namespace AssessmentLook
