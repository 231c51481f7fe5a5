#include "assessment/core/AssessmentState.h"

#include "common/sounds/Sounds.h"

AssessmentState &assessmentState()
{
    static AssessmentState state;
    return state;
}

namespace {
// The click and the default tone lie in this program's folder.
[[maybe_unused]] const bool g_soundsFolder = (kivo::setSoundsProgramFolder([] { return assessmentState().programFolder; }), true);
} // namespace

void resetAssessmentState()
{
    assessmentState() = AssessmentState{};
}
