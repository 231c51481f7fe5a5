#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// What of a known sound reached a recorded sink of the test run's sound server (16-bit stereo at
// kRate, as the test sinks are made), judged by what the player answers for: the sound starts, its
// samples come in their order, none of another sound among them, and it goes on to its end.
//
// The server may slip a cycle or two of its graph for any client on a busy machine (PipeWire without
// realtime scheduling does, a player of its own as much as ours): a piece of the sound replaced by
// silence, lost, or held back behind silence. Such a slip is no fault of the player's, who handed
// the server the whole sound before it started; a longer silence is (a starved stream), as are slips
// that take more of the sound in all than a busy server's do, and a sound that stops early or whose
// samples come out of order.
namespace soundtest {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;
// The recordings ask for this latency; the server's graph runs in cycles no longer than the shortest
// latency that a client asks for (PipeWire's cycle is then 512 frames, 11.6 ms).
constexpr int kRecordLatencyFrames = kRate / 50; // 20 ms
// The longest slip: two cycles came at a load of 30; twice that.
constexpr int kSlipFrames = kRate / 20; // 50 ms
// The most that all slips of one sound may take together: 100 ms, or 25 ms in every second of a longer
// sound (paplay's sounds lost up to 15 ms a second beside eight busy processes), not a stream that
// starves again and again in pieces shorter than a slip.
inline qsizetype slipsInAllFrames(qsizetype soundFrames)
{
    return qMax<qsizetype>(2 * kSlipFrames, soundFrames / 40);
}

inline QString ms(qsizetype frames)
{
    return QString::number(double(frames) * 1000.0 / kRate, 'f', 1) + QStringLiteral(" ms");
}

struct Arrival
{
    qsizetype startFrame = -1; // where the sound's first frame is in the recording (or would be, if lost)
    qsizetype framesHeard = 0; // frames of the sound recorded in their place
    int slips = 0;             // pieces the server lost, replaced by silence or held back
    qsizetype longestSlip = 0; // in frames
    qsizetype slipFrames = 0;  // all slips together: the sound lost, or silence held in it
    QString fault;             // why the sound did not arrive whole but for slips; empty if it did

