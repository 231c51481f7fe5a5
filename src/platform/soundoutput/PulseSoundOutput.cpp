// The sound output module: plays sound data held in memory through the sound server's own client
// library (libpulse), which PulseAudio and PipeWire's pulse service both serve.
//
// Not Qt Multimedia's audio sink: in this Qt version a sink stopped while its pulse thread still
// writes faults when sounds are cut every few milliseconds (a key click cut by the next one), and its
// connection to the server is torn down from the exit handlers while that thread runs, which aborts
// at exit. Here one connection, with its own thread, lives from the output's making until the
// application is about to quit; each sound is a stream on it, and the next sound retires it.
// Everything the server thread and the program share is touched only under the loop's lock.
#include "platform/SoundOutput.h"

#include <QCoreApplication>

#include <pulse/pulseaudio.h>

#include <cstring>

namespace {

// The server's name for how the samples lie in the file; 64-bit floats are handed over as 32-bit.
pa_sample_format_t serverFormat(const kivo::PcmSound &sound)
{
    if (sound.floatSamples)
        return sound.bytesPerSample == 4 || sound.bytesPerSample == 8 ? PA_SAMPLE_FLOAT32LE : PA_SAMPLE_INVALID;
    // Samples narrower than their container (12 bits in 2 bytes, 20 in 3) are stored in its high
    // bits, so the container's format plays them as they are.
    switch (sound.bytesPerSample) {
    case 1:
        return PA_SAMPLE_U8;
    case 2:
        return PA_SAMPLE_S16LE;
    case 3:
        return PA_SAMPLE_S24LE;
    case 4:
        return PA_SAMPLE_S32LE;
    default:
        return PA_SAMPLE_INVALID;
    }
}

QByteArray doublesAsFloats(const QByteArray &samples)
{
    QByteArray out(int(samples.size() / 8 * 4), Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size() / 4; ++i) {
        double d;
        std::memcpy(&d, samples.constData() + i * 8, 8);
        const float f = float(d);
        std::memcpy(out.data() + i * 4, &f, 4);
    }
    return out;
}

// Holds the loop's lock for a scope; never taken inside the loop's own callbacks, which hold it.
class LoopLock
{
public:
    explicit LoopLock(pa_threaded_mainloop *loop) : m_loop(loop) { pa_threaded_mainloop_lock(m_loop); }
    ~LoopLock() { pa_threaded_mainloop_unlock(m_loop); }
    LoopLock(const LoopLock &) = delete;
    LoopLock &operator=(const LoopLock &) = delete;

private:
    pa_threaded_mainloop *m_loop;
};

class PulseSoundOutput : public kivo::SoundOutput
{
public:
    explicit PulseSoundOutput(QObject *parent) : SoundOutput(parent)
    {
        // The server is let go while the application still runs, never from the exit handlers.
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, this, [this] { close(); });
        // Connected from the start, so that the first sound need not wait for the server's answer.
        if (open()) {
            LoopLock lock(m_loop);
            connectContext();
        }
    }
    ~PulseSoundOutput() override { close(); }

    void play(const kivo::PcmSound &sound, StartHandler started) override
    {
        if (!m_loop && !open()) {
            QMetaObject::invokeMethod(this, [started] { started(std::nullopt); }, Qt::QueuedConnection);
            return;
        }
        LoopLock lock(m_loop);
        retireCurrent();
        m_pending = false;
        m_started = std::move(started);
        pa_sample_spec spec{serverFormat(sound), uint32_t(sound.sampleRate), uint8_t(sound.channels)};
        // A kind of sample the server cannot take: nothing is heard.
        if (!pa_sample_spec_valid(&spec)) {
            tellStart(std::nullopt);
            return;
        }
        m_spec = spec;
        m_data = sound.floatSamples && sound.bytesPerSample == 8 ? doublesAsFloats(sound.samples) : sound.samples;
        m_data.truncate(m_data.size() - m_data.size() % qsizetype(pa_frame_size(&spec))); // whole frames only
        m_written = 0;
        m_pending = true;
        const pa_context_state_t state = m_context ? pa_context_get_state(m_context) : PA_CONTEXT_FAILED;
        if (state == PA_CONTEXT_READY)
            startPending();
        else if (!PA_CONTEXT_IS_GOOD(state))
            connectContext(); // not yet connected, or the server went away: the sound starts once it answers
    }

