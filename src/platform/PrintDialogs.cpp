#include "platform/PrintDialogs.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

#include <optional>

namespace kivo {

namespace {
struct PrintState
{
    bool scripted = false;
    QQueue<std::optional<QString>> answers; // a PDF path, or nothing for Cancel
    int shown = 0;
    // What the last accepted dialog chose: the output file (empty for a printer) and the printer.
    QString lastOutputFile;
    QString lastPrinter;
};

PrintState &state()
{
    static PrintState s;
    return s;
}
} // namespace

bool PrintDialogs::choosePrinter(QPrinter &printer, QWidget *parent, const QString &title)
{
    PrintState &s = state();
    if (s.scripted || !s.answers.isEmpty()) {
        ++s.shown;
        if (s.answers.isEmpty())
            return false;
        const std::optional<QString> pdf = s.answers.dequeue();
        if (!pdf)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdf);
        return true;
    }
    // The dialog starts from the file or printer chosen last time in this run.
    if (printer.outputFileName().isEmpty()) {
        if (!s.lastOutputFile.isEmpty())
            printer.setOutputFileName(s.lastOutputFile);
        else if (!s.lastPrinter.isEmpty())
            printer.setPrinterName(s.lastPrinter);
    }
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    s.lastOutputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    s.lastPrinter = printer.printerName();
    return true;
}

void PrintDialogs::printToPdfNext(const QString &pdfPath)
{
    state().answers.enqueue(pdfPath);
}

void PrintDialogs::cancelNext()
{
    state().answers.enqueue(std::nullopt);
}

void PrintDialogs::setScripted(bool on)
{
    state().scripted = on;
}

int PrintDialogs::shownCount()
{
    return state().shown;
}

void PrintDialogs::clear()
{
    state().answers.clear();
    state().shown = 0;
    state().lastOutputFile.clear();
    state().lastPrinter.clear();
}

} // namespace kivo
