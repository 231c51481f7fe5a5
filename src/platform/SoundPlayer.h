#pragma once

#include <QString>
#include <QStringList>

namespace kivo {

// Plays wave files, one at a time: a new sound replaces the one playing.
//
// play() waits to the end: the length read from the WAV header, while the event loop runs
// (the audio library never reports the end when there is no sound device), counted from the moment
// the sound server begins to play the sound, which may be a while after play() (a sink that wakes
// from a pause, a busy machine); a server that has not begun within a second is taken to have begun
// then, and a sound that cannot be heard at all (no server) counts from play(). That wait is a hold of the
// input gate unless holdInput is false: mouse and keyboard dropped, except the keys a screen
// keeps, and no ScreenTimer handler runs (InputGate.h, ScreenTimer.h). Once the application is asked
// to end, its event loops no longer run: the wait ends at once, and so does every later one.
// A missing or unreadable file, or one cut short (less sound data than its header claims), plays
// nothing and returns false at once; the caller decides what then happens. Names may use "\" separators.
//
// Test mode: waits are instant (a waited sound moves TenthsTimer's manual clock on by its length),
// nothing is played, and every sound is recorded (with "/" separators). Whole programs under test switch it on with the environment variable
// KIVO_SOUND_INSTANT=1; KIVO_SOUND_LOG=<file> then also appends each played path to that file,
// one a line, prefixed "wait " or "async ".
class SoundPlayer
{
public:
    static bool play(const QString &path, bool holdInput = true);
    static bool playAsync(const QString &path);
    static void stop();
    static bool isPlaying();
    // Makes the sound output ready before the first sound, without holding up the program: the output's
    // module, with the sound server's client library, loads on a thread of its own, and the output is
    // then made here and connects to the server. Call it once the first window is shown. Nothing in
    // test mode.
    static void prepare();

    static void setTestMode(bool instant);
    static bool isTestMode();
    static QStringList played();
    static void clearPlayed();
};

} // namespace kivo
