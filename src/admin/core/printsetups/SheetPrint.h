#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace kivo {

class SpreadsheetGrid;

using SheetPrintSetUp = bool (*)(SpreadsheetGrid &, QPrinter &, const QString &, QString *);

enum class SheetPrintResult { Printed, Cancelled, Failed };

// The "Print" command of the sheet screens: the printer dialog, then the set-up, then the
// information box titled "Printed" with doneText. Cancelling the dialog ends without a box; a
// printer that fails shows a warning box with the reason instead of the "Printed" box.
SheetPrintResult printSheet(SpreadsheetGrid &grid, SheetPrintSetUp setUp, const QString &institution,
                            const QString &doneText, QWidget *parent = nullptr);

} // namespace kivo
