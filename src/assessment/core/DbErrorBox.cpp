/*
 * Shows a caught database error in a critical box with an OK button, its number and source on one
 * line and the description below.
 */
#include "assessment/core/DbErrorBox.h"

#include "common/DbUi.h"
#include "platform/Prompt.h"
#include "platform/db/DbError.h"

void showDbErrorBox(const kivo::DbError &e)
{
    kivo::Prompt::message(QStringLiteral("Error - ") + kivo::errorNumberText(e.number()) + QStringLiteral(" from ")
                              + e.source() + QLatin1Char('\n') + e.description(),
                          kivo::PromptButtons::Ok, kivo::PromptIcon::Critical, QStringLiteral("Error"));
}
