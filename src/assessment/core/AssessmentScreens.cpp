#include "assessment/core/AssessmentScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/SelfRegistrationScreen.h"
#include "assessment/core/LoginScreen.h"
#include "assessment/core/ModuleMenu.h"
#include "assessment/core/TestsMenuScreen.h"
#include "assessment/core/ThankYouScreen.h"
#include "assessment/tests/nonverbal/NonVerbalTestScreen.h"
#include "assessment/tests/nonverbal/ReasoningTitleScreen.h"
#include "assessment/tests/verbal/VerbalScreens.h"
#include "assessment/tests/wordrecognition/WordRecognition.h"
#include "assessment/tests/workingmemory/WorkingMemoryScreens.h"
#include "assessment/tests/wordconstruction/WordConstruction.h"

void registerAssessmentScreens()
{
    AssessmentNavigation::registerScreen(QStringLiteral("Form77"), [] { return new ModuleMenu; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form13"), [] { return new SelfRegistrationScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form80"), [] { return new LoginScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form42"), [] { return new TestsMenuScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form49"), [] { return new ThankYouScreen; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form20"), [] { return new ReasoningTitleScreen; });
    AssessmentNavigation::registerScreen(QString::fromLatin1(NonVerbalTestScreen::kFormName),
                                         [] { return new NonVerbalTestScreen; });
    registerVerbalScreens();
    WordRecognition::registerScreens();
    registerWorkingMemoryScreens();
    WordConstruction::registerScreens();
}
