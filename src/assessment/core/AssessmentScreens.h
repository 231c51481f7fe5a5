#pragma once

// Registers the assessment program's screens with the navigation; a screen added later adds its
// line here.
void registerAssessmentScreens();
