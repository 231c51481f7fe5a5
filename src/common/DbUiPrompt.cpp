#include "common/DbUiPrompt.h"

#include "common/DbUi.h"
#include "platform/Prompt.h"

#include <QCursor>
#include <QGuiApplication>

namespace kivo {

void wireDbUiToPrompt()
{
    DbUi ui;
    ui.abortRetryIgnore = [](const QString &title, const QString &text) {
        switch (Prompt::message(text, PromptButtons::AbortRetryIgnore, PromptIcon::Critical, title)) {
        case PromptAnswer::Retry:
            return AdoBoxAnswer::Retry;
        case PromptAnswer::Ignore:
            return AdoBoxAnswer::Ignore;
        default:
            return AdoBoxAnswer::Abort;
        }
    };
    ui.okBox = [](const QString &text) { Prompt::message(text, PromptButtons::Ok, PromptIcon::None); };
    ui.setPointer = [](DbPointer pointer) {
        if (!qGuiApp)
            return;
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (pointer == DbPointer::ArrowHourglass)
            QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    };
    setDbUi(ui);
}

} // namespace kivo
