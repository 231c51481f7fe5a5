#pragma once

#include <QString>

class QPrinter;

namespace kivo {
class SpreadsheetGrid;
}

// Print set-ups of the three spreadsheet sheets. Each gives its grid the page header and footer,
// the left margin of one inch and the print options, then prints to the printer that the caller
// chose in the printer dialog. They show no box of their own: false comes back with the reason
// in *error, and the caller reports it. The institution prints exactly as stored.

// Scores summary (fpSpread1 of ScoresSummaryScreen).
bool Print_Scores_Summary(kivo::SpreadsheetGrid &fpSpread1, QPrinter &printer, const QString &institution,
                          QString *error = nullptr);
// Security sheet (vaSpread1 of SecurityScreen).
bool Print_Security_Chart(kivo::SpreadsheetGrid &vaSpread1, QPrinter &printer, const QString &institution,
                          QString *error = nullptr);
// Import preview (vaSpread1 of ImportScreen).
bool Print_Import_Preview(kivo::SpreadsheetGrid &vaSpread1, QPrinter &printer, const QString &institution,
                          QString *error = nullptr);

namespace kivo {

// The product's name and version as the printouts' footers give it.
QString productLine();

// "Now" as the printouts write it: the short date of the system's locale and the time.
QString printedNowText();

} // namespace kivo
