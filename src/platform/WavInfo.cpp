#include "platform/WavInfo.h"
#include "platform/PathSeparators.h"

#include <QFile>
#include <QtEndian>

#include <climits>
#include <cmath>

namespace kivo {

double WavInfo::seconds() const
{
    const qint64 bytesPerSecond = qint64(sampleRate) * blockAlign;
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

// Why a format chunk cannot describe a sound, or empty. A header that lies about its rate would hold
// a screen for the length it claims (100 Hz makes a 7-second sound last 12 minutes), so the fields
// must lie in the ranges sounds use and agree with each other. 8000 Hz, the telephone's rate, is the
// lowest rate sound files are made at.
QString implausibleFormat(const WavInfo &info, int containerBits, quint32 byteRate)
{
    if (info.channels < 1 || info.channels > 8)
        return QStringLiteral("implausible channel count %1").arg(info.channels);
    if (info.sampleRate < 8000 || info.sampleRate > 384000)
        return QStringLiteral("implausible sample rate %1 Hz").arg(info.sampleRate);
    const bool sizeFits = info.floatSamples ? (containerBits == 32 || containerBits == 64)
                                            : (containerBits >= 1 && containerBits <= 32);
    if (!sizeFits)
        return QStringLiteral("unsupported sample size %1 bits").arg(containerBits);
    if (info.blockAlign != info.channels * ((containerBits + 7) / 8))
        return QStringLiteral("block alignment %1 does not match %2 channels of %3 bits")
            .arg(info.blockAlign)
            .arg(info.channels)
            .arg(containerBits);
    if (byteRate != quint32(info.sampleRate) * quint32(info.blockAlign))
        return QStringLiteral("byte rate %1 does not match %2 Hz").arg(byteRate).arg(info.sampleRate);
    return {};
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
            info.sampleRate = int(qMin<quint32>(u32(d + body + 4), INT_MAX));
            const quint32 byteRate = u32(d + body + 8);
            info.blockAlign = u16(d + body + 12);
            const int containerBits = u16(d + body + 14);
            info.bitsPerSample = containerBits;
            info.floatSamples = format == 3;
            if (format == 0xFFFE) {
                // The extensible format names its own inside: a sub-format whose first two bytes are the
                // format code, the rest fixed; its sample size is the container's, the significant bits
                // given apart.
                static const QByteArray guidTail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
                if (size < 40 || body + 40 > n || u16(d + body + 16) < 22) {
                    fail(error, QStringLiteral("truncated header: short format chunk"));
                    return std::nullopt;
                }
                const quint16 inner = u16(d + body + 24);
                if ((inner != 1 && inner != 3) || bytes.mid(body + 26, 14) != guidTail) {
                    fail(error, QStringLiteral("unsupported sound sub-format %1").arg(inner));
                    return std::nullopt;
                }
                info.floatSamples = inner == 3;
                const int valid = u16(d + body + 18);
                if (valid > 0 && valid <= containerBits)
                    info.bitsPerSample = valid;
                if (containerBits % 8 != 0 || valid > containerBits) {
                    fail(error, QStringLiteral("unsupported sample size %1 bits").arg(valid));
                    return std::nullopt;
                }
            }
            if (const QString why = implausibleFormat(info, containerBits, byteRate); !why.isEmpty()) {
                fail(error, why);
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
