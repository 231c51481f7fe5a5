#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kivo {

// The text of an import file, one entry a line in file order (empty lines included, so that the
// index + 1 is the line number the messages give). A file is refused as a whole, with the reason
// in `error`, when it cannot be read, is larger than maxImportFileBytes or holds a NUL byte.
struct ImportFileText
{
    bool ok = false;
    QString error;
    QStringList lines;
    QByteArray fingerprint; // SHA-256 of the bytes read, to notice a file changed since its preview
};

constexpr qint64 maxImportFileBytes = 1024 * 1024;

// Reads the whole file. Text is UTF-8 (with or without a byte-order mark), UTF-16 (with a
// byte-order mark, or without one when the zero bytes of its letters show the byte order), or
// else Windows-1252; lines end in CR LF, LF or a lone CR, and a final line
// ending adds no empty line.
ImportFileText readImportFile(const QString &path);

// The decoding and line splitting of readImportFile, for bytes already read.
QString decodeImportText(const QByteArray &bytes);
// True when the bytes are UTF-16 text (which holds zero bytes of its own).
bool isUtf16Text(const QByteArray &bytes);
QStringList splitImportLines(const QString &text);

} // namespace kivo
