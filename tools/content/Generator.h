#pragma once

#include "SoundJobs.h"

#include <QString>
#include <QStringList>

namespace kivo::content {

struct GeneratorOptions {
    QString contentDir; // content/: the manifest and the recipes
    QString outDir;     // the program folder
    QString workDir;    // cache of made sounds and the record of the files made; a temporary folder when empty
    SoundTools tools;
    bool log = true;
};

// Makes every media file of the manifest into the program folder. Every file made must be listed in
// the manifest, every listed file must be made, and every sound with a window must fit it. With a work
// folder, files that an earlier run made and this one no longer makes are removed. Returns the errors.
QStringList generateContent(const GeneratorOptions &options);

} // namespace kivo::content
