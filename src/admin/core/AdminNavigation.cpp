#include "admin/core/AdminNavigation.h"

#include "admin/core/AdminState.h"
#include "admin/core/PlaceholderScreen.h"
#include "common/launch/ModuleLaunch.h"

#include <QApplication>
#include <QHash>
#include <QPointer>

namespace AdminNavigation {

namespace {

QHash<QString, Factory> &factories()
{
    static QHash<QString, Factory> f;
    return f;
}

QPointer<QWidget> g_current;
QString g_currentName;
std::function<void(int)> g_exit;

} // namespace

void registerScreen(const QString &name, Factory factory)
{
    factories().insert(name, std::move(factory));
}

void show(const QString &name)
{
    closeAll();
    const Factory factory = factories().value(name);
    QWidget *next = factory ? factory() : new PlaceholderScreen(name);
    next->setAttribute(Qt::WA_DeleteOnClose);
    g_current = next;
    g_currentName = name;
    next->showMaximized();
}

QWidget *current()
{
    return g_current;
}

QString currentName()
{
    return g_current ? g_currentName : QString();
}

void closeAll()
{
    if (g_current) {
        QWidget *old = g_current;
        g_current = nullptr;
        old->hide();
        old->deleteLater(); // the handler that asked may still be running on it
    }
    g_currentName.clear();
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
        kivo::returnToShell(adminState().programFolder, adminState().launch);
    if (g_exit)
        g_exit(exitCode);
    else
        QCoreApplication::exit(exitCode);
}

void setExitHandler(std::function<void(int)> handler)
{
    g_exit = std::move(handler);
}

} // namespace AdminNavigation
