#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kivo::content {

// One wave file to make with the external tools.
struct SoundJob {
    QString output;              // absolute path of the wave file
    QString label;               // where the recipe stands, for messages
    enum Kind { Tone, Speech, Digits } kind = Tone;
    QStringList soxEffects;      // Tone: what follows "sox -n <out>"
    int wordsPerMinute = 150;    // Speech, Digits
    QString text;                // Speech: plain words, or espeak-ng phonemes inside [[ ]];
                                 // Digits: the digits to speak, one a second ("5 8")
    std::optional<double> window; // longest play time allowed, in seconds
};

struct SoundTools {
    QString espeak; // espeak-ng
    QString sox;
};

// Makes every job, several at a time. Results are cached under cacheDir by a hash of the recipe, so
// a re-run makes only what changed. Returns the error texts (empty when everything was made).
QStringList runSoundJobs(const QList<SoundJob> &jobs, const SoundTools &tools, const QString &cacheDir);

// The tool's answer to --version, or an error naming the Debian package when it cannot run.
std::optional<QString> toolVersion(const QString &program, const QString &package, QString *error);

} // namespace kivo::content
