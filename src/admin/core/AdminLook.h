#pragma once

#include "common/screens/ScreenParts.h"

#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Pieces that the administration program's screens share on top of the common screen base:
// labels, the white hot-label buttons and pictures of the program folder. Positions in twips.
namespace AdminLook {

using kivo::ScreenParts::frameLook;
using kivo::ScreenParts::label;
using kivo::ScreenParts::style;

// A white hot-label button as the menus use them (hot colour grey, underlined).
HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top,
                 double points, int captionIndent, const QString &picture, const QString &fontFamily = QStringLiteral("Verdana"));
// A picture of the program folder (its relative path), or a null pixmap when it is not there.
QPixmap picture(const QString &relativePath);
// The product banner at the top of the admin screens.
QLabel *banner(QWidget *parent, const char *name);

} // namespace AdminLook
