#pragma once

#include <QString>

namespace kivo {

// The machine-wide application-data folder, without a trailing separator.
// The environment variable KIVO_COMMON_APPDATA, when set and not empty, overrides it (tests use it);
// otherwise it is the writable XDG data folder (QStandardPaths::GenericDataLocation).
// The folder is not created here.
QString commonAppDataFolder();

} // namespace kivo
