#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kivo {

// The printer dialog. choosePrinter() sets up the printer and returns true, or returns false on
// Cancel. Qt's dialog always offers printing to a PDF file, and starts from the output file or
// printer that the last accepted dialog of the run chose. It offers no choice of pages (a range,
// the current page, a selection): every printout prints whole.
// Test seam: printToPdfNext(path) makes the next dialog choose a PDF file at that path;
// printToPrinterNext(name) the print server's printer of that name; cancelNext() makes it cancel;
// in scripted mode a dialog with nothing queued cancels.
class PrintDialogs
{
public:
    static bool choosePrinter(QPrinter &printer, QWidget *parent = nullptr, const QString &title = {});

    static void printToPdfNext(const QString &pdfPath);
    static void printToPrinterNext(const QString &printerName);
    static void cancelNext();
    static void setScripted(bool on);
    static int shownCount(); // scripted dialogs shown since clear()
    static void clear();
};

} // namespace kivo
