#pragma once

#include "controls/hotlabel/HotLabelExport.h"

#include <QCursor>
#include <QImage>
#include <QPoint>

// Which hand a hot-label button shows while the pointer is over it.
enum CursorTypeConstants {
    ctStandardCursor = 0, // black outline, white fill
    ctColourCursor = 1,   // navy outline, white shading into pale blue
};

namespace kivo {

// The 32 x 32 upward-pointing hand of the given type on a transparent background; a null image for
// any other type. Drawn here, so the content tools can write the same image to the program folder.
HOTLABEL_EXPORT QImage handCursorImage(int cursorType);
// The fingertip: (9, 3) for the standard hand, (12, 3) for the colour hand.
HOTLABEL_EXPORT QPoint handCursorHotSpot(int cursorType);
// The cursor made of the two above; the arrow for any other type.
HOTLABEL_EXPORT QCursor handCursor(int cursorType);

} // namespace kivo
