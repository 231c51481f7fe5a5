#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

namespace kivo::content {

// The size of a link-word picture: the item panel's picture box, shown unscaled from its top-left.
inline constexpr QSize kLinkPictureSize{380, 253};

// One picture of a link-word item: one to three colour emoji side by side, centred on a plain
// ground, or a named drawing ("@road-fork"). A null image and an error text when a drawing is
// unknown or the emoji font lacks a character.
QImage drawLinkPicture(const QString &glyphs, const QColor &ground, QString *error);

} // namespace kivo::content
