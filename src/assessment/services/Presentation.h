#pragma once

// What the test screens use to present their items: the pointer, pauses, shuffled answer places,
// and (from common/sounds) the sounds.
//
// A test screen shows the large pointer while it waits for an answer (Show_Large_Cursor), hides
// it while it speaks or loads (Hide_Cursor), pauses between spoken steps with Wait_Seconds(1),
// speaks with Play_Sound(folder + "/Sounds/...") or starts a sound and goes on with
// Play_Sound_Async, and shuffles answer places with Make_Random_Order(5, 20), reading
// RandomOrder[1..5] afterwards.
//
// A pause or a spoken sound is a hold: clicks are dropped, the screen's ScreenTimers fire once
// afterwards, painting goes on, and the keys the screen keeps (InputGate::keepKeysDuringHolds)
// arrive in order once it is idle again. Tests make holds instant (Wait::setInstant,
// SoundPlayer::setTestMode); an instant hold moves TenthsTimer's manual clock on by its length.

#include "common/sounds/Sounds.h"

#include <array>

// The shuffled places of the last Make_Random_Order: slots 1..n; slot 0 is not used.
inline std::array<int, 21> RandomOrder{};

// The whole program's pointer becomes the program folder's SYSTEM/large.cur (its own hot spot);
// without a readable file, the standard arrow.
void Show_Large_Cursor();
// The whole program's pointer becomes SYSTEM/nocursor.cur, which shows nothing; without a
// readable file, a blank pointer all the same.
void Hide_Cursor();
// A pause of n seconds: a hold (see above).
void Wait_Seconds(int n);

// Fills RandomOrder slots 1..n with n different whole numbers from 1 to m, from the run's one
// random generator (kivo::Random, seedable in tests). Needs 1 <= n <= m and n <= 20; anything else
// throws std::invalid_argument.
void Make_Random_Order(int n, int m);
