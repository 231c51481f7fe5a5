#include "platform/PrintDialogs.h"

#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace kivo {

namespace {
struct ScriptedAnswer
{
    enum class Kind { Cancel, PdfFile, Printer } kind = Kind::Cancel;
    QString target; // the PDF's path or the printer's name
};

struct PrintState
{
    bool scripted = false;
    QQueue<ScriptedAnswer> answers;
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

// Qt's printer dialog without a choice of pages (a range, the current page, a selection): every
// printout prints from its first page to its last. Qt's dialog offers a range to a CUPS server even
// with the page range turned off, and shows it again each time it is shown, so its buttons and boxes
// are hidden once the dialog has set itself up. The page set (odd or even pages, which the server
// prints for a printer) stays.
class WholePrintDialog : public QPrintDialog
{
public:
    WholePrintDialog(QPrinter *printer, QWidget *parent) : QPrintDialog(printer, parent)
    {
        setOption(QAbstractPrintDialog::PrintPageRange, false);
        setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        setOption(QAbstractPrintDialog::PrintSelection, false);
    }

    void setVisible(bool visible) override
    {
        QPrintDialog::setVisible(visible);
        auto *pages = findChild<QWidget *>(QStringLiteral("gbPrintRange"));
        if (!pages)
            return;
        for (QWidget *choice : pages->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!choice->objectName().startsWith(QLatin1String("pageSet")))
                choice->setVisible(false);
        }
    }
};

// Output to a PDF file, whatever the file is called.
void printToFile(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace

bool PrintDialogs::choosePrinter(QPrinter &printer, QWidget *parent, const QString &title)
{
    PrintState &s = state();
    if (s.scripted || !s.answers.isEmpty()) {
        ++s.shown;
        if (s.answers.isEmpty())
            return false;
        const ScriptedAnswer answer = s.answers.dequeue();
        switch (answer.kind) {
        case ScriptedAnswer::Kind::Cancel:
            return false;
        case ScriptedAnswer::Kind::PdfFile:
            printToFile(printer, answer.target);
            return true;
        case ScriptedAnswer::Kind::Printer:
            printer.setOutputFileName(QString());
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(answer.target);
            return true;
        }
        return false;
    }
    // A printer used before (the report's) may still hold the file it printed to: the dialog starts
    // from the last choice all the same.
    const bool startFromFile = !s.lastOutputFile.isEmpty();
    if (!startFromFile && !s.lastPrinter.isEmpty()) {
        printer.setOutputFileName(QString());
        printer.setPrinterName(s.lastPrinter);
    }
    // The dialog would still take a range the printer holds from its hidden buttons.
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(0, 0);
    WholePrintDialog dialog(&printer, parent);
    // While it is made the dialog switches the printer to the default printer, if there is one, and
    // forgets the file: the file is put back afterwards, so that the dialog opens on "Print to File
    // (PDF)" with that file in its file box.
    if (startFromFile) {
        printToFile(printer, s.lastOutputFile);
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(s.lastOutputFile);
    }
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    s.lastOutputFile = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    s.lastPrinter = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    return true;
}

void PrintDialogs::printToPdfNext(const QString &pdfPath)
{
    state().answers.enqueue({ScriptedAnswer::Kind::PdfFile, pdfPath});
}

void PrintDialogs::printToPrinterNext(const QString &printerName)
{
    state().answers.enqueue({ScriptedAnswer::Kind::Printer, printerName});
}

void PrintDialogs::cancelNext()
{
    state().answers.enqueue({});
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
