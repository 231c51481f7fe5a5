/*
 * Draws the coloured bars of a report page, saves the page on show as a PDF and an SVG, and
 * centres a window on its display. DrawBar asks barColour for its fill and works by changing the
 * viewer's shared settings around two rectangle calls. Export_Page takes both paths from
 * exportPageNames, renders both formats before it writes either, and reports the outcome in a box.
 */
#include "admin/reports/ViewProLibrary.h"

#include "platform/CenterObject.h"
#include "platform/Prompt.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportSurface.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

using kivo::ReportSurface;

std::optional<QColor> barColour(const QString &name)
{
    if (name == QLatin1String("green"))
        return QColor(0, 192, 0);
    if (name == QLatin1String("red"))
        return QColor(255, 0, 0);
    if (name == QLatin1String("orange"))
        return QColor(255, 128, 0);
    if (name == QLatin1String("blue"))
        return QColor(0, 0, 255);
    return std::nullopt;
}

void Center_Form(QWidget *form)
{
    if (!form)
        return;
    QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The display's own top left corner is added below because a second display need not begin at
    // 0, 0.
    const QRect display = screen->geometry();
    form->move(display.topLeft() + kivo::centeredTopLeft(display.size(), form->size()));
}

void DrawBar(ReportSurface *viewer, int x, int y, int width, int height, const QString &colourName)
{
    // Tested before the viewer, so an empty bar returns silently even when there is no viewer.
    if (height == 0)
        return;
    if (!viewer) {
        kivo::Prompt::message(QStringLiteral("Error in DrawBar"));
        return;
    }
    // A reference, so each assignment below changes the viewer itself; the kept copies exist to
    // undo that at the end.
    kivo::ReportSettings &s = viewer->settings;
    const kivo::ReportAlign keptAlign = s.ObjectAlign;
    const int keptFillStyle = s.FillStyle;
    const QColor keptBack = s.ObjectBKColor;
    const QColor keptFore = s.ForeColor;
    const std::optional<QColor> colour = barColour(colourName);

    // An unknown name leaves the background as it was, while the fill further down falls back to
    // black.
    if (colour)
        s.ObjectBKColor = *colour;
    s.ForeColor = Qt::black;
    s.FillColor = s.ForeColor;
    s.FillStyle = kivo::reportFillOutline;
    viewer->DrawRectangle2(x, y, width, height);

    s.FillStyle = kivo::reportFillSolid;
    s.ForeColor = colour.value_or(QColor(Qt::black));
    s.FillColor = s.ForeColor;
    // A negative height draws upwards from y, so the inset changes sign. With y 1000 and height
    // -300 the outline ends at 700 and the inside runs from 980 by -260 to 720; with height 300 it
    // runs from 1020 by 260 to 1280.
    const int innerY = height < 0 ? y - 20 : y + 20;
    const int innerHeight = height < 0 ? height + 40 : height - 40;
    // A bar narrower than its two 20-twip edges has no inside to fill (a rating of 0 shows the
    // outline alone, not a sliver of colour outside it).
    if (width - 40 > 0)
        viewer->DrawRectangle2(x + 20, innerY, width - 40, innerHeight);

    s.ObjectAlign = keptAlign;
    s.FillStyle = keptFillStyle;
    s.ObjectBKColor = keptBack;
    s.ForeColor = keptFore;
}

ExportNames exportPageNames(const QString &formName, int page, const QString &folder)
{
    // "frmProgress" on page 2 gives "Progres2"; a form name of three characters or fewer leaves
    // just the page number.
    const QString base = formName.mid(3).left(7) + QString::number(page);
    const QDir dir(folder);
    return {dir.filePath(base + QStringLiteral(".pdf")), dir.filePath(base + QStringLiteral(".svg"))};
}

bool Export_Page(QWidget *form, ReportSurface *viewer, const QString &folder)
{
    if (!form || !viewer)
        return false;
    const QString where = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    const ExportNames names = exportPageNames(form->objectName(), viewer->CurrentPage, where);
    const QList<std::pair<QString, QByteArray>> files = {{names.pdf, kivo::reportPdf(*viewer)},
                                                         {names.svg, kivo::reportSvg(*viewer)}};
    for (const auto &[path, data] : files) {
        QString error;
        // The PDF comes first: if it fails the SVG is not tried, and if the SVG fails the PDF
        // stays on disk.
        if (!kivo::writeReportFile(path, data, &error)) {
            kivo::Prompt::message(QStringLiteral("The page could not be saved to ") + path + QStringLiteral("\n") + error,
                                  kivo::PromptButtons::Ok, kivo::PromptIcon::Warning);
            return false;
        }
    }
    kivo::Prompt::message(QStringLiteral("The page has been saved to \n") + names.pdf + QStringLiteral("\n and \n")
                          + names.svg);
    return true;
}
