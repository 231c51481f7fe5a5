/*
 * Registers a factory for each of the three working memory screens, so a screen is built only when
 * its factory is called.
 */
#include "assessment/tests/workingmemory/WorkingMemoryScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/tests/workingmemory/DigitSpanPracticeScreen.h"
#include "assessment/tests/workingmemory/DigitSpanTestScreen.h"
#include "assessment/tests/workingmemory/WorkingMemoryTitleScreen.h"

void registerWorkingMemoryScreens()
{
    using namespace kivo::assessment;
    AssessmentNavigation::registerScreen(QStringLiteral("Form45"), [] { return new WorkingMemoryTitleScreen; });
    // The title screen opens this one by the literal "Form46", so the two texts must change
    // together.
    AssessmentNavigation::registerScreen(QStringLiteral("Form46"), [] { return new DigitSpanPracticeScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form47"), [] { return new DigitSpanTestScreen; });
}
