#include "platform/ProgramName.h"

#include <QCoreApplication>
#include <QVariant>

namespace kivo {

namespace {
// Kept on the application object: the platform layer is linked into the programs and into the
// libraries they open, and each has its own statics.
constexpr char titleProperty[] = "kivoProgramTitle";
} // namespace

void nameProgram(const QString &applicationName, const QString &title)
{
    QCoreApplication::setApplicationName(applicationName);
    if (QCoreApplication *app = QCoreApplication::instance())
        app->setProperty(titleProperty, title);
}

QString programTitle()
{
    QCoreApplication *app = QCoreApplication::instance();
    const QString title = app ? app->property(titleProperty).toString() : QString();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace kivo
