#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace kivo {
class ReportSurface;
}

// Helpers of the report screens: centring a screen, the coloured bars of the report page and the
// export of the page shown.

// "green", "red", "orange" and "blue", compared as written (case counts); nothing for any other name.
std::optional<QColor> barColour(const QString &name);

// Places the screen in the middle of the display.
void Center_Form(QWidget *form);

// One bar on the page: a black outline (x, y, width, height) whose inside, 20 twips in from every
// side, is filled with the named colour; any other name gives a black bar. A height of 0 draws
// nothing. The viewer's alignment, fill style, background and fore colour are as before afterwards.
void DrawBar(kivo::ReportSurface *viewer, int x, int y, int width, int height, const QString &colourName);

// The two export files of the viewer's current page: the folder, the form's name from its fourth
// character (at most seven characters), the page number, ".pdf" and ".svg".
struct ExportNames
{
    QString pdf;
    QString svg;
};
ExportNames exportPageNames(const QString &formName, int page, const QString &folder);

// Writes the viewer's current page into the program folder (or the folder given) and says where
// in a box; a file that cannot be written gives a box naming its path. True when both were written.
bool Export_Page(QWidget *form, kivo::ReportSurface *viewer, const QString &folder = {});
