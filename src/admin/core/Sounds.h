#pragma once

#include <QString>

// Sounds of the administration program.

// Plays a wave file to its end. Mouse and keyboard input that arrives meanwhile is dropped, as the
// program's screens take none while it plays. A file that cannot be played gives the system's
// default sound instead. Nothing is reported.
void Play_Sound(const QString &file);
// The click sound: the program folder's SYSTEM/miniklik.wav.
void Play_Click_Sound();
