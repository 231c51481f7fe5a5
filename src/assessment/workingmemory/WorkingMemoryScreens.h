#pragma once

// Registers the working memory test's screens: title card, demonstration and practice, test.
void registerWorkingMemoryScreens();
