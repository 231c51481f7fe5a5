/*
 * Opens a manual with the system's program for its file type and turns failures into boxes and
 * error values. Shell_Manual calls StartDoc, which translates the opener's result into a number in
 * the style of the Windows function ShellExecute, where values above 32 mean success. A missing
 * handler is dealt with on the spot; other failures go back to the caller as a ManualError.
 */
#include "admin/core/ManualOpener.h"

#include "admin/core/AdminState.h"
#include "common/DbUi.h"
#include "common/datafolder/DataFolder.h"
#include "platform/IniFile.h"
#include "platform/DocumentOpener.h"
#include "platform/Prompt.h"

QString readerAddress()
{
    const std::optional<kivo::IniFile> ini = kivo::IniFile::load(kivo::productIniPath(adminState().programFolder));
    // A missing file, a missing key and an empty value all lead to kReaderAddress.
    const std::optional<QString> address =
        ini ? ini->value(QStringLiteral("SETTINGS"), QStringLiteral("pdfreaderaddress")) : std::nullopt;
    return address && !address->isEmpty() ? *address : QString::fromLatin1(kReaderAddress);
}

int StartDoc(const QString &file, const QString &directory)
{
    Q_UNUSED(directory); // the document is opened by its full path
    switch (kivo::DocumentOpener::open(file)) {
    case kivo::OpenResult::Ok:
        // The first number above the limit of 32 that Shell_Manual tests for.
        return 33;
    case kivo::OpenResult::FileNotFound:
        return 2;
    case kivo::OpenResult::NoHandler:
        return 31;
    }
    // Reached only for a result outside the three cases; Shell_Manual reports 0 as out of memory.
    return 0;
}

std::optional<ManualError> Shell_Manual(const QString &file)
{
    const int r = StartDoc(file, adminState().programFolder + QLatin1Char('/'));
    if (r > 32 || r < 0)
        return std::nullopt;
    // Returning no error keeps the caller from showing a second box after this one.
    if (r == 31) {
        kivo::Prompt::message(
            QStringLiteral("To view the PDF manuals you need to download and install the Adobe \u00AE Acrobat "
                           "Reader \u00AE from the Adobe website at ")
                + readerAddress(),
            kivo::PromptButtons::Ok, kivo::PromptIcon::Information, QStringLiteral("Can't open the Manual"));
        return std::nullopt;
    }

    // The cast to qint32 makes the base negative, -2147220456, before it is widened to 64 bits;
    // without it the sum would be positive. With r = 11 the number is -2147220445.
    const qint64 objectError = qint64(qint32(0x80040418u)) + r;
    ManualError e;
    e.source = QStringLiteral("KIVO");
    // Translates the result into the error number and text that the caller gets: a missing file
    // arrives as 2 and leaves as 53.
    switch (r) {
    case 0:
    case 8:
        e.number = 7;
        e.description = QStringLiteral("Out of memory");
        break;
    case 2:
        e.number = 53;
        e.description = QStringLiteral("File not found (trying to load Software User Guide)");
        break;
    case 3:
        e.number = 76;
        e.description = QStringLiteral("Path not found");
        break;
    case 5:
        e.number = 75;
        e.description = QStringLiteral("Path/file access error");
        break;
    case 11:
        e.number = objectError;
        e.description = QStringLiteral("The executable file is invalid or corrupt");
        break;
    case 26:
        e.number = 75;
        e.description = QStringLiteral("A sharing violation occurred.");
        break;
    case 27:
        e.number = objectError;
        e.description = QStringLiteral("This file type does not have a valid file association.");
        break;
    case 28:
        e.number = 286;
        e.description = QStringLiteral("The file could not be opened due to time out. Please try again in a moment.");
        break;
    case 29:
        e.number = 285;
        e.description = QStringLiteral(
            "The file could not be opened because the DDE transaction failed. Please try again in a moment.");
        break;
    case 30:
        e.number = 285;
        e.description = QStringLiteral(
            "The file could not be opened because the target application is busy. Please try again in a moment.");
        break;
    case 32:
        e.number = 48;
        e.description = QStringLiteral("The specified dynamic-link library was not found.");
        break;
    default:
        e.number = objectError;
        e.description = QStringLiteral("An error occurred occurred whilst trying to open the selected file.");
        break;
    }
    // The last system error has no counterpart here: always 0.
    kivo::Prompt::message(QStringLiteral("Err=") + kivo::errorNumberText(r) + QLatin1Char(' ') + QStringLiteral("0"));
    // The box above has shown numbers only, "Err= 2 0" for a missing file, so showing the
    // description is left to the caller, as MainMenu::openManual does.
    return e;
}
