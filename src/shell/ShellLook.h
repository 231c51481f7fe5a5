#pragma once

#include <QString>

#include <Qt>

class QLabel;
class QWidget;

// Shared look of the shell's screens: borderless black windows and labels placed in twips. The wait
// screen paints with these alone, before anything else of the shell is loaded (ShellButtons.h has
// the rest).
namespace shelllook {

// Borderless and black.
void makeBlackScreen(QWidget *screen, const QString &objectName, const QString &caption);

QLabel *label(QWidget *parent, const QString &name, const QString &text, int left, int top, int width, int height,
              const QString &family, double points, quint32 oleColour, Qt::Alignment align, bool bold = false,
              bool italic = false);

} // namespace shelllook
