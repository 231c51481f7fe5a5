/*
 * Holds the one set of hooks the process uses. Both the initial set and every later one pass
 * through withDefaults, so callers may call a hook without testing it for empty.
 */
#include "common/DbUi.h"

#include <QtGlobal>

#include <cstdlib>

namespace kivo {

namespace {

DbUi withDefaults(DbUi ui)
{
    if (!ui.abortRetryIgnore) {
        ui.abortRetryIgnore = [](const QString &title, const QString &text) {
            qWarning("%s: %s", qPrintable(title), qPrintable(text));
            return AdoBoxAnswer::Abort;
        };
    }
    if (!ui.okBox)
        ui.okBox = [](const QString &text) { qWarning("%s", qPrintable(text)); };
    if (!ui.abortProgram)
        ui.abortProgram = [] { std::exit(EXIT_FAILURE); };
    if (!ui.setPointer)
        ui.setPointer = [](DbPointer) {};
    return ui;
}

DbUi &current()
{
    static DbUi ui = withDefaults({});
    return ui;
}

} // namespace

void setDbUi(const DbUi &ui)
{
    // Replaces the whole set: a hook left empty goes back to its default, not to the one set
    // before.
    current() = withDefaults(ui);
}

const DbUi &dbUi()
{
    return current();
}

QString errorNumberText(int number)
{
    return number >= 0 ? QLatin1Char(' ') + QString::number(number) : QString::number(number);
}

} // namespace kivo
