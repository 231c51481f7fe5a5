#include "controls/hotlabel/HotLabelAccessible.h"

#include "controls/hotlabel/HotLabel.h"

#include <QMetaObject>

HotLabelAccessible::HotLabelAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Button)
{
}

HotLabel *HotLabelAccessible::hotLabel() const
{
    return static_cast<HotLabel *>(widget());
}

QString HotLabelAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // An accessibleName set by the host wins, then the caption; a picture without a caption is
        // named by its tooltip, the text a sighted user reads over it. Not Qt's default, which names
        // a widget in a group box after the group's title.
        const QString name = widget()->accessibleName();
        if (!name.isEmpty())
            return name;
        const QString caption = hotLabel()->Caption();
        return caption.isEmpty() ? widget()->toolTip() : caption;
    }
    return QAccessibleWidget::text(t);
}

// Picture and caption are parts of the one button, not objects of their own.
int HotLabelAccessible::childCount() const
{
    return 0;
}

QAccessibleInterface *HotLabelAccessible::child(int) const
{
    return nullptr;
}

int HotLabelAccessible::indexOfChild(const QAccessibleInterface *) const
{
    return -1;
}

QStringList HotLabelAccessible::actionNames() const
{
    return {pressAction()};
}

void HotLabelAccessible::doAction(const QString &actionName)
{
    if (actionName != pressAction())
        return;
    // Queued: a Click that opens a modal box must not hold the tool's call open.
    QMetaObject::invokeMethod(hotLabel(), [label = hotLabel()] { label->raiseClickFromAccessibility(); },
                              Qt::QueuedConnection);
}

QStringList HotLabelAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

namespace kivo {

namespace {
QAccessibleInterface *hotLabelFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("HotLabel") && object && object->isWidgetType())
        return new HotLabelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}
} // namespace

void installHotLabelAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(hotLabelFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kivo
