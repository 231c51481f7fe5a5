#include "platform/WavInfo.h"
#include "platform/PathSeparators.h"

#include <QFile>
#include <QtEndian>

#include <cmath>

namespace kivo {

double WavInfo::seconds() const
{
    const qint64 bytesPerSecond = qint64(channels) * sampleRate * ((bitsPerSample + 7) / 8);
    if (bytesPerSecond <= 0)
        return 0.0;
    return double(dataBytes) / double(bytesPerSecond);
}

qint64 WavInfo::milliseconds() const
{
    return qint64(std::ceil(seconds() * 1000.0 - 1e-9));
}

namespace {
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}
} // namespace

std::optional<WavInfo> parseWavInfo(const QByteArray &bytes, qint64 fileSize, QString *error)
{
    const char *d = bytes.constData();
    const qint64 n = bytes.size();
    if (n < 12 || bytes.left(4) != "RIFF" || bytes.mid(8, 4) != "WAVE") {
        fail(error, n < 12 ? QStringLiteral("truncated header") : QStringLiteral("not a RIFF/WAVE file"));
        return std::nullopt;
    }

    WavInfo info;
    bool haveFormat = false;
    qint64 pos = 12;
    while (true) {
        if (pos + 8 > n) {
            fail(error, haveFormat ? QStringLiteral("truncated header: no data chunk")
                                   : QStringLiteral("truncated header: no format chunk"));
            return std::nullopt;
        }
        const QByteArray id = bytes.mid(pos, 4);
        const quint32 size = u32(d + pos + 4);
        const qint64 body = pos + 8;
        if (id == "fmt ") {
            if (size < 16 || body + 16 > n) {
                fail(error, QStringLiteral("truncated header: short format chunk"));
                return std::nullopt;
            }
            const quint16 format = u16(d + body);
            // 1 = PCM, 3 = IEEE float, 0xFFFE = extensible (PCM or float inside).
            if (format != 1 && format != 3 && format != 0xFFFE) {
                fail(error, QStringLiteral("unsupported sound format %1").arg(format));
                return std::nullopt;
            }
            info.channels = u16(d + body + 2);
            info.sampleRate = int(u32(d + body + 4));
            info.bitsPerSample = u16(d + body + 14);
            // An extensible format names its own inside: its sub-format starts with the format code.
            const bool extensible = format == 0xFFFE && size >= 26 && body + 26 <= n;
            info.floatSamples = format == 3 || (extensible && u16(d + body + 24) == 3);
            if (info.channels <= 0 || info.sampleRate <= 0 || info.bitsPerSample <= 0) {
                fail(error, QStringLiteral("invalid format chunk"));
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                fail(error, QStringLiteral("data chunk before format chunk"));
                return std::nullopt;
            }
            // A file cut short holds less than its header claims: dataBytes is what is there.
            info.dataOffset = body;
            info.declaredBytes = size;
            info.dataBytes = qMax<qint64>(0, qMin<qint64>(size, fileSize - body));
            return info;
        }
        pos = body + size + (size & 1); // chunks are padded to even length
    }
}

std::optional<WavInfo> readWavInfo(const QString &path, QString *error)
{
    QFile file(withForwardSlashes(path));
    if (!file.exists()) {
        fail(error, QStringLiteral("file not found"));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("cannot read file"));
        return std::nullopt;
    }
    // The chunks before the data chunk are small; 64 KiB covers any real header.
    const QByteArray head = file.read(64 * 1024);
    return parseWavInfo(head, file.size(), error);
}

QByteArray readWavData(const QString &path, const WavInfo &info)
{
    QFile file(withForwardSlashes(path));
    if (!file.open(QIODevice::ReadOnly) || !file.seek(info.dataOffset))
        return {};
    QByteArray data = file.read(info.dataBytes);
    return data.size() == info.dataBytes ? data : QByteArray();
}

} // namespace kivo
