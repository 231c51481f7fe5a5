/*
 * Connects the verbal test to the rest of the program: it hands over the function that starts the
 * test and a factory for each of its three screens. Nothing is started or built here.
 */
#include "assessment/tests/verbal/VerbalScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/tests/verbal/VerbalItems.h"
#include "assessment/tests/verbal/VerbalPracticeScreen.h"
#include "assessment/tests/verbal/VerbalTestScreen.h"
#include "assessment/tests/verbal/VerbalTitleScreen.h"

void registerVerbalScreens()
{
    // Must be set before the test is started through AssessmentTests; Start_VerbalIQ_Test runs
    // only when this callback is called.
    AssessmentTests::setStartVerbalIQTest([] { Start_VerbalIQ_Test(); });
    AssessmentNavigation::registerScreen(QString::fromLatin1(VerbalTitleScreen::kFormName),
                                         [] { return new VerbalTitleScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(VerbalPracticeScreen::kFormName),
                                         [] { return new VerbalPracticeScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(VerbalTestScreen::kFormName),
                                         [] { return new VerbalTestScreen; });
}
