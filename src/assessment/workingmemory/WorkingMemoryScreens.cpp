/*
 * Ties three form names to functions that build their screens. A screen is constructed when its
 * function runs, not here, and Navigation::show must be given exactly the same name.
 */
#include "assessment/workingmemory/WorkingMemoryScreens.h"

#include "platform/Navigation.h"
#include "assessment/workingmemory/DigitSpanPracticeScreen.h"
#include "assessment/workingmemory/DigitSpanTestScreen.h"
#include "assessment/workingmemory/WorkingMemoryTitleScreen.h"

void registerWorkingMemoryScreens()
{
    using namespace kivo::assessment;
    Navigation::registerScreen(QStringLiteral("Form45"), [] { return new WorkingMemoryTitleScreen; });
    Navigation::registerScreen(QStringLiteral("Form46"), [] { return new DigitSpanPracticeScreen; });
    Navigation::registerScreen(QStringLiteral("Form47"), [] { return new DigitSpanTestScreen; });
}
