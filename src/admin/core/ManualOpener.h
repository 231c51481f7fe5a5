#pragma once

#include <QString>

#include <optional>

// Opens the manuals with the desktop's program for their file type.

// The error that Shell_Manual reports to its caller.
struct ManualError
{
    qint64 number = 0;
    QString source;
    QString description;
};

// The result codes of the system's "open" action that Shell_Manual understands: above 32 success,
// 2 file not found, 31 no program for the file type.
int StartDoc(const QString &file, const QString &directory);

// Opens a document in the program that the desktop associates with it. On failure shows the
// boxes of the old opener ("Can't open the Manual" when no program is associated, otherwise
// "Err= r 0") and, apart from the no-program case, returns the error for the caller to report.
std::optional<ManualError> Shell_Manual(const QString &file);

// The web address at the end of the "Can't open the Manual" text: product.ini [SETTINGS]
// pdfreaderaddress, or this when it is not set.
inline constexpr char kReaderAddress[] = "https://www.adobe.com/acrobat/pdf-reader.html";
QString readerAddress();
