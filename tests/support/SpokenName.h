#pragma once
// The name a screen reader announces for a control, as the accessibility layer hands it over.

#include <QAccessible>
#include <QStringList>
#include <QWidget>

inline QString spokenName(QWidget *w)
{
    QAccessibleInterface *iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    return iface ? iface->text(QAccessible::Name) : QString();
}

// The texts of what labels a control, in the order a screen reader reads them.
inline QStringList labelledBy(QWidget *w)
{
    QStringList names;
    QAccessibleInterface *iface = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
    if (iface) {
        for (const auto &relation : iface->relations(QAccessible::Label))
            names << relation.first->text(QAccessible::Name);
    }
    return names;
}
