#pragma once

class QLabel;
class QWidget;

// Layout helpers of the shell's screens. Places are worked out in twips (floating point, so a
// half twip survives) and set in pixels (15 twips a pixel). Each raises a kivo::TracedError with
// its trace line when it fails.
namespace StartupRoad {

// Gives a window the size of its screen (the primary screen when it has none yet).
bool ExpandObject(QWidget *obj);
// Centres obj horizontally in container; a null container stands for the screen.
bool HorizontalCenterObject(QWidget *obj, QWidget *container);
// Loads <BaseDirectory>/pictures/logos/logo.bmp into the logo and centres it vertically in a
// band of `band` twips that begins `offset` twips below the top of its container.
void SetProductLogo(QLabel *logo, int offset, int band);

// The arithmetic, in twips.
double horizontalCenterLeft(double containerWidth, double objectWidth);
double productLogoTop(int offset, int band, double logoHeight);

} // namespace StartupRoad
