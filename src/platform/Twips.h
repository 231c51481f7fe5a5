#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace kivo {

// Sizes and places of the stored screens are in twips: 15 twips a pixel, fixed.
constexpr int twipsPerPixel = 15;

// Rounded to the nearest pixel (halves away from zero).
int twipsToPixels(int twips);
int pixelsToTwips(int px);
double twipsToPixelsF(double twips);

// left, top, width, height in twips -> pixels.
QRect twipsRect(int left, int top, int width, int height);
QSize twipsSize(int width, int height);
QPoint twipsPoint(int left, int top);

} // namespace kivo