    bool whole() const { return startFrame >= 0 && fault.isEmpty(); }
};

namespace detail {

inline int sample(const QByteArray &b, qsizetype frame, int channel)
{
    return qFromLittleEndian<qint16>(b.constData() + frame * kFrameBytes + channel * 2);
}

// Whether count frames of a from frame i are those of b from frame j, each sample within tolerance.
inline bool same(const QByteArray &a, qsizetype i, const QByteArray &b, qsizetype j, qsizetype count, int tolerance)
{
    if (tolerance == 0)
        return std::memcmp(a.constData() + i * kFrameBytes, b.constData() + j * kFrameBytes,
                           size_t(count * kFrameBytes)) == 0;
    for (qsizetype f = 0; f < count; ++f)
        for (int c = 0; c < 2; ++c)
            if (std::abs(sample(a, i + f, c) - sample(b, j + f, c)) > tolerance)
                return false;
    return true;
}

inline bool silent(const QByteArray &b, qsizetype frame)
{
    return qFromLittleEndian<quint32>(b.constData() + frame * kFrameBytes) == 0;
}

} // namespace detail

// Where the sound is in the recording and what of it arrived. tolerance: the steps by which a sample
// may differ (a server that converts through floats may round deep samples one step off).
inline Arrival arrivalOf(const QByteArray &sound, const QByteArray &recorded, int tolerance = 0)
{
    using detail::same;
    using detail::silent;
    constexpr qsizetype kAnchor = 32; // frames that place a piece of random sound beyond doubt
    Arrival a;
    const qsizetype frames = sound.size() / kFrameBytes;
    const qsizetype recordedFrames = recorded.size() / kFrameBytes;
    const qsizetype anchor = qMin(kAnchor, frames);

    // Where anchor frames of the sound from frame k are in the recording, or -1.
    const auto find = [&](qsizetype k) -> qsizetype {
        if (tolerance == 0) {
            const QByteArray piece = sound.mid(k * kFrameBytes, anchor * kFrameBytes);
            for (qsizetype at = recorded.indexOf(piece); at >= 0; at = recorded.indexOf(piece, at + 1))
                if (at % kFrameBytes == 0)
                    return at / kFrameBytes;
            return -1;
        }
        for (qsizetype at = 0; at + anchor <= recordedFrames; ++at)
            if (same(sound, k, recorded, at, anchor, tolerance))
                return at;
        return -1;
    };
    // Its beginning, or, if the server slipped there, the first piece after it.
    qsizetype i = -1;
    qsizetype j = -1;
    for (qsizetype k = 0; k <= qMin<qsizetype>(kSlipFrames, frames - anchor) && j < 0; k += 8) {
        j = find(k);
        i = k;
    }
    if (j < 0) {
        a.fault = QStringLiteral("the sound's beginning is not in the sink");
        return a;
    }
    a.startFrame = j - i;
    if (i > 0) {
        a.slips = 1;
        a.longestSlip = i;
        a.slipFrames = i;
    }

    while (i < frames) {
        if (j < recordedFrames && same(sound, i, recorded, j, 1, tolerance)) {
            ++i;
            ++j;
            ++a.framesHeard;
            continue;
        }
        qsizetype silence = 0;
        while (j + silence < recordedFrames && silent(recorded, j + silence))
            ++silence;
        const qsizetype on = j + silence; // where the sound goes on
        if (on >= recordedFrames) {
            if (frames - i <= kSlipFrames) { // its last piece lost
                ++a.slips;
                a.longestSlip = qMax(a.longestSlip, frames - i);
                a.slipFrames += frames - i;
                break;
            }
            a.fault = QStringLiteral("the sound stops %1 before its end").arg(ms(frames - i));
            return a;
        }
        if (silence > kSlipFrames) {
            a.fault = QStringLiteral("a silence of %1 in the sound, %2 into it").arg(ms(silence), ms(i));
            return a;
        }
        qsizetype next = -1;
        for (qsizetype k = i; k <= qMin(frames - 1, i + kSlipFrames) && next < 0; ++k) {
            const qsizetype count = std::min({qsizetype(8), frames - k, recordedFrames - on});
            if (same(sound, k, recorded, on, count, tolerance))
                next = k;
        }
        // Its last piece held back by a slip and then cut by the next sound, which came on time.
        if (next < 0 && frames - i <= kSlipFrames) {
            ++a.slips;
            a.longestSlip = std::max({a.longestSlip, silence, frames - i});
            a.slipFrames += std::max(silence, frames - i);
            break;
        }
        if (next < 0) {
            a.fault = QStringLiteral("after %1 of the sound, %2")
                          .arg(ms(i), silence ? QStringLiteral("and a silence of %1, it does not go on where it was")
                                                    .arg(ms(silence))
                                              : QStringLiteral("other samples than its next ones"));
            return a;
        }
        ++a.slips;
        a.longestSlip = std::max({a.longestSlip, silence, next - i});
        a.slipFrames += std::max(silence, next - i);
        i = next;
        j = on;
    }
    if (a.slipFrames > slipsInAllFrames(frames))
        a.fault = QStringLiteral("%1 slip(s) took %2 of the sound in all").arg(a.slips).arg(ms(a.slipFrames));
    return a;
}

// One line on a sound's arrival, for the test's log.
inline QString describe(const Arrival &a, qsizetype frames)
{
    return QStringLiteral("%1 of %2 heard in place, %3 slip(s) of the server, the longest %4, %5 in all%6")
        .arg(ms(a.framesHeard), ms(frames))
        .arg(a.slips)
        .arg(ms(a.longestSlip), ms(a.slipFrames), a.fault.isEmpty() ? QString() : QStringLiteral("; ") + a.fault);
}

} // namespace soundtest
