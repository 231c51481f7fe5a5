#include "platform/SoundOutput.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace kivo {

namespace {
// Opened once; a caller that comes while another thread opens it waits for that.
SoundOutputFactory moduleFactory()
{
    static const SoundOutputFactory factory = [] () -> SoundOutputFactory {
        // Opened from here, so the search follows this program's own run path (its folder first).
        void *module = dlopen(kSoundOutputModule, RTLD_NOW | RTLD_LOCAL);
        void *entry = module ? dlsym(module, kSoundOutputFactory) : nullptr;
        if (!entry) {
            qWarning("No sound can be heard: %s", dlerror());
            return nullptr;
        }
        return reinterpret_cast<SoundOutputFactory>(entry);
    }();
    return factory;
}
} // namespace

void loadSoundOutputModule()
{
    moduleFactory();
}

SoundOutput *createSoundOutput(QObject *parent)
{
    const SoundOutputFactory factory = moduleFactory();
    return factory ? factory(parent) : nullptr;
}

} // namespace kivo
