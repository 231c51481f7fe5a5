/*
 * Puts together page headers and footers in the grid's print markup and prints a grid with them.
 * The three public functions differ in header, footer and grid lines, and all end in printSheet,
 * which sets up the grid and starts the print. Commands such as /n and /c are written straight
 * into the strings, while the institution, product line and date go through markupLiteral. Failure
 * travels back as false with the text that the grid puts in *error.
 */
#include "admin/core/printsetups/PrintSetups.h"

#include "common/ProductVersion.h"
#include "platform/BusyPointer.h"
#include "platform/Clock.h"
#include "platform/grid/PrintMarkup.h"
#include "platform/grid/SpreadsheetGrid.h"

#include <QLocale>

namespace kivo {

QString productLine()
{
    return QStringLiteral("KIVO Vavu Dyslexia Screening ") + QLatin1String(kVersionText) + QStringLiteral("       [")
        + QLatin1String(kReleaseDate) + QLatin1Char(']');
}

} // namespace kivo

namespace {

// Must stay above reportsProductLine, which is built from it: constants of one source file are
// initialised in the order in which they are defined.
const QString makersNotice = QStringLiteral("\u00A9 Vamor Research 2015");
// The product line of the reports.
const QString reportsProductLine =
    QStringLiteral("KIVO Vavu - Dyslexia Screening [") + QLatin1String(kivo::kVersionText) + QStringLiteral("] ")
    + makersNotice;
const QString keyLine = QStringLiteral(
    "Key: WR - Word Recognition    WC - Word Construction    Mem - Working Memory   "
    "NVR - Non-verbal Reasoning Test (Matrix test)     VR - Verbal Reasoning Test (Link word).");

// There are 1440 twips to the inch.
constexpr int leftMarginTwips = 1440;

QString institutionLine(const QString &institution)
{
    return QStringLiteral("/fn\"Arial\"/fz\"14\"/fb1/c") + kivo::markupLiteral(institution);
}

// Put together anew for each print, because it contains the time of printing; a constant would
// keep the time of program start.
QString keyFooter()
{
    // The date goes through markupLiteral as well, since a short date such as 05/03/2024 contains
    // the slash that begins a command.
    return QStringLiteral("/fn\"Arial\"/fz\"8\"/fb0/l") + kivo::markupLiteral(kivo::productLine() + QStringLiteral("  ") + makersNotice)
           + QStringLiteral("/n") + kivo::markupLiteral(keyLine) + QStringLiteral("/n/n/lPrinted: ")
           + kivo::markupLiteral(kivo::printedNowText()) + QStringLiteral("/rPage /p/n/n");
}

bool printSheet(kivo::SpreadsheetGrid &grid, QPrinter &printer, const QString &header, const QString &footer,
                bool gridLines, QString *error)
{
    // It needs a name to last until the return; an unnamed temporary would be gone before the
    // print starts.
    const kivo::BusyPointer busy; // while the pages are made
    // Header, footer, margin, grid lines and row numbers are all set on each call, so values from
    // an earlier print of the same grid do not carry over.
    grid.setPrintHeader(header);
    grid.setPrintFooter(footer);
    grid.setPrintMarginLeft(leftMarginTwips);
    grid.setPrintGridLines(gridLines);
    grid.setPrintRowNumbers(false);
    return grid.print(printer, error);
}

} // namespace

namespace kivo {

QString printedNowText()
{
    // The clock is read once for both parts; two readings around midnight could join the old date
    // to the new time. The hours run from 00 to 23, so seven minutes past two in the afternoon
    // prints as 14:07:00.
    const QDateTime now = Clock::now();
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace kivo

bool Print_Scores_Summary(kivo::SpreadsheetGrid &fpSpread1, QPrinter &printer, const QString &institution,
                          QString *error)
{
    const QString header = institutionLine(institution) + QStringLiteral("/fn\"Arial\"/fz\"12\"/fb1/c/n/c")
                           + kivo::markupLiteral(QStringLiteral(
                               "KIVO Vavu Dyslexia Screening - Raw scores for all students with dyslexia risk estimate"))
                           + QStringLiteral("/n");
    return printSheet(fpSpread1, printer, header, keyFooter(), true, error);
}

bool Print_Security_Chart(kivo::SpreadsheetGrid &vaSpread1, QPrinter &printer, const QString &institution,
                          QString *error)
{
    const QString header = institutionLine(institution)
                           + QStringLiteral("/n/cKIVO Vavu Security Settings for all registered individuals./n/n/n");
    // Unlike the other two sheets, this one prints without grid lines.
    return printSheet(vaSpread1, printer, header, keyFooter(), false, error);
}

bool Print_Import_Preview(kivo::SpreadsheetGrid &vaSpread1, QPrinter &printer, const QString &institution,
                          QString *error)
{
    const QString header =
        institutionLine(institution) + QStringLiteral("/n/cKIVO Vavu - preview of imported names/n");
    // No markup of its own: the grid's plain footer style, the notice running into the date.
    const QString footer = kivo::markupLiteral(reportsProductLine + QStringLiteral("Report printed: ")
                                               + kivo::printedNowText())
                           + QStringLiteral("/n/n");
    return printSheet(vaSpread1, printer, header, footer, true, error);
}
