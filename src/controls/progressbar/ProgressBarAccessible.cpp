/*
 * Presents a progress bar to screen readers and similar tools through Qt's accessibility layer.
 * installProgressBarAccessibility registers a factory, which wraps a widget when Qt asks about the
 * class name ProgressBar. The wrapper then reads text, value and limits from the live widget at
 * the moment of the call, so it has no copy to keep in step.
 */
#include "controls/progressbar/ProgressBarAccessible.h"

#include "controls/progressbar/ProgressBar.h"

ProgressBarAccessible::ProgressBarAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ProgressBar)
{
}

ProgressBar *ProgressBarAccessible::bar() const
{
    // The cast is unchecked: it relies on the class name test in progressBarFactory.
    return static_cast<ProgressBar *>(widget());
}

void *ProgressBarAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast to the value interface matters because the result is a void pointer: with two base
    // classes, a plain "this" would point at the wrong one.
    if (t == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    return QAccessibleWidget::interface_cast(t);
}

QString ProgressBarAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        const QString name = QAccessibleWidget::text(t); // an accessibleName set by the host wins
        return name.isEmpty() ? bar()->Text() : name;
    }
    if (t == QAccessible::Value)
        return QString::number(bar()->Value());
    return QAccessibleWidget::text(t);
}

QVariant ProgressBarAccessible::currentValue() const
{
    return bar()->Value();
}

void ProgressBarAccessible::setCurrentValue(const QVariant &)
{
    // The host alone moves the bar.
}

QVariant ProgressBarAccessible::maximumValue() const
{
    return bar()->Max();
}

QVariant ProgressBarAccessible::minimumValue() const
{
    return bar()->Min();
}

QVariant ProgressBarAccessible::minimumStepSize() const
{
    return 1;
}

namespace kivo {

namespace {
QAccessibleInterface *progressBarFactory(const QString &className, QObject *object)
{
    // Returning null leaves the object to Qt's other factories.
    if (className == QLatin1String("ProgressBar") && object && object->isWidgetType())
        return new ProgressBarAccessible(static_cast<QWidget *>(object));
    return nullptr;
}
} // namespace

void installProgressBarAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(progressBarFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kivo
