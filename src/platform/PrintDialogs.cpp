#include "platform/PrintDialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>
#include <QTemporaryDir>

#include <cups/cups.h>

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

// Output to a PDF file, whatever the file is called.
void printToFile(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// The CUPS library gives the system's reason for a connection that failed ("No such file or
// directory" for a server gone from its socket), which reads as a missing file: whether the server
// answers at all is asked again.
bool printServerReachable()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 5000, nullptr);
    if (!http)
        return false;
    httpClose(http);
    return true;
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
    QPrintDialog dialog(&printer, parent);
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

bool PrintDialogs::endPrint(QPainter &painter, QPrinter &printer, QString *error)
{
    const bool ended = painter.end();
    // Qt gives the job to the print server (cupsPrintFile) inside end() whenever begin() reached a
    // printer, and drops the answer; the CUPS library keeps the answer of the last request of this
    // thread, which is therefore this job's. A print to a file asks no server, so has none to read.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const ipp_status_t status = cupsLastError();
        if (status < IPP_STATUS_OK || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            if (error) {
                const QString reason = status >= IPP_STATUS_ERROR_INTERNAL && !printServerReachable()
                                           ? QStringLiteral("The print server cannot be reached.")
                                           : QString::fromUtf8(cupsLastErrorString());
                *error = QStringLiteral("The printer \"%1\" did not take the job: %2").arg(printer.printerName(), reason);
            }
            return false;
        }
    }
    if (!ended || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("The printout could not be finished.");
        return false;
    }
    return true;
}

void PrintDialogs::abortPrint(QPainter &painter, QPrinter &printer)
{
    if (printer.abort() || printer.outputFormat() != QPrinter::NativeFormat) {
        painter.end();
        return;
    }
    // Qt's print engine for CUPS cannot abort: it hands whatever was drawn to the print server
    // inside end(). For that one request the server is looked for where none can listen (an empty
    // folder of our own), so the pages drawn so far never reach it.
    QTemporaryDir nowhere;
    const QByteArray socket = QFile::encodeName(nowhere.filePath(QStringLiteral("none.sock")));
    cupsSetServer(nowhere.isValid() ? socket.constData() : "/");
    painter.end();
    cupsSetServer(nullptr); // back to the server of the environment or the client settings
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
