#pragma once

#include "assessment/services/WordTestSitting.h"

#include <QString>

// What the word construction screens share: their screen keys, and the test's answer time and
// sounds (Sounds/Spelling/) for one sitting.
namespace WordConstruction {

inline constexpr char kTitleCard[] = "Form35";
inline constexpr char kPracticeScreen[] = "Form36";
inline constexpr char kTestScreen[] = "Form37";

// Answer times in tenths of a second: 6 s in mode "FAST", 30 s otherwise.
inline WordTestSitting sitting{"Spelling", 60, 300};

// The spoken word of test item n (3..50): wc1.wav for item 3 up to wc48.wav for item 50.
QString wordSoundFile(int item);

// Items 1..50 of the record's presented and chosen rows back to "---".
void Clear_Array();

// Registers the three screens under their keys.
void registerScreens();

} // namespace WordConstruction
