#include "platform/CenterObject.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace kivo {

QPoint centeredTopLeft(const QSize &screen, const QSize &object)
{
    // Fractional division; a half pixel rounds down as a whole-pixel place must.
    return QPoint(int(std::floor((screen.width() - object.width()) / 2.0)),
                  int(std::floor((screen.height() - object.height()) / 2.0)));
}

bool centerObject(QWidget *object)
{
    if (!object)
        return false;
    QScreen *screen = object->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QRect area = screen->geometry();
    const QPoint topLeft = centeredTopLeft(area.size(), object->size());
    object->move(object->isWindow() ? area.topLeft() + topLeft : topLeft);
    return true;
}

} // namespace kivo
