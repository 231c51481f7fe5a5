#pragma once

#include <QString>

#include <functional>

// The programs' sounds, one routine for the administration and the assessment program.
//
// A screen calls Play_Sound(programFolder + "/Sounds/...wav") to speak and wait (input held, its
// ScreenTimers paused, as SoundPlayer.h says), Play_Sound_Async(...) to start a sound and go on,
// and Play_Click_Sound() for the click. Names may use "\" separators.
//
// A wave file that is missing or cannot be played plays the program folder's SYSTEM/default.wav
// in its place (waited for like any sound); only when that too cannot be played is the
// display's bell rung. Nothing is reported.

void Play_Sound(const QString &file);
void Play_Sound_Async(const QString &file);
// The program folder's SYSTEM/miniklik.wav, played to its end.
void Play_Click_Sound();

namespace kivo {

// Where SYSTEM/ lies: each program's state names its program folder here (the folder of the
// program file until it does).
void setSoundsProgramFolder(std::function<QString()> programFolder);
QString defaultSoundPath();

} // namespace kivo
