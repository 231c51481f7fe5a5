#pragma once

// Gives the navigation the assessment program's placeholder screen and its way back to the menu
// shell, and registers the program's screens; a screen added later adds its line here.
void registerAssessmentScreens();
