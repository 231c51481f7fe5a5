/*
 * Converts between stored twips and pixels, rounding each number on its own.
 */
#include "platform/Twips.h"

#include <cmath>

namespace kivo {

int twipsToPixels(int twips)
{
    return int(std::lround(double(twips) / twipsPerPixel));
}

int pixelsToTwips(int px)
{
    return px * twipsPerPixel;
}

double twipsToPixelsF(double twips)
{
    return twips / twipsPerPixel;
}

QRect twipsRect(int left, int top, int width, int height)
{
    // Edges are not rounded together: left 7 and width 7 both give 0, though 14 twips alone give
    // 1.
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

QSize twipsSize(int width, int height)
{
    return QSize(twipsToPixels(width), twipsToPixels(height));
}

QPoint twipsPoint(int left, int top)
{
    return QPoint(twipsToPixels(left), twipsToPixels(top));
}

} // namespace kivo
