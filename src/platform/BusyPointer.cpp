/*
 * Pushes an override cursor on Qt's stack and pops it only if it pushed one and the application
 * still exists.
 */
#include "platform/BusyPointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace kivo {

BusyPointer::BusyPointer(Qt::CursorShape shape)
{
    if (!qGuiApp)
        return;
    QGuiApplication::setOverrideCursor(QCursor(shape));
    m_set = true;
}

BusyPointer::~BusyPointer()
{
    if (m_set && qGuiApp)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace kivo
