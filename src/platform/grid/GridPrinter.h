#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace kivo {

struct GridPrintCell
{
    QString text;
    QColor backColor; // invalid: no fill
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

// What the grid hands to the printer: a snapshot, so the painting needs no widget.
struct GridPrintJob
{
    QString header; // print markup
    QString footer; // print markup
    int leftMarginTwips = 720;
    bool gridLines = true;
    bool rowNumbers = false;
    bool columnHeaders = true;
    QFont font;                    // of the cells and of markup without font codes
    QStringList headerTexts;       // one a column
    QList<int> columnWidthsTwips;  // one a column, widened for a longer text
    int rowNumberWidthTwips = 600;
    QList<QList<GridPrintCell>> rows;
};

// Lays the rows out over as many pages as they need, with the header, the column headers and the
// footer on every page. Other margins are 720 twips. Every column is at least as wide as its longest
// text, all shrinking together to fit the page down to a legible size; past that a text longer than
// its column takes more lines, so that texts print whole. A job whose next page cannot be started
// is aborted, and one not written whole is not sent: a printer or a file gets none of it (PrintJob.h).
// Returns false with a reason when the printer or its output file cannot be used, the printout could
// not be written whole, or the print server does not take the job.
bool printGrid(const GridPrintJob &job, QPrinter &printer, QString *error = nullptr);

} // namespace kivo
