/*
 * Makes the verbal screens known to the navigation under their form names and gives the tests menu
 * its start routine. It has to run before any of these names is shown.
 */
#include "assessment/verbal/VerbalScreens.h"

#include "platform/Navigation.h"
#include "assessment/core/AssessmentTests.h"
#include "assessment/verbal/VerbalItems.h"
#include "assessment/verbal/VerbalPracticeScreen.h"
#include "assessment/verbal/VerbalTestScreen.h"
#include "assessment/verbal/VerbalTitleScreen.h"

void registerVerbalScreens()
{
    // The result is dropped here; the title card learns of a failed load from bankLoaded.
    AssessmentTests::setStartVerbalIQTest([] { Start_VerbalIQ_Test(); });
    Navigation::registerScreen(QString::fromLatin1(VerbalTitleScreen::kFormName),
                                         [] { return new VerbalTitleScreen; });
    Navigation::registerScreen(QString::fromLatin1(VerbalPracticeScreen::kFormName),
                                         [] { return new VerbalPracticeScreen; });
    Navigation::registerScreen(QString::fromLatin1(VerbalTestScreen::kFormName),
                                         [] { return new VerbalTestScreen; });
}
