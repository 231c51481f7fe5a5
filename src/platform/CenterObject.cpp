/*
 * Places and sizes widgets by the full geometry of their screen, which screenFor looks up; without
 * a screen the widget is left alone.
 */
#include "platform/CenterObject.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kivo {

// A width of 641 on 1280 gives 319; 1283 on 1280 gives -2, where integer division would give -1.
QPoint centeredTopLeft(const QSize &screen, const QSize &object)
{
    // Fractional division; a half pixel rounds down as a whole-pixel place must.
    return QPoint(int(std::floor((screen.width() - object.width()) / 2.0)),
                  int(std::floor((screen.height() - object.height()) / 2.0)));
}

QScreen *screenFor(QWidget *object)
{
    QScreen *screen = object ? object->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

bool centerObject(QWidget *object)
{
    QScreen *screen = object ? screenFor(object) : nullptr;
    if (!screen)
        return false;
    const QRect area = screen->geometry();
    const QPoint topLeft = centeredTopLeft(area.size(), object->size());
    // A window is placed in desktop coordinates, so its screen's origin is added; a child's place
    // counts from its parent.
    object->move(object->isWindow() ? area.topLeft() + topLeft : topLeft);
    return true;
}

bool expandToScreen(QWidget *object)
{
    QScreen *screen = object ? screenFor(object) : nullptr;
    if (!screen)
        return false;
    object->resize(screen->geometry().size());
    return true;
}

} // namespace kivo
