// The sound output module: plays wave files through Qt Multimedia's sound effect.
#include "platform/SoundOutput.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

class EffectSoundOutput : public kivo::SoundOutput
{
public:
    // The effect is a child of this object, so Qt's parent ownership deletes it and no destructor
    // is needed.
    explicit EffectSoundOutput(QObject *parent) : SoundOutput(parent), m_effect(new QSoundEffect(this))
    {
        m_effect->setVolume(1.0);
    }

    void play(const QString &path) override
    {
        // The source is set first, since play() plays whatever source the effect has.
        m_effect->setSource(QUrl::fromLocalFile(path));
        m_effect->play();
    }

    void stop() override { m_effect->stop(); }

private:
    QSoundEffect *m_effect;
};

} // namespace

extern "C" Q_DECL_EXPORT kivo::SoundOutput *kivoCreateSoundOutput(QObject *parent)
{
    return new EffectSoundOutput(parent);
}
