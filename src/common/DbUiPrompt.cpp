/*
 * Fills a set of hooks with functions that call Prompt and hold a BusyPointer, then installs it
 * through setDbUi.
 */
#include "common/DbUiPrompt.h"

#include "common/DbUi.h"
#include "platform/Prompt.h"

#include "platform/BusyPointer.h"

#include <memory>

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
        // Any answer other than Retry or Ignore counts as Abort.
        default:
            return AdoBoxAnswer::Abort;
        }
    };
    ui.okBox = [](const QString &text) { Prompt::message(text, PromptButtons::Ok, PromptIcon::None); };
    ui.setPointer = [](DbPointer pointer) {
        // The helpers' own pointer, held by one guard; other guards' pointers are left alone.
        static std::unique_ptr<BusyPointer> held;
        if (pointer == DbPointer::ArrowHourglass) {
            // Asking for the hourglass twice keeps the one guard, so a single Default takes it
            // down; Default with no guard held does nothing.
            if (!held)
                held = std::make_unique<BusyPointer>(Qt::BusyCursor);
        } else {
            held.reset();
        }
    };
    setDbUi(ui);
}

} // namespace kivo
