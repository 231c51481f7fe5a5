#pragma once

// The start-up road that the wait screen runs when its timer fires: date check, settings, password
// screen, menu, teardown. False when the program ended at once (nothing is left to close).
bool runShellRoad();

// The road module's entry (ShellRoadModule.cpp): takes the program folder and command line from the
// running program, then runs the road.
inline constexpr char kShellRoadModule[] = "libKivoShellRoad.so";
inline constexpr char kShellRoadEntry[] = "kivoRunShellRoad";
