// Plays a full report page (text, a table, lines, grids and bars) to PDF 20 times and prints the
// mean time. Not a test: run it by hand after changing the surface.
#include "admin/reports/ViewProLibrary.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportSurface.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    kivo::ReportSurface page;
    page.StartDoc();
    page.setHeader(QStringLiteral("|Institution|"));
    page.setFooter(QStringLiteral("|Product line|"));
    page.setPageBorder(true);
    page.setPosition(0, 984);
    page.tableRow(QStringLiteral("2880|1720|2880|2880"), QStringLiteral("a|b|c|d;"));
    page.setPen(kivo::ReportPen::Dotted);
    for (int i = 1; i <= 8; ++i)
        page.line(1680 + 600 * i, 2160, 1680 + 600 * i, 4320);
    page.setPen(kivo::ReportPen::Solid);
    for (int i = 0; i < 5; ++i)
        DrawBar(&page, 1680, 2520 + 540 * (i % 3), 600 * (i + 3), 360, QStringLiteral("orange"));
    for (int i = 1; i <= 9; ++i)
        page.textAt(1680 + 600 * i - 300, 4320, QString::number(i));
    page.setBlockWidth(10080);
    page.setPosition(144, 8544);
    page.paragraph(QString(QStringLiteral("A comment of many words to wrap across the page. ")).repeated(40));
    page.EndDoc();

    QElapsedTimer timer;
    timer.start();
    constexpr int rounds = 20;
    qint64 bytes = 0;
    for (int i = 0; i < rounds; ++i)
        bytes += kivo::reportPdf(page).size();
    std::printf("one page to PDF: %.1f ms (%lld bytes a page)\n", double(timer.elapsed()) / rounds,
                static_cast<long long>(bytes / rounds));
    return 0;
}
