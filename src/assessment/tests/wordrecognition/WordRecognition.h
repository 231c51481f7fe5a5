#pragma once

#include <QString>

// What the word recognition screens share for one sitting of the test: their screen keys, the
// answer time the title card fixes from the test mode, and the folder of the test's sounds.
namespace WordRecognition {

inline constexpr char kTitleCard[] = "Form25";
inline constexpr char kPracticeScreen[] = "Form26";
inline constexpr char kTestScreen[] = "Form27";

inline constexpr int FastTimeLimit = 80;    // tenths of a second, mode "FAST"
inline constexpr int NormalTimeLimit = 300; // every other mode, an empty one too

// The answer time per test item, in tenths of a second: set by the title card, read by the test.
int WordTimeLimit();
void setWordTimeLimit(int tenths);
// FastTimeLimit when the mode is exactly "FAST" (case and every character), else NormalTimeLimit.
int timeLimitFor(const QString &testMode);

// A wave file of the program folder's Sounds/Reading/.
QString soundFile(const QString &name);

// Registers the three screens under their keys.
void registerScreens();

} // namespace WordRecognition
