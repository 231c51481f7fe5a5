#include "platform/HeldFile.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

bool lock(int fd)
{
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Whether `path` still names the file open as `fd`: nobody has removed or replaced it.
bool stillNamed(int fd, const QByteArray &path)
{
    struct stat open;
    struct stat named;
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
           && open.st_ino == named.st_ino;
}

// Gives a file just made the mode only its owner may read and write; -1 (the file removed again)
// when that fails.
int makeOwnerOnly(int fd, const QByteArray &path)
{
    if (::fchmod(fd, ownerOnly) == 0)
        return fd;
    const int error = errno;
    ::unlink(path.constData());
    ::close(fd);
    errno = error;
    return -1;
}

// A file made under a name that follows from what it is for, locked before anything else: another
// run may take it for a leftover between its making and its lock, and it is then that run's and is
// left to it (-1, errno EEXIST as for a name taken).
int create(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly);
    if (fd < 0)
        return -1;
    if (lock(fd) && stillNamed(fd, path))
        return makeOwnerOnly(fd, path);
    ::close(fd);
    errno = EEXIST;
    return -1;
}

// Removes what a killed run left under `path`, judged by what is found there: a plain file of this
// user's with one name that no run holds locked.
bool removeLeftover(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool leftover = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
                          && st.st_nlink == 1 && lock(fd) && stillNamed(fd, path);
    const bool removed = leftover && ::unlink(path.constData()) == 0;
    ::close(fd);
    return removed;
}

} // namespace

HeldFile HeldFile::make(const QByteArray &path)
{
    int fd = create(path);
    if (fd < 0 && errno == EEXIST && removeLeftover(path))
        fd = create(path);
    return fd < 0 ? HeldFile() : HeldFile(path, fd);
}

HeldFile HeldFile::makeUnique(QByteArray pattern)
{
    // No other run takes a name of chance for a leftover: it needs no lock.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    return fd < 0 || makeOwnerOnly(fd, pattern) < 0 ? HeldFile() : HeldFile(pattern, fd);
}

HeldFile::~HeldFile()
{
    letGo();
}

HeldFile::HeldFile(HeldFile &&other) noexcept : m_path(std::move(other.m_path)), m_fd(other.m_fd)
{
    other.m_path.clear();
    other.m_fd = -1;
}

HeldFile &HeldFile::operator=(HeldFile &&other) noexcept
{
    if (this != &other) {
        letGo();
        m_path = std::move(other.m_path);
        m_fd = other.m_fd;
        other.m_path.clear();
        other.m_fd = -1;
    }
    return *this;
}

QString HeldFile::path() const
{
    return QFile::decodeName(m_path);
}

bool HeldFile::renameTo(const QByteArray &to)
{
    if (!isHeld() || ::rename(m_path.constData(), to.constData()) != 0)
        return false;
    m_path.clear();
    letGo();
    return true;
}

// Removed while still locked, so that no other run makes a file of that name in between.
void HeldFile::letGo()
{
    if (m_fd < 0)
        return;
    if (!m_path.isEmpty() && stillNamed(m_fd, m_path))
        ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

} // namespace kivo
