#pragma once

#include <QApplication>
#include <QFont>
#include <QWidget>

namespace kivo {

// The font a control takes from its host when none of its own is set: its parent's, or the
// program's when it has none.
inline QFont ambientFont(const QWidget *w)
{
    return w->parentWidget() ? w->parentWidget()->font() : QApplication::font();
}

} // namespace kivo
