#include "platform/PrintJob.h"

#include "platform/PdfWhole.h"
#include "platform/PrintedFile.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryFile>

#include <cups/cups.h>

namespace kivo {

namespace {

// Where Qt's printer dialog keeps the CUPS options it sets (pages per sheet, page set, page ranges,
// banners...) among a printer's properties: Qt's own key, from its CUPS support.
constexpr auto cupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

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

// Qt's print engine keeps a failed write for good: its output stream refuses every later write, so
// the printer's next job would come out empty. A printer whose job was not written whole gets new
// engines. Qt makes them when the PDF version or the output format changes, carrying the printer's
// settings over; what only a printer's engine holds (duplex, the dialog's CUPS options) is carried
// across here.
void renewEngines(QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        const QPrinter::PdfVersion version = printer.pdfVersion();
        printer.setPdfVersion(version == QPrinter::PdfVersion_1_4 ? QPrinter::PdfVersion_1_6
                                                                  : QPrinter::PdfVersion_1_4);
        printer.setPdfVersion(version);
        return;
    }
    // Only a printer the server knows can be set up again; one it has lost fails its next job anyway.
    const QString name = printer.printerName();
    if (QPrinterInfo::printerInfo(name).isNull())
        return;
    const QPrinter::DuplexMode duplex = printer.duplex();
    const QVariant options = printer.printEngine()->property(cupsOptionsKey);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPrinterName(name);
    printer.setDuplex(duplex);
    printer.printEngine()->setProperty(cupsOptionsKey, options);
}

} // namespace

PrintJob::PrintJob(QPrinter &printer) : m_printer(printer), m_target(printer.outputFileName()) {}

PrintJob::~PrintJob()
{
    release();
}

bool PrintJob::begin(QPainter &painter)
{
    if (m_target.isEmpty()) {
        // No ".pdf" on its name: the printer stays a printer, and Qt writes the job there instead of
        // handing it to the print server.
        m_spool = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(QStringLiteral("kivo-print-XXXXXX")));
        if (!m_spool->open())
            return false;
        m_spool->close();
        m_written = m_spool->fileName();
    } else {
        // A file that cannot be written to stays one that is not printed to.
        if (!mayPrintInto(m_target))
            return false;
        m_scratch = makePrintScratch(m_target);
        if (!m_scratch.isHeld())
            return false;
        m_written = m_scratch.path();
    }
    m_printer.setOutputFileName(m_written);
    m_redirected = true;
    if (painter.begin(&m_printer))
        return true;
    release();
    return false;
}

QString PrintJob::fileNotWritten() const
{
    return QStringLiteral("The file \"%1\" could not be written.").arg(m_target);
}

bool PrintJob::finish(QPainter &painter, QString *error)
{
    const bool ended = painter.end() && m_printer.printerState() != QPrinter::Error;
    if (!ended || !isWholePdf(m_written)) {
        const QString why = !ended ? QStringLiteral("The printout could not be finished.")
                            : !m_target.isEmpty()
                                ? fileNotWritten()
                                : QStringLiteral("The printout could not be written whole, so nothing was sent "
                                                 "to the printer \"%1\".")
                                      .arg(m_printer.printerName());
        giveUp();
        if (error)
            *error = why;
        return false;
    }
    if (m_target.isEmpty()) {
        const bool sent = submit(error);
        release();
        return sent;
    }
    const PrintedFile placed = writePrintInto(m_written, m_target);
    release();
    if (placed != PrintedFile::Written && error)
        *error = placed == PrintedFile::Emptied
                     ? QStringLiteral("The file \"%1\" could not be written whole, so it was left empty.").arg(m_target)
                     : fileNotWritten();
    return placed == PrintedFile::Written;
}

void PrintJob::abort(QPainter &painter)
{
    // The pages go to our own file, which Qt hands to no one: ending the painting sends nothing.
    painter.end();
    giveUp();
}

// A job that stopped short: nothing of it goes anywhere, and the printer is made ready for its next.
void PrintJob::giveUp()
{
    release();
    renewEngines(m_printer);
}

// Hands the spool file to the print server with the options that Qt gives a job of the printer's.
bool PrintJob::submit(QString *error)
{
    const QPageLayout layout = m_printer.pageLayout();
    cups_option_t *options = nullptr;
    int count = cupsAddOption("media", layout.pageSize().key().toLocal8Bit().constData(), 0, &options);
    const int copies = m_printer.copyCount();
    if (copies > 1) {
        count = cupsAddOption("copies", QByteArray::number(copies).constData(), count, &options);
        if (m_printer.collateCopies())
            count = cupsAddOption("Collate", "True", count, &options);
    }
    const bool portrait = layout.orientation() == QPageLayout::Portrait;
    const char *sides = "one-sided";
    switch (m_printer.duplex()) {
    case QPrinter::DuplexNone:
        break;
    case QPrinter::DuplexAuto:
        sides = portrait ? "two-sided-long-edge" : "two-sided-short-edge";
        break;
    case QPrinter::DuplexLongSide:
        sides = "two-sided-long-edge";
        break;
    case QPrinter::DuplexShortSide:
        sides = "two-sided-short-edge";
        break;
    }
    count = cupsAddOption("sides", sides, count, &options);
    if (!portrait)
        count = cupsAddOption("landscape", "", count, &options);
    const QStringList chosen = m_printer.printEngine()->property(cupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        count = cupsAddOption(chosen[i].toLocal8Bit().constData(), chosen[i + 1].toLocal8Bit().constData(), count,
                              &options);

    // A printer's name may carry an instance ("queue/instance"); the server knows the queue.
    const QString printer = m_printer.printerName();
    const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    cupsPrintFile(queue.constData(), QFile::encodeName(m_written).constData(), m_printer.docName().toLocal8Bit().constData(),
                  count, options);
    cupsFreeOptions(count, options);

    const ipp_status_t status = cupsLastError();
    if (status >= IPP_STATUS_OK && status <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return true;
    if (error) {
        const QString reason = status >= IPP_STATUS_ERROR_INTERNAL && !printServerReachable()
                                   ? QStringLiteral("The print server cannot be reached.")
                                   : QString::fromUtf8(cupsLastErrorString());
        *error = QStringLiteral("The printer \"%1\" did not take the job: %2").arg(printer, reason);
    }
    return false;
}

// The printer gets its own output file back, and our file goes.
void PrintJob::release()
{
    if (m_redirected && m_printer.printerState() != QPrinter::Active) {
        m_printer.setOutputFileName(m_target);
        m_redirected = false;
    }
    if (m_spool)
        QFile::remove(m_written);
    m_spool.reset();
    m_scratch = HeldFile(); // removed while still locked
    m_written.clear();
}

} // namespace kivo
