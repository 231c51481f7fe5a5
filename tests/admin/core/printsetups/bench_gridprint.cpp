// Times the printout of 2,500 rows to PDF (run by hand; not part of the suite).
#include "admin/core/printsetups/PrintSetups.h"

#include "platform/grid/SpreadsheetGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextStream>

// Fills a ten-column grid with invented people, prints it once through the chosen sheet function
// and writes the time taken to stdout. The timer starts after the grid is filled and the printer
// has its output file, so filling is not measured. The exit status is 0 when the sheet function
// reports success and 1 otherwise, with its error text on the result line.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // An argument that is not a number counts as 0 rows, because toInt gives 0 when it fails.
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 2500;
    kivo::SpreadsheetGrid grid(10, rows);
    grid.setColumnHeaders({"User ID", "Name", "D.O.B.", "WR", "WC", "Mem", "NVR", "VR", "Risk", "Date"});
    const QList<double> widths = {13, 18.75, 10.75, 7, 7, 7, 7, 7, 13.13, 13.13};
    for (int c = 0; c < widths.size(); ++c)
        grid.setColumnWidthChars(c + 1, widths[c]);
    for (int r = 1; r <= rows; ++r) {
        grid.setActiveRow(r);
        const QStringList cells = {QStringLiteral("USR%1ABC").arg(r, 5, 10, QLatin1Char('0')),
                                   QStringLiteral("Surname%1 Forename").arg(r), "01/02/85",
                                   QString::number(r % 9 + 1), "4", "7", "3", "2", "b. Moderate", "17/12/26"};
        for (int c = 0; c < cells.size(); ++c) {
            grid.setActiveCol(c + 1);
            grid.setActiveText(cells[c]);
            // Indexes 3 to 5 are the WR, WC and Mem columns; their backgrounds put coloured cells
            // into the timing.
            if (c >= 3 && c <= 5)
                grid.setActiveBackColor(QColor(255, 128, 0));
        }
    }
    // The folder goes when main returns, and the default bench.pdf with it.
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A second argument keeps the PDF at that path.
    printer.setOutputFileName(argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf")));
    QElapsedTimer timer;
    timer.start();
    QString error;
    // A third argument picks another sheet: "security" or "import".
    const QString sheet = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    // Any other name, or none, times the scores summary.
    auto setUp = sheet == QLatin1String("security") ? Print_Security_Chart
                 : sheet == QLatin1String("import") ? Print_Import_Preview
                                                    : Print_Scores_Summary;
    const bool ok = setUp(grid, printer, QStringLiteral("Benchmark College"), &error);
    QTextStream(stdout) << rows << " rows printed in " << timer.elapsed() << " ms" << (ok ? "" : " FAILED: ")
                        << error << Qt::endl;
    return ok ? 0 : 1;
}
