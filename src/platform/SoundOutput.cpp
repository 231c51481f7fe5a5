#include "platform/SoundOutput.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace kivo {

SoundOutput *createSoundOutput(QObject *parent)
{
    static SoundOutputFactory factory = [] () -> SoundOutputFactory {
        // Opened from here, so the search follows this program's own run path (its folder first).
        void *module = dlopen(kSoundOutputModule, RTLD_NOW | RTLD_LOCAL);
        void *entry = module ? dlsym(module, kSoundOutputFactory) : nullptr;
        if (!entry) {
            qWarning("No sound can be heard: %s", dlerror());
            return nullptr;
        }
        return reinterpret_cast<SoundOutputFactory>(entry);
    }();
    return factory ? factory(parent) : nullptr;
}

} // namespace kivo
