// The sound output module: plays sound data held in memory through Qt Multimedia's audio sink.
//
// Not QSoundEffect: its shared sample cache loads files on a thread of its own, and giving up a
// sample waits for that thread, which never ends while any sample is still loading (a wave file cut
// short never finishes); the program then stopped for good, at the next sound or at exit. Here
// nothing is loaded: the player hands over the data it has read and checked.
#include "platform/SoundOutput.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <memory>

namespace {

QAudioFormat::SampleFormat sampleFormat(const kivo::PcmSound &sound)
{
    switch (sound.bitsPerSample) {
    case 8:
        return QAudioFormat::UInt8;
    case 16:
        return QAudioFormat::Int16;
    case 32:
        return sound.floatSamples ? QAudioFormat::Float : QAudioFormat::Int32;
    default:
        return QAudioFormat::Unknown;
    }
}

class SinkSoundOutput : public kivo::SoundOutput
{
public:
    using SoundOutput::SoundOutput;
    ~SinkSoundOutput() override { stop(); }

    void play(const kivo::PcmSound &sound) override
    {
        stop();
        QAudioFormat format;
        format.setChannelCount(sound.channels);
        format.setSampleRate(sound.sampleRate);
        format.setSampleFormat(sampleFormat(sound));
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        // No sound device, or a kind of sample it cannot take: nothing is heard; the wait is the caller's.
        if (!format.isValid() || device.isNull())
            return;
        m_data = std::make_unique<QBuffer>();
        m_data->setData(sound.samples);
        m_data->open(QIODevice::ReadOnly);
        m_sink = std::make_unique<QAudioSink>(device, format);
        m_sink->setVolume(1.0);
        m_sink->start(m_data.get());
    }

    void stop() override
    {
        if (m_sink)
            m_sink->stop();
        m_sink.reset(); // before the data it reads
        m_data.reset();
    }

private:
    std::unique_ptr<QBuffer> m_data;
    std::unique_ptr<QAudioSink> m_sink;
};

} // namespace

extern "C" Q_DECL_EXPORT kivo::SoundOutput *kivoCreateSoundOutput(QObject *parent)
{
    return new SinkSoundOutput(parent);
}
