#include "platform/PrintedFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kivo {

namespace {

std::function<void(PrintStep)> &stepWatcher()
{
    static std::function<void(PrintStep)> watcher;
    return watcher;
}

// Called from a copy: a watcher may set another while it runs.
void reached(PrintStep step)
{
    if (const std::function<void(PrintStep)> watcher = stepWatcher())
        watcher(step);
}

// The file a name leads to, links followed, to a file not yet made too.
QString linkedFile(const QString &chosen)
{
    QString path = QFileInfo(chosen).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    return path;
}

// The mode a file made now gets: 0666 less the umask, read where the kernel shows it, since asking
// umask() would change it for a moment for every thread.
mode_t newFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return 0666 & ~mode_t(mask);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

// Whether a file carries extended attributes (an access list, a label...); a file system that keeps
// none has none.
bool hasAttributes(ssize_t listed)
{
    return listed > 0 || (listed < 0 && errno != ENOTSUP);
}

// What a file replaced whole keeps: its mode and group. A file not there yet gets the mode and group
// a new file gets.
struct Kept
{
    mode_t mode = 0;
    std::optional<gid_t> group;
};

// Whether the file `target` can be replaced whole without losing anything of it: none there yet, or
// a plain file of this user's with one name and no extended attributes.
std::optional<Kept> replaceable(const QByteArray &target)
{
    struct stat st;
    if (::lstat(target.constData(), &st) != 0)
        return errno == ENOENT ? std::optional<Kept>(Kept{newFileMode(), {}}) : std::nullopt;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1
        || hasAttributes(::llistxattr(target.constData(), nullptr, 0)))
        return std::nullopt;
    return Kept{mode_t(st.st_mode & 07777), st.st_gid};
}

// The file beside `target` that its printout is written into before it takes the file's name: a
// hidden name that follows from the target's, so that the next print removes what a killed one
// left. Not held when the folder lets no file be made, the name would be too long, something else
// or another print holds it, or a new file there would not be as the old one (it would get the
// folder's default access list, or cannot get the old one's group).
HeldFile makeBeside(const QByteArray &target, const Kept &kept)
{
    const int slash = target.lastIndexOf('/');
    HeldFile beside =
        HeldFile::make(target.left(slash + 1) + '.' + target.mid(slash + 1) + QByteArrayLiteral(".kivo-print.part"));
    if (!beside.isHeld())
        return {};
    struct stat st;
    if (hasAttributes(::flistxattr(beside.fd(), nullptr, 0)) || ::fstat(beside.fd(), &st) != 0)
        return {};
    if (kept.group && st.st_gid != *kept.group && ::fchown(beside.fd(), uid_t(-1), *kept.group) != 0)
        return {};
    return beside;
}

// A limit on the size of the files this program writes (`ulimit -f`): a printout longer than it
// is refused before the file is touched, as a full disk is.
bool withinSizeLimit(off_t size)
{
    rlimit limit;
    return ::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || rlim_t(size) <= limit.rlim_cur;
}

bool cutTo(int fd, off_t size)
{
    return ::ftruncate(fd, size) == 0;
}

bool writeAll(int fd, const char *data, qint64 size, off_t at)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size_t(size), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        at += n;
    }
    return true;
}

// Room for the whole printout, taken before the old text is touched and without changing the
// file's length, so that the file stays as it was until the printout is written: a full disk or a
// quota is met here. A file system that cannot reserve room is written without.
bool reserveRoom(int fd, off_t size)
{
    return size == 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0 || errno == EOPNOTSUPP;
}

// Copies the printout into the file from its start and cuts the file to its length.
bool copyInto(QFile &printout, int fd, off_t size)
{
    if (!printout.seek(0))
        return false;
    off_t at = 0;
    while (!printout.atEnd()) {
        const QByteArray chunk = printout.read(1 << 16);
        if (chunk.isEmpty() || !writeAll(fd, chunk.constData(), chunk.size(), at))
            return false;
        at += chunk.size();
    }
    return at == size && cutTo(fd, size) && ::fsync(fd) == 0;
}

PrintedFile replaceWhole(QFile &printout, off_t size, HeldFile &beside, const QByteArray &target, const Kept &kept)
{
    if (!copyInto(printout, beside.fd(), size))
        return PrintedFile::Untouched;
    reached(PrintStep::CopiedBeside);
    if (::fchmod(beside.fd(), kept.mode) != 0 || !beside.renameTo(target))
        return PrintedFile::Untouched;
    return PrintedFile::Written;
}

PrintedFile writeInPlace(QFile &printout, off_t size, const QString &chosen)
{
    constexpr int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(QFile::encodeName(chosen).constData(), flags);
    QByteArray made; // the file this print made, where the name led
    if (fd < 0 && errno == ENOENT) {
        made = QFile::encodeName(linkedFile(chosen));
        fd = ::open(made.constData(), flags | O_CREAT | O_EXCL, 0666);
    }
    if (fd < 0)
        return PrintedFile::Untouched;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return PrintedFile::Untouched;
    }

    PrintedFile result = PrintedFile::Written;
    if (!reserveRoom(fd, size)) {
        result = PrintedFile::Untouched;
    } else {
        reached(PrintStep::RoomTaken);
        if (!copyInto(printout, fd, size)) {
            // A cut print does not stay under the name.
            result = PrintedFile::Emptied;
            cutTo(fd, 0);
        }
    }
    ::close(fd);
    if (result != PrintedFile::Written && !made.isEmpty()) {
        // The file this print made goes again, unless something else has taken its name meanwhile.
        struct stat now;
        if (::lstat(made.constData(), &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino)
            ::unlink(made.constData());
        result = PrintedFile::Untouched;
    }
    return result;
}

} // namespace

QString printScratchName(const QString &chosen)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(20);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kivo-print-%1-%2.part").arg(::geteuid()).arg(QLatin1String(hash)));
}

HeldFile makePrintScratch(const QString &chosen)
{
    HeldFile scratch = HeldFile::make(QFile::encodeName(printScratchName(chosen)));
    if (!scratch.isHeld())
        scratch = HeldFile::makeUnique(QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("kivo-print-XXXXXX"))));
    return scratch;
}

bool mayPrintInto(const QString &chosen)
{
    // Asked as the one who writes: the effective user, with the powers it has.
    const auto may = [](const QString &path, int what) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), what, AT_EACCESS) == 0;
    };
    const QFileInfo file(linkedFile(chosen));
    if (file.exists())
        return file.isFile() && may(file.filePath(), W_OK);
    return QFileInfo(file.absolutePath()).isDir() && may(file.absolutePath(), W_OK | X_OK);
}

PrintedFile writePrintInto(const QString &scratch, const QString &chosen)
{
    QFile printout(scratch);
    if (!printout.open(QIODevice::ReadOnly))
        return PrintedFile::Untouched;
    const off_t size = printout.size();
    if (!withinSizeLimit(size))
        return PrintedFile::Untouched;
    const QByteArray target = QFile::encodeName(linkedFile(chosen));
    if (const std::optional<Kept> kept = replaceable(target)) {
        HeldFile beside = makeBeside(target, *kept);
        if (beside.isHeld())
            return replaceWhole(printout, size, beside, target, *kept);
    }
    return writeInPlace(printout, size, chosen);
}

void watchPrintSteps(std::function<void(PrintStep)> watcher)
{
    stepWatcher() = std::move(watcher);
}

} // namespace kivo
