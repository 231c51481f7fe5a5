#pragma once

#include <QPoint>
#include <QSize>

class QScreen;
class QWidget;

namespace kivo {

// Top-left that centres an object on a screen: (screen - object) / 2 in each direction.
// An object larger than the screen gets a negative place.
QPoint centeredTopLeft(const QSize &screen, const QSize &object);

// The screen a widget is on, the primary screen when it has none yet; null without any screen.
QScreen *screenFor(QWidget *object);

// Moves a window or frame so it is centred on the screen it is on (the primary screen when it
// has none yet). For a child widget the place is taken in its parent, which on our screens fills
// the screen. Returns false only without a screen.
bool centerObject(QWidget *object);

// Gives a window the size of the screen it is on (the primary screen when it has none yet).
// Returns false only without a screen.
bool expandToScreen(QWidget *object);

} // namespace kivo
