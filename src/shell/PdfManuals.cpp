/*
 * Opens a manual through the system's shell call and turns its result code into one of three
 * outcomes: a silent return, advice to install a reader, or a thrown error. The number and the
 * text of that error come from two separate tables over the same code, and both have a default for
 * codes they don't list.
 */
#include "shell/PdfManuals.h"

#include "library/ApplicationSetting.h"
#include "library/SystemAPI.h"
#include "library/TracedError.h"
#include "platform/Prompt.h"
#include "shell/ShellState.h"

namespace {
// The base of object-defined error numbers plus 1048.
constexpr qint64 objectErrorBase = -2147221504LL + 1048;
} // namespace

// Several codes can share one number: 5 and 26 both give 75, although their texts differ. A code
// without its own number is added to the base, so 11 gives -2147220445.
qint64 PdfManuals::errorNumberFor(qint32 code)
{
    switch (code) {
    case 0:
    case 8: return 7;
    case 2: return 53;
    case 3: return 76;
    case 5:
    case 26: return 75;
    case 28: return 286;
    case 29:
    case 30: return 285;
    case 32: return 48;
    default: return objectErrorBase + code;
    }
}

// This table lists codes that errorNumberFor leaves to its default, such as 11 and 27, so a new
// code may need an entry in one table or in both.
QString PdfManuals::errorMessageFor(qint32 code)
{
    switch (code) {
    case 0:
    case 8: return QStringLiteral("Out of memory");
    case 2: return QStringLiteral("File not found (trying to load Software User Guide)");
    case 3: return QStringLiteral("Path not found");
    case 5: return QStringLiteral("Path/file access error");
    case 11: return QStringLiteral("The executable file is invalid or corrupt");
    case 26: return QStringLiteral("A sharing violation occurred.");
    case 27: return QStringLiteral("This file type does not have a valid file association.");
    case 28: return QStringLiteral("The file could not be opened due to time out. Please try again in a moment.");
    case 29:
        return QStringLiteral(
            "The file could not be opened because the DDE transaction failed. Please try again in a moment.");
    case 30:
        return QStringLiteral(
            "The file could not be opened because the target application is busy. Please try again in a moment.");
    case 32: return QStringLiteral("The specified dynamic-link library was not found.");
    default: return QStringLiteral("An error occurred occurred whilst trying to open the selected file.");
    }
}

void PdfManuals::Shell_Software_Guide(const QString &DocFile)
{
    const kivo::SystemAPI api;
    // Without a setting object the base directory is empty, and the working directory is built
    // from that empty text.
    const QString base = shellState().setting ? shellState().setting->BaseDirectory() : QString();
    const QString directory = api.GetShortName(base) + QLatin1Char('/');
    const qint32 code = StartDoc(DocFile, directory);
    // Negative values count as success along with those above 32, so only 0 to 32 go on to the
    // failure handling below.
    if (code < 0 || code > 32)
        return;
    // Handled before the error is built, because neither table has a case for 31 and it would
    // otherwise be thrown with the general text.
    if (code == 31) {
        kivo::Prompt::message(QStringLiteral("To view Adobe Acrobat documents please download the Adobe Acrobat "
                                             "Reader \u00AE from ")
                                  + shellState().readerAddress,
                              kivo::PromptButtons::Ok, kivo::PromptIcon::Warning,
                              QStringLiteral("Can't find Acrobat Reader \u00AE"));
        return;
    }
    // Error numbers beyond 32 bits do not arise: the base plus a code fits.
    kivo::TracedError error(int(errorNumberFor(code)), QString::fromLatin1(kProgramName), errorMessageFor(code));
    // The trace entry is added before the throw, so the caller receives it with the error.
    error.appendTrace(shellTrace("Legacy", "Shell_Software_Guide"));
    throw error;
}

qint32 PdfManuals::StartDoc(const QString &DocName, const QString &PathName)
{
    const kivo::SystemAPI api;
    // The desktop window is passed as the owner, so the call does not depend on a shell window
    // being open.
    const qint32 desktop = api.GetDesktopWindowA();
    return api.ShellExecute(desktop, QStringLiteral("Open"), DocName, QString(), PathName, 1);
}
