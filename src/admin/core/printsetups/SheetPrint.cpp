/*
 * Carries a print command from the choice of printer to the closing message. The set-up function
 * passed in does the printing and answers with a flag and an error text, so one routine serves
 * every sheet with that signature.
 */
#include "admin/core/printsetups/SheetPrint.h"

#include "platform/PrintDialogs.h"
#include "platform/Prompt.h"

#include <QPrinter>

namespace kivo {

SheetPrintResult printSheet(SpreadsheetGrid &grid, SheetPrintSetUp setUp, const QString &institution,
                            const QString &doneText, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    // Cancelling returns before the set-up runs, so the grid keeps its print settings.
    if (!PrintDialogs::choosePrinter(printer, parent))
        return SheetPrintResult::Cancelled;
    QString error;
    if (!setUp(grid, printer, institution, &error)) {
        Prompt::message(QStringLiteral("The sheet could not be printed. ") + error, PromptButtons::Ok,
                        PromptIcon::Warning);
        return SheetPrintResult::Failed;
    }
    Prompt::message(doneText, PromptButtons::Ok, PromptIcon::Information, QStringLiteral("Printed"));
    return SheetPrintResult::Printed;
}

} // namespace kivo
