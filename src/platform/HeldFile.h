#pragma once

#include <QByteArray>
#include <QString>

namespace kivo {

// A file of this user's alone (0600 whatever the umask) that a program makes for a while under a
// name that follows from what it is for. While the file is held it carries a lock (flock), which
// tells another run of the program that it is in use; letting it go removes it. What a killed run
// left under the name (a plain file of this user's with one name that nobody holds locked) is
// removed by the next one made there; anything else under the name stays, and no file is made
// (so too where the file system keeps no locks).
class HeldFile
{
public:
    HeldFile() = default;
    ~HeldFile();
    HeldFile(HeldFile &&other) noexcept;
    HeldFile &operator=(HeldFile &&other) noexcept;
    HeldFile(const HeldFile &) = delete;
    HeldFile &operator=(const HeldFile &) = delete;

    // Makes the file at `path`; not held when the name is taken by something else or no file can be
    // made there.
    static HeldFile make(const QByteArray &path);
    // Makes it under a name of chance, which no other run takes for a leftover (so it is not locked):
    // `pattern` ends in XXXXXX.
    static HeldFile makeUnique(QByteArray pattern);

    bool isHeld() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const;

    // Gives the file the name `to`, in place of whatever stood there; from then on it is not ours
    // to remove. False (the file still held) when the rename fails.
    bool renameTo(const QByteArray &to);

private:
    HeldFile(QByteArray path, int fd) : m_path(std::move(path)), m_fd(fd) {}
    void letGo();

    QByteArray m_path;
    int m_fd = -1;
};

} // namespace kivo
