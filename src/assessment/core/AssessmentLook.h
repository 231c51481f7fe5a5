#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

class HotLabel;
class QGroupBox;

// Pieces that the assessment program's screens share on top of the common screen base. Positions
// in twips.
namespace AssessmentLook {

QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
// Font and colour of a label: a Windows family, points, an OLE colour.
void style(QLabel *label, const QString &family, double points, quint32 oleColour, bool bold = false);
// A hot-label button: Verdana 12 pt on the given background, grey and underlined under the mouse.
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, int captionIndent,
                 const QString &picture, quint32 backColour = 0x00FFFFFF);
// A picture of the program folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &relativePath);
// A captioned frame filled to its edges with an OLE colour, an etched line round it and the
// caption on that line.
void frameLook(QGroupBox *box, quint32 oleColour);
// The product logo, 4500 x 885 twips at the given place.
QLabel *logo(QWidget *parent, const char *name, int left, int top);

} // namespace AssessmentLook
