#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {

// Starts another program detached, with arguments passed as a list (never through a shell).
// "\" separators in the program path are accepted.
class Launcher
{
public:
    using Recorder = std::function<bool(const QString &program, const QStringList &args)>;

    // false when the program could not be started.
    static bool start(const QString &program, const QStringList &args);

    // Test seam: while set, start() calls the recorder instead of starting anything.
    static void setRecorder(Recorder recorder);
    static void clearRecorder();
};

} // namespace kivo
