#pragma once

#include <QAccessibleWidget>

class ProgressBar;

// What accessibility tools see of the progress bar: its text as the name, and Value between Min and
// Max as a read-only value.
class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit ProgressBarAccessible(QWidget *widget);

    void *interface_cast(QAccessible::InterfaceType t) override;
    QString text(QAccessible::Text t) const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ProgressBar *bar() const;
};

namespace kivo {
void installProgressBarAccessibility();
}
