#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

class HotLabel;
class QGroupBox;

// Pieces that the administration program's screens share on top of the common screen base:
// labels, the white hot-label buttons and pictures of the program folder. Positions in twips.
namespace AdminLook {

// A label at a place in twips.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
// Font and colour of a label: a Windows family, points, an OLE colour.
void style(QLabel *label, const QString &family, double points, quint32 oleColour, bool bold = false,
           bool italic = false);
// A white hot-label button as the menus use them (hot colour grey, underlined).
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 double points, int captionIndent, const QString &picture, const QString &fontFamily = QStringLiteral("Verdana"));
// A picture of the program folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &relativePath);
// A captioned frame filled to its edges with an OLE colour, an etched line round it and the
// caption on that line. (The application style's own group box darkens its inside.)
void frameLook(QGroupBox *box, quint32 oleColour);
// The product banner at the top of the admin screens.
QLabel *banner(QWidget *parent, const char *name);

} // namespace AdminLook
