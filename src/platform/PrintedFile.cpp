#include "platform/PrintedFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivo {

namespace {

constexpr mode_t ownerOnly = S_IRUSR | S_IWUSR;

// Gives a file just made the mode only its owner may read and write; false (the file removed) when
// that fails.
bool makeOwnerOnly(int fd, const QByteArray &path)
{
    if (::fchmod(fd, ownerOnly) == 0)
        return true;
    ::close(fd);
    ::unlink(path.constData());
    return false;
}

// A new file that only this user may read, whatever the umask; -1 with errno set when none is made.
int createOwnerOnly(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly);
    if (fd < 0 || makeOwnerOnly(fd, path))
        return fd;
    return -1;
}

// What a killed print leaves, and nothing else: a plain file of this user's without another name.
bool isOwnLeftover(const QByteArray &path)
{
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
           && st.st_nlink == 1;
}

// The file a name leads to, links followed, to a file not yet made too.
QString linkedFile(const QString &chosen)
{
    QString path = QFileInfo(chosen).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(path).isSymLink(); ++hops)
        path = QFileInfo(path).symLinkTarget();
    return path;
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

// Room for the whole printout, taken before the old text is touched: a full disk, a quota or a
// size limit is met here. A file that grows is lengthened by the room (its old text stays, and its
// old length is put back should that fail); a file system that cannot reserve room is written
// without.
bool reserveRoom(int fd, off_t size, off_t before)
{
    const bool grows = size > before;
    if (::fallocate(fd, grows ? 0 : FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return true;
    const int error = errno;
    if (grows && !cutTo(fd, before))
        return false;
    return error == EOPNOTSUPP;
}

// Copies the printout into the file from its start and cuts the file to its length.
bool copyInto(QFile &printout, int fd, off_t size)
{
    off_t at = 0;
    while (!printout.atEnd()) {
        const QByteArray chunk = printout.read(1 << 16);
        if (chunk.isEmpty() || !writeAll(fd, chunk.constData(), chunk.size(), at))
            return false;
        at += chunk.size();
    }
    return at == size && cutTo(fd, size) && ::fsync(fd) == 0;
}

} // namespace

QString printScratchName(const QString &chosen)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
    const QByteArray hash = QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(20);
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("kivo-print-%1-%2.part").arg(::geteuid()).arg(QLatin1String(hash)));
}

QString makePrintScratch(const QString &chosen)
{
    QByteArray path = QFile::encodeName(printScratchName(chosen));
    int fd = createOwnerOnly(path);
    bool taken = fd < 0 && errno == EEXIST;
    if (taken && isOwnLeftover(path) && ::unlink(path.constData()) == 0) {
        fd = createOwnerOnly(path);
        taken = fd < 0 && errno == EEXIST;
    }
    if (taken) {
        // The name is held by something not ours: a name of chance instead.
        path = QFile::encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("kivo-print-XXXXXX")));
        fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (fd >= 0 && !makeOwnerOnly(fd, path))
            fd = -1;
    }
    if (fd < 0)
        return {};
    ::close(fd);
    return QFile::decodeName(path);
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
    if (!reserveRoom(fd, size, st.st_size)) {
        result = PrintedFile::Untouched;
    } else if (!copyInto(printout, fd, size)) {
        // A cut print does not stay under the name.
        result = PrintedFile::Emptied;
        cutTo(fd, 0);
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

} // namespace kivo
