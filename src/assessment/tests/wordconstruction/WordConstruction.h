#pragma once

#include <QString>

// What the word construction screens share for one sitting of the test: their screen keys, the
// answer time the title card fixes from the test mode, and the folder of the test's sounds.
namespace WordConstruction {

inline constexpr char kTitleCard[] = "Form35";
inline constexpr char kPracticeScreen[] = "Form36";
inline constexpr char kTestScreen[] = "Form37";

inline constexpr int FastTimeLimit = 60;    // tenths of a second, mode "FAST"
inline constexpr int NormalTimeLimit = 300; // every other mode, an empty one too

// The answer time per test item, in tenths of a second: set by the title card, read by the test.
int WordTimeLimit();
void setWordTimeLimit(int tenths);
// FastTimeLimit when the mode is exactly "FAST" (case and every character), else NormalTimeLimit.
int timeLimitFor(const QString &testMode);

// A wave file of the program folder's Sounds/Spelling/.
QString soundFile(const QString &name);
// The spoken word of test item n (3..50): wc1.wav for item 3 up to wc48.wav for item 50.
QString wordSoundFile(int item);

// Items 1..50 of the record's presented and chosen rows back to "---".
void Clear_Array();

// Registers the three screens under their keys.
void registerScreens();

} // namespace WordConstruction
