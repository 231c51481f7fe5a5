#pragma once

#include "platform/HeldFile.h"

#include <QString>

#include <memory>

class QPainter;
class QPrinter;
class QTemporaryFile;

namespace kivo {

// One print on a printer set up by the printer dialog, which reaches the printer or the chosen file
// only when its document was written whole. The pages are written to a file of our own in the
// temporary folder that only this user may read: for a printer a spool file, which finish() hands to
// the print server itself (Qt would hand over whatever it had written, a file cut short by a full
// disk too); for a file one that finish() writes into the chosen file (PrintedFile.h). Until then
// the chosen file is left as it was. The printer gets its own output file back when the job ends,
// and after a job not written whole it is as ready for the next as before.
class PrintJob
{
public:
    explicit PrintJob(QPrinter &printer);
    ~PrintJob(); // a job not finished is given up: nothing is sent and nothing left behind
    PrintJob(const PrintJob &) = delete;
    PrintJob &operator=(const PrintJob &) = delete;

    // The file the dialog chose, empty for a printer.
    QString fileName() const { return m_target; }

    // Starts the painter on the printer; false when the printer or its file cannot be used.
    bool begin(QPainter &painter);

    // Ends the painting and says whether the job reached its printer or file. A document not written
    // whole is sent nowhere; a job the print server refused or never got (no such printer, a printer
    // that does not accept jobs, no server) returns false with the server's reason in *error.
    bool finish(QPainter &painter, QString *error = nullptr);

    // Ends a job that cannot be finished: nothing of it reaches the printer or the file.
    void abort(QPainter &painter);

    // "The file ... could not be written." for the file chosen.
    QString fileNotWritten() const;

private:
    bool submit(QString *error);
    void giveUp();
    void release();

    QPrinter &m_printer;
    QString m_target;                         // the file chosen, empty for a printer
    QString m_written;                        // where the pages go
    std::unique_ptr<QTemporaryFile> m_spool;  // for a printer
    HeldFile m_scratch;                       // for a file
    bool m_redirected = false;
};

} // namespace kivo
