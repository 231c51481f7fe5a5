#include "assessment/core/AssessmentScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/SelfRegistrationScreen.h"
#include "assessment/core/LoginScreen.h"
#include "assessment/core/ModuleMenu.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "assessment/tests/verbal/VerbalScreens.h"
#include "assessment/tests/wordrecognition/WordRecognition.h"
#include "assessment/tests/workingmemory/WorkingMemoryScreens.h"

void registerAssessmentScreens()
{
    AssessmentNavigation::registerScreen(QStringLiteral("Form77"), [] { return new ModuleMenu; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form13"), [] { return new SelfRegistrationScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form80"), [] { return new LoginScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form42"), [] { return new TestsMenuScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form49"), [] { return new ThankYouScreen; });
    registerVerbalScreens();
    WordRecognition::registerScreens();
    registerWorkingMemoryScreens();
}
