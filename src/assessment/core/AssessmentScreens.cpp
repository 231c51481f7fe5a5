#include "assessment/core/AssessmentScreens.h"

#include "assessment/core/AssessmentNavigation.h"
#include "assessment/core/Form13.h"
#include "assessment/core/Form77.h"

void registerAssessmentScreens()
{
    AssessmentNavigation::registerScreen(QStringLiteral("Form77"), [] { return new Form77; });
    AssessmentNavigation::registerScreen(QStringLiteral("Form13"), [] { return new Form13; });
}
