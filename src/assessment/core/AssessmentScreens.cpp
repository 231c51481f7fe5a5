#include "assessment/core/AssessmentScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/SelfRegistrationScreen.h"
#include "assessment/core/ModuleMenu.h"

void registerAssessmentScreens()
{
    AssessmentNavigation::registerScreen(QStringLiteral("Form77"), [] { return new ModuleMenu; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form13"), [] { return new SelfRegistrationScreen; });
}
