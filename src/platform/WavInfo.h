#pragma once

#include <QString>

#include <optional>

namespace kivo {

// The facts of a RIFF/WAVE file that its header gives.
struct WavInfo
{
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;     // significant bits of each sample
    int blockAlign = 0;        // bytes of one frame: a sample for every channel
    bool floatSamples = false; // IEEE float samples rather than integers
    qint64 dataOffset = 0;     // where the sound data begins in the file
    qint64 dataBytes = 0;      // bytes of sound data actually present in the file
    qint64 declaredBytes = 0;  // bytes of sound data the header claims
    bool cutShort() const { return dataBytes < declaredBytes; }
    int bytesPerSample() const { return channels > 0 ? blockAlign / channels : 0; }
    double seconds() const;
    qint64 milliseconds() const; // rounded up, so a wait never ends before the sound
};

// std::nullopt (and a reason in *error) for a missing, unreadable, truncated or non-PCM file, and for
// one whose format cannot be a sound's: a rate, sample size or channel count out of range, or a byte
// rate or block alignment that disagrees with them (the length would be whatever the header claims).
std::optional<WavInfo> readWavInfo(const QString &path, QString *error = nullptr);
std::optional<WavInfo> parseWavInfo(const QByteArray &bytes, qint64 fileSize, QString *error = nullptr);
// The sound data that info says the file holds; empty when it can no longer be read whole.
QByteArray readWavData(const QString &path, const WavInfo &info);

} // namespace kivo
