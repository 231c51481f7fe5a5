#pragma once

#include <QAccessibleWidget>

class HotLabel;

// What accessibility tools see of a hot-label button: a push button named by its caption, with a
// press action that raises Click, disabled while the control is.
class HotLabelAccessible : public QAccessibleWidget
{
public:
    explicit HotLabelAccessible(QWidget *widget);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    HotLabel *hotLabel() const;
};

namespace kivo {
// Registers the interface above with Qt's accessibility (once).
void installHotLabelAccessibility();
}
