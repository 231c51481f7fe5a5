#include "assessment/core/AssessmentState.h"

AssessmentState &assessmentState()
{
    static AssessmentState state;
    return state;
}

void resetAssessmentState()
{
    assessmentState() = AssessmentState{};
}
