#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kivo::content {

// Button pictures: a white symbol (the glyph) on a rounded tile of one colour, drawn at any size from
// one 48-unit design, on a transparent background. Thick strokes and few details keep them readable
// at 24 pixels.
QStringList buttonGlyphs();
// A null image when the glyph is unknown.
QImage drawButtonPicture(const QString &glyph, const QColor &tile, int size);

} // namespace kivo::content
