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

} // namespace AssessmentLook
