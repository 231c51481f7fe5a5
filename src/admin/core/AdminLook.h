#pragma once

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

class HotLabel;

// The look that the administration program's screens share: a maximised borderless light-grey
// window with a white frame of 15360 x 11520 twips centred on it, hot-label buttons and the
// light-yellow hint line. Positions are in twips inside the frame.
namespace AdminLook {

// Makes `screen` the grey borderless backdrop and returns its white frame (objectName "Frame1"),
// kept centred whenever the screen changes size.
QFrame *makeScreen(QWidget *screen);
// A label at a place in twips.
QLabel *label(QWidget *parent, const char *name, const QString &text, int left, int top, int width, int height);
// Font and colour of a label: a Windows family, points, an OLE colour.
void style(QLabel *label, const QString &family, double points, quint32 oleColour, bool bold = false,
           bool italic = false);
// The hint line: black on light yellow, single border, centred, Microsoft Sans Serif 9.75 pt.
QLabel *hintLine(QWidget *parent, const char *name, int left, int top, int width, int height);
// A white hot-label button as the menus use them (hot colour grey, underlined).
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 double points, int captionIndent, const QString &picture, const QString &fontFamily = QStringLiteral("Verdana"));
// A picture of the program folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &relativePath);
// The product banner at the top of the admin screens.
QLabel *banner(QWidget *parent, const char *name);

} // namespace AdminLook
