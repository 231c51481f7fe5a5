#pragma once

// Registers the verbal reasoning test's screens and the routine the tests menu runs before its
// title card.
void registerVerbalScreens();
