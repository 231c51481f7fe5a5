#pragma once

#include <QString>

// Opens the shell's PDF manuals with the desktop's program for PDF files.
class PdfManuals
{
public:
    // Returns when the document was handed over, or after advising to install a PDF reader when
    // no program opens PDF files; raises a kivo::TracedError for every other failure code.
    void Shell_Software_Guide(const QString &DocFile);
    // The system's result code for opening the document (above 32: handed over).
    qint32 StartDoc(const QString &DocName, const QString &PathName);

    // The error number and message for a failure code from 0 to 32 (31 excepted).
    static qint64 errorNumberFor(qint32 code);
    static QString errorMessageFor(qint32 code);
};
