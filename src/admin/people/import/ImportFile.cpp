/*
 * Turns a file on disk into lines of text, or into one reason for refusing it. readImportFile
 * checks the size, decodes the bytes, refuses NUL characters, then splits the text and hashes the
 * raw bytes. Decoding goes from the surest sign to the weakest: a byte-order mark, the pattern of
 * zero bytes, UTF-8 without errors, and last Windows-1252, which has a character for every byte
 * value and so cannot fail.
 */
#include "admin/people/import/ImportFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>

#include <optional>

namespace kivo {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes stay as the
// C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromCp1252(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // The table starts at 0x80, so byte 0x80 takes entry 0, the euro sign; 0xE9 lies outside
        // the range and becomes U+00E9 unchanged.
        text.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

// UTF-16 text saved without a byte-order mark: an even number of bytes, with the zero high
// bytes of its Latin letters on one side only (odd places for little-endian, even for big).
std::optional<QStringDecoder::Encoding> utf16WithoutMark(const QByteArray &bytes)
{
    // Empty input must leave here, since with 0 units the first test below would report
    // little-endian. An odd size would take the loop past the last byte.
    if (bytes.isEmpty() || bytes.size() % 2 != 0)
        return std::nullopt;
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        zeroEven += bytes.at(i) == '\0';
        zeroOdd += bytes.at(i + 1) == '\0';
    }
    const qsizetype units = bytes.size() / 2;
    // At least half the units need a zero high byte. "Ann" in little-endian is 41 00 6E 00 6E 00:
    // 3 units, zeroOdd 3, zeroEven 0, and 3 * 2 >= 3.
    if (zeroOdd * 2 >= units && zeroEven == 0)
        return QStringDecoder::Utf16LE;
    if (zeroEven * 2 >= units && zeroOdd == 0)
        return QStringDecoder::Utf16BE;
    return std::nullopt;
}

} // namespace

bool isUtf16Text(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || utf16WithoutMark(bytes).has_value();
}

QString decodeImportText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder(bytes.mid(2));
    }
    if (const auto encoding = utf16WithoutMark(bytes)) {
        auto decoder = QStringDecoder(*encoding);
        return decoder(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // One malformed sequence, such as a lone 0xE9 before a comma, sends the whole file to
    // Windows-1252.
    if (!utf8.hasError())
        return text;
    return fromCp1252(bytes);
}

QStringList splitImportLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // The LF of a CR LF pair is skipped, or it would add an empty line and shift the later
        // line numbers.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

ImportFileText readImportFile(const QString &path)
{
    ImportFileText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file could not be read: ") + path;
        return result;
    }
    if (file.size() > maxImportFileBytes) {
        result.error = QStringLiteral("The file is too large to import (over 1 MB).");
        return result;
    }
    // Asking for one byte over the limit shows a file that grew after the size check; exactly
    // 1048576 bytes still pass.
    const QByteArray bytes = file.read(maxImportFileBytes + 1);
    if (bytes.size() > maxImportFileBytes) {
        result.error = QStringLiteral("The file is too large to import (over 1 MB).");
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("The file could not be read: ") + path;
        return result;
    }
    // UTF-16 text holds NUL bytes of its own; any other NUL means a file that is not text.
    const bool utf16 = isUtf16Text(bytes);
    const QString text = decodeImportText(bytes);
    if (utf16 ? text.contains(QChar(0)) : bytes.contains('\0')) {
        result.error = QStringLiteral("The file is not a text file.");
        return result;
    }
    result.lines = splitImportLines(text);
    // The hash covers the raw bytes, so saving the same text in another encoding changes it too.
    result.fingerprint = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    result.ok = true;
    return result;
}

} // namespace kivo
