/*
 * Builds shared widgets by handing the common screen parts this program's folder and fixed looks;
 * the folder is read from the shared state at each call, so it must be set before the first
 * picture is loaded.
 */
#include "admin/core/AdminLook.h"

#include "admin/core/AdminState.h"

namespace AdminLook {

HotLabel *button(QWidget *parent, const char *name, const QString &caption, int left, int top, double points,
                 int captionIndent, const QString &pictureName, const QString &fontFamily)
{
    // The parameter is called pictureName because one named picture would hide the function
    // picture() called here.
    return kivo::ScreenParts::button(parent, name, caption, left, top, fontFamily, points, captionIndent,
                                     picture(pictureName), 0x00FFFFFF);
}

QPixmap picture(const QString &relativePath)
{
    return kivo::ScreenParts::picture(adminState().programFolder, relativePath);
}

QLabel *banner(QWidget *parent, const char *name)
{
    return kivo::ScreenParts::logo(parent, name, 5400, 120, picture(QStringLiteral("Pictures/Screens/banner.png")));
}

} // namespace AdminLook
