#pragma once

#include <QString>

#include <optional>

namespace kivo {

// The facts of a RIFF/WAVE file that its header gives.
struct WavInfo
{
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool floatSamples = false; // IEEE float samples rather than integers
    qint64 dataOffset = 0;     // where the sound data begins in the file
    qint64 dataBytes = 0;      // bytes of sound data actually present in the file
    qint64 declaredBytes = 0;  // bytes of sound data the header claims
    bool cutShort() const { return dataBytes < declaredBytes; }
    double seconds() const;
    qint64 milliseconds() const; // rounded up, so a wait never ends before the sound
};

// std::nullopt (and a reason in *error) for a missing, unreadable, truncated or non-PCM file.
std::optional<WavInfo> readWavInfo(const QString &path, QString *error = nullptr);
std::optional<WavInfo> parseWavInfo(const QByteArray &bytes, qint64 fileSize, QString *error = nullptr);
// The sound data that info says the file holds; empty when it can no longer be read whole.
QByteArray readWavData(const QString &path, const WavInfo &info);

} // namespace kivo
