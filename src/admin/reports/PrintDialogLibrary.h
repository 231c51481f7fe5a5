#pragma once

class QPrinter;
class QWidget;

// The printer dialog of the report screens. One printer lives as long as the program, so each
// dialog starts from the printer and options that the one before left.
QPrinter &reportPrinter();

// Shows the printer dialog over the owner window (mode -1) or in the middle of the display (any
// other mode). Non-zero when the user confirmed it.
int Show_Print_Dialog(QWidget *owner, int mode);
