#pragma once

#include "assessment/services/WordTestSitting.h"

// What the word recognition screens share: their screen keys, and the test's answer time and sounds
// (Sounds/Reading/) for one sitting.
namespace WordRecognition {

inline constexpr char kTitleCard[] = "Form25";
inline constexpr char kPracticeScreen[] = "Form26";
inline constexpr char kTestScreen[] = "Form27";

// Answer times in tenths of a second: 8 s in mode "FAST", 30 s otherwise.
inline WordTestSitting sitting{"Reading", 80, 300};

// Registers the three screens under their keys.
void registerScreens();

} // namespace WordRecognition
