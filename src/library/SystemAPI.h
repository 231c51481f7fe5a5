#pragma once

#include <QString>

#include <functional>

namespace kivo {

// Text-friendly system calls for the shell. Holds no state between calls.
class SystemAPI
{
public:
    enum PlayOptionEnum { Synchronous = 0, Asynchronous = 1, Looped = 8, NoStop = 16 };

    // There is no Windows or system folder here: both give the empty text, as a failed call does.
    QString GetWindowsDirectory() const;
    QString GetSystemDirectory() const;
    // There is no desktop window handle here: 0, which ShellExecute accepts as "no owner".
    qint32 GetDesktopWindowA() const;

    // Opens a document with the desktop's handler. Only the verbs "open" and "" (any case)
    // exist; parameters and show command have no meaning for a document and are ignored, and
    // a relative file name is taken from `argStrDirectory`. Returns the codes callers know:
    // 42 (above 32) handed over, 2 file not found, 3 path not found, 31 no handler for the
    // file type or an unknown verb.
    qint32 ShellExecute(qint32 argLngHWnd, const QString &argStrOperation, const QString &argStrFilename,
                        const QString &argStrParameters, const QString &argStrDirectory,
                        qint32 argLngShowCommand) const;

    // The value of a key of an INI file; "Not Found" for a missing file, section or key, the
    // empty text for a key with nothing after "=", at most 254 characters otherwise.
    QString GetIniValue(const QString &argStrFilename, const QString &argStrHeading, const QString &argStrKey) const;

    // Plays a wave file: Synchronous waits to its end, the other options return at once
    // (Looped plays it once; NoStop leaves a sound that is playing alone).
    void PlaySound(const QString &argStrFilename, qint32 argLngPlayOption) const;

    // There are no short names here: a path that exists is returned as it is (with "/"
    // separators), one that does not gives the empty text.
    QString GetShortName(const QString &argStrFilename) const;

    // Test seam: the next ShellExecute calls return what `hook` returns (for failure codes that
    // the desktop never gives). An empty function restores the real call.
    using ShellExecuteHook = std::function<qint32(const QString &operation, const QString &file,
                                                  const QString &directory)>;
    static void setShellExecuteHook(ShellExecuteHook hook);
};

} // namespace kivo