    void stop() override
    {
        if (!m_loop)
            return;
        LoopLock lock(m_loop);
        m_pending = false;
        m_started = nullptr;
        retireCurrent();
    }

private:
    bool open()
    {
        m_loop = pa_threaded_mainloop_new();
        if (!m_loop || pa_threaded_mainloop_start(m_loop) < 0) {
            qWarning("No sound can be heard: the sound server's client loop cannot start");
            if (m_loop)
                pa_threaded_mainloop_free(m_loop);
            m_loop = nullptr;
            return false;
        }
        return true;
    }

    // Under the lock, from the program's thread or the loop's own.
    void connectContext()
    {
        if (m_context) {
            pa_context_set_state_callback(m_context, nullptr, nullptr);
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        const QByteArray name = QCoreApplication::applicationName().toUtf8();
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), name.isEmpty() ? "Kivo" : name.constData());
        if (!m_context)
            return;
        pa_context_set_state_callback(m_context, &PulseSoundOutput::contextState, this);
        // Never starts a server of its own: a desktop has one running, and one that it does not have
        // is no business of a test taker's program.
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            noServer();
    }

    void noServer()
    {
        m_pending = false;
        tellStart(std::nullopt);
        if (!m_warned)
            qWarning("No sound can be heard: %s", pa_strerror(pa_context_errno(m_context)));
        m_warned = true;
    }

    static void contextState(pa_context *context, void *self)
    {
        auto *out = static_cast<PulseSoundOutput *>(self);
        if (context != out->m_context)
            return;
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            out->m_warned = false;
            out->startPending();
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            out->noServer();
            break;
        default:
            break;
        }
    }

    void startPending()
    {
        if (!m_pending)
            return;
        m_pending = false;
        pa_channel_map map;
        pa_channel_map_init_extend(&map, m_spec.channels, PA_CHANNEL_MAP_DEFAULT);
        pa_stream *stream = pa_stream_new(m_context, "sound", &m_spec, &map);
        if (!stream) {
            tellStart(std::nullopt);
            return;
        }
        pa_stream_set_state_callback(stream, &PulseSoundOutput::streamState, this);
        pa_stream_set_write_callback(stream, &PulseSoundOutput::streamWrite, this);
        pa_stream_set_started_callback(stream, &PulseSoundOutput::streamStarted, this);
        // A stream of the server's usual make: its default buffer and no lower latency asked, as a
        // player of sound files has. A sink that mixes far ahead (a null sink of default settings mixes
        // two seconds at a time) then takes a new sound in at once, rewinding what it had mixed; a
        // stream that asks for low latency may only rewind that little, and waits for the sink's next
        // round, up to two seconds. A cut still takes the sound off at once: the sink rewinds what it
        // had mixed of it.
        pa_buffer_attr attr;
        attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = attr.fragsize = uint32_t(-1);
        if (pa_stream_connect_playback(stream, nullptr, &attr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0) {
            pa_stream_unref(stream);
            tellStart(std::nullopt);
            return;
        }
        m_stream = stream; // our reference, given back when the stream has ended (streamState)
    }

    static void streamWrite(pa_stream *stream, size_t room, void *self)
    {
        auto *out = static_cast<PulseSoundOutput *>(self);
        if (stream != out->m_stream)
            return;
        // The whole sound at once, as far as the server's buffer holds it (4 MB; a longer sound is topped
        // up as it plays), so that a program not scheduled in time cannot leave the server without
        // samples. The server asks for its buffer's target; it takes more, up to its most.
        qsizetype most = qsizetype(room);
        if (const pa_buffer_attr *attr = pa_stream_get_buffer_attr(stream); attr && attr->maxlength > attr->tlength)
            most += qsizetype(attr->maxlength - attr->tlength);
        const qsizetype n = qMin(most, out->m_data.size() - out->m_written);
        if (n > 0 && pa_stream_write(stream, out->m_data.constData() + out->m_written, size_t(n), nullptr, 0,
                                     PA_SEEK_RELATIVE) == 0)
            out->m_written += n;
        if (out->m_written < out->m_data.size())
            return;
        // All handed over: draining also starts a sound shorter than the server's start-up buffer.
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (pa_operation *o = pa_stream_drain(stream, &PulseSoundOutput::streamDrained, self))
            pa_operation_unref(o);
    }

    // The server began to play the sound: its samples flow to the sink from now on (a sink that
    // wakes from a pause, or a busy server, starts a while after the stream was made).
    static void streamStarted(pa_stream *stream, void *self)
    {
        auto *out = static_cast<PulseSoundOutput *>(self);
        if (stream == out->m_stream)
            out->tellStart(QDeadlineTimer::current(Qt::PreciseTimer));
    }

    // Under the lock: tells the program, on its own thread, how the sound playing began; once.
    void tellStart(std::optional<QDeadlineTimer> at)
    {
        if (!m_started)
            return;
        QMetaObject::invokeMethod(this, [started = std::move(m_started), at] { started(at); }, Qt::QueuedConnection);
        m_started = nullptr;
    }

    static void streamDrained(pa_stream *stream, int, void *self)
    {
        auto *out = static_cast<PulseSoundOutput *>(self);
        if (stream == out->m_stream)
            out->retireCurrent();
    }

    static void streamState(pa_stream *stream, void *self)
    {
        auto *out = static_cast<PulseSoundOutput *>(self);
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            if (stream == out->m_stream) {
                out->m_stream = nullptr;
                out->tellStart(std::nullopt);
            }
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            break;
        default:
            break;
        }
    }

    // The stream state callback of a stream that is being let go: the server may not have answered its
    // creation yet, and then it can only be disconnected once it is ready.
    static void retiredState(pa_stream *stream, void *)
    {
        switch (pa_stream_get_state(stream)) {
        case PA_STREAM_READY:
            pa_stream_disconnect(stream);
            break;
        case PA_STREAM_FAILED:
        case PA_STREAM_TERMINATED:
            pa_stream_set_state_callback(stream, nullptr, nullptr);
            pa_stream_unref(stream);
            break;
        default:
            break;
        }
    }

    // Cuts the sound playing: its stream is silenced and disconnected; its last reference goes when
    // the server has let go of it.
    void retireCurrent()
    {
        pa_stream *stream = m_stream;
        if (!stream)
            return;
        m_stream = nullptr;
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_set_started_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, &PulseSoundOutput::retiredState, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY)
            pa_stream_disconnect(stream);
    }

    void close()
    {
        if (!m_loop)
            return;
        {
            LoopLock lock(m_loop);
            m_pending = false;
            m_started = nullptr;
            retireCurrent();
            if (m_context) {
                // Disconnecting ends every stream on it, and their callbacks give back their references.
                pa_context_set_state_callback(m_context, nullptr, nullptr);
                pa_context_disconnect(m_context);
                pa_context_unref(m_context);
                m_context = nullptr;
            }
        }
        pa_threaded_mainloop_stop(m_loop);
        pa_threaded_mainloop_free(m_loop);
        m_loop = nullptr;
    }

    pa_threaded_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    pa_stream *m_stream = nullptr; // the sound playing, if any
    pa_sample_spec m_spec{};
    StartHandler m_started;        // of the sound to play, or playing, until it has begun
    QByteArray m_data;             // the sound to play, or playing
    qsizetype m_written = 0;       // how much of it the server has been given
    bool m_pending = false;        // waits for the connection before its stream is made
    bool m_warned = false;
};

} // namespace

extern "C" Q_DECL_EXPORT kivo::SoundOutput *kivoCreateSoundOutput(QObject *parent)
{
    return new PulseSoundOutput(parent);
}
