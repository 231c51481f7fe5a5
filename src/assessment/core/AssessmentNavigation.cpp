#include "assessment/core/AssessmentNavigation.h"

#include "assessment/core/AssessmentState.h"
#include "assessment/core/PendingScreen.h"
#include "common/launch/ModuleLaunch.h"
#include "platform/Navigator.h"

#include <QApplication>
#include <QHash>

namespace AssessmentNavigation {

namespace {

QHash<QString, Factory> &factories()
{
    static QHash<QString, Factory> f;
    return f;
}

std::function<void(int)> g_exit;

kivo::ScreenBase *make(const QString &name)
{
    const Factory factory = factories().value(name);
    kivo::ScreenBase *screen = factory ? factory() : new PendingScreen(name);
    screen->setObjectName(name);
    return screen;
}

} // namespace

void registerScreen(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

bool isRegistered(const QString &name)
{
    return factories().contains(name);
}

void show(const QString &name)
{
    kivo::Navigator &nav = kivo::Navigator::instance();
    nav.setQuitOnLastScreen(false); // the program ends through endProgram only
    if (kivo::ScreenBase *from = nav.current())
        nav.replace(from, [name] { return make(name); });
    else
        nav.start(make(name));
}

kivo::ScreenBase *current()
{
    return kivo::Navigator::instance().current();
}

QString currentName()
{
    kivo::ScreenBase *screen = current();
    return screen ? screen->objectName() : QString();
}

void closeAll()
{
    if (current())
        kivo::Navigator::instance().start(nullptr);
}

void endProgram(bool returnToShell, int exitCode)
{
    closeAll();
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (QWidget *w : tops) {
        if (w->isVisible())
            w->close();
    }
    if (returnToShell)
        kivo::returnToShell(assessmentState().programFolder, assessmentState().launch);
    if (g_exit)
        g_exit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void setExitHandler(std::function<void(int)> handler)
{
    g_exit = std::move(handler);
}

} // namespace AssessmentNavigation
