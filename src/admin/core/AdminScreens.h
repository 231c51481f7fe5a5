#pragma once

// Registers the administration program's own screens with the navigation; a screen of a later
// part of the program adds its line here.
void registerAdminScreens();
