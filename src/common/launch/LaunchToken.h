#pragma once

#include <QString>

namespace kivo {

// A one-time token that proves a module was started by the shell after the administrator's
// password, not by hand with the (well-known) launch argument. The shell writes a fresh random
// token to a file that only the user can read, in the user's runtime folder, and hands the same
// token to the module it starts through the environment. The module accepts its launch only when
// both agree, and removes the file and the variable at once, so a token serves one start.

inline constexpr char kLaunchTokenVariable[] = "KIVO_LAUNCH_TOKEN";
inline constexpr char kLaunchTokenFileName[] = "KivoLaunch.token";

// The user's runtime folder ($XDG_RUNTIME_DIR, which Qt falls back from sensibly).
QString launchTokenPath();

// Shell side, just before starting a module: writes the token file (mode 0600, any old one
// replaced) and sets the variable in this process's environment, which the started module
// inherits. False, with a reason, when the file cannot be written; then no module may be started.
bool issueLaunchToken(QString *error = nullptr);

// Module side: takes the token handed over (variable and file), removes both, and says whether
// they matched. A missing variable or file, a file readable by others or owned by someone else,
// or any difference is a refusal.
bool consumeLaunchToken();

} // namespace kivo
