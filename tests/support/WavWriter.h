#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Writes small PCM wave files for the tests: silence, or the sound data given.
namespace wavtest {

inline void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToLittleEndian(v, c);
    b.append(c, 2);
}

inline void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

// extraChunk: an odd-sized LIST chunk placed before the data, as some editors write.
inline QByteArray wave(int channels, int rate, int bits, qint64 frames, bool extraChunk = false)
{
    const quint32 dataBytes = quint32(frames * channels * (bits / 8));
    QByteArray fmt;
    put16(fmt, 1);
    put16(fmt, quint16(channels));
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * channels * bits / 8));
    put16(fmt, quint16(channels * bits / 8));
    put16(fmt, quint16(bits));

    QByteArray body = "WAVE";
    body += "fmt ";
    put32(body, quint32(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        put32(body, 5);
        body += QByteArray("INFOx\0", 6); // 5 bytes + 1 pad byte
    }
    body += "data";
    put32(body, dataBytes);
    body += QByteArray(int(dataBytes), bits == 8 ? '\x80' : '\0');

    QByteArray file = "RIFF";
    put32(file, quint32(body.size()));
    file += body;
    return file;
}

// A wave of the given sound data in any format: tag 1 (PCM), 3 (float) or 0xFFFE (extensible, whose
// sub-format code is subFormat and whose significant bits are validBits). Sample size is the
// container's, rounded up to whole bytes for the block alignment.
inline QByteArray waveOf(quint16 tag, int channels, int rate, int bits, const QByteArray &data, int validBits = 0,
                         quint16 subFormat = 1)
{
    const int blockAlign = channels * ((bits + 7) / 8);
    QByteArray fmt;
    put16(fmt, tag);
    put16(fmt, quint16(channels));
    put32(fmt, quint32(rate));
    put32(fmt, quint32(rate * blockAlign));
    put16(fmt, quint16(blockAlign));
    put16(fmt, quint16(bits));
    if (tag == 0xFFFE) {
        put16(fmt, 22);
        put16(fmt, quint16(validBits));
        put32(fmt, channels == 2 ? 3 : 4); // front left and right, or front centre
        put16(fmt, subFormat);
        fmt += QByteArray("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    QByteArray body = "WAVEfmt ";
    put32(body, quint32(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, quint32(data.size()));
    body += data;
    if (data.size() & 1)
        body += '\0';
    QByteArray file = "RIFF";
    put32(file, quint32(body.size()));
    return file + body;
}

// The wave as a file cut short leaves it, header intact: its first keptBytes bytes, or half of it
// when keptBytes is negative.
inline QByteArray cutShort(const QByteArray &wave, int keptBytes)
{
    return wave.left(keptBytes < 0 ? wave.size() / 2 : keptBytes);
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(bytes) == bytes.size();
}

} // namespace wavtest
