/*
 * Gives the shared database helpers this program's own message boxes, cursor handling and abort
 * action, as a set of callbacks handed over in one call.
 */
#include "admin/core/AdminDbUi.h"

#include "admin/core/AdminNavigation.h"
#include "common/DbUi.h"
#include "platform/Prompt.h"

#include <QApplication>

void wireAdminDbUi()
{
    kivo::DbUi ui;
    ui.abortRetryIgnore = [](const QString &title, const QString &text) {
        switch (kivo::Prompt::message(text, kivo::PromptButtons::AbortRetryIgnore, kivo::PromptIcon::Critical, title)) {
        case kivo::PromptAnswer::Retry:
            return kivo::AdoBoxAnswer::Retry;
        case kivo::PromptAnswer::Ignore:
            return kivo::AdoBoxAnswer::Ignore;
        // An answer other than Retry or Ignore counts as Abort.
        default:
            return kivo::AdoBoxAnswer::Abort;
        }
    };
    ui.okBox = [](const QString &text) { kivo::Prompt::message(text); };
    ui.abortProgram = [] { AdminNavigation::endProgram(false, 1); };
    ui.setPointer = [](kivo::DbPointer pointer) {
        // Override cursors form a stack in Qt and one restore takes off just one, so going back to
        // the arrow pops until none is left.
        if (pointer == kivo::DbPointer::ArrowHourglass)
            QApplication::setOverrideCursor(Qt::BusyCursor);
        else
            while (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
    };
    kivo::setDbUi(ui);
}
