#pragma once

// Gives the navigation the administration program's placeholder screen and its way back to the menu
// shell, and registers the program's own screens; a screen of a later part of the program adds its
// line here.
void registerAdminScreens();
