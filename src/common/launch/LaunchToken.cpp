/*
 * Hands a random token from one process to the next over two channels, a file and an environment
 * variable, and checks on arrival that both carry the same text. issueLaunchToken fills both and
 * takes both away again when the file cannot be written. consumeLaunchToken reads both, removes
 * both and then compares. The two sides meet through launchTokenPath, so they must resolve the
 * same folder.
 */
#include "common/launch/LaunchToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <unistd.h>

namespace kivo {

namespace {

// ORs the differences of all bytes together without leaving the loop early, so the time taken does
// not tell how many leading bytes agreed.
bool sameInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

QString launchTokenPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QString::fromLatin1(kLaunchTokenFileName));
}

bool issueLaunchToken(QString *error)
{
    // 32 bytes from the system's cryptographic source, never from the program's seedable one.
    QByteArray raw(32, Qt::Uninitialized);
    // The generator fills whole 32-bit words, here eight, so the buffer size must stay a multiple
    // of four.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(raw.data()),
                                         reinterpret_cast<quint32 *>(raw.data() + raw.size()));
    // Hex turns the 32 bytes into 64 plain characters, with no zero byte to cut the environment
    // variable short.
    const QByteArray token = raw.toHex();

    const QString path = launchTokenPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file left by an earlier start would make the NewOnly open below fail.
    QFile::remove(path);
    QFile file(path);
    // NewOnly: never write through a file or link that someone placed there meanwhile.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(token) != token.size() || !file.flush()) {
        if (error)
            *error = file.errorString();
        file.close();
        QFile::remove(path);
        qunsetenv(kLaunchTokenVariable);
        return false;
    }
    file.close();
    qputenv(kLaunchTokenVariable, token);
    return true;
}

bool consumeLaunchToken()
{
    const QByteArray handed = qgetenv(kLaunchTokenVariable);
    qunsetenv(kLaunchTokenVariable); // the shell that this module starts later must not inherit it

    const QString path = launchTokenPath();
    const QFileInfo info(path);
    QByteArray stored;
    bool trusted = false;
    if (info.isFile() && !info.isSymLink()) {
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther;
        trusted = info.ownerId() == ::getuid() && !(info.permissions() & others);
        QFile file(path);
        if (trusted && file.open(QIODevice::ReadOnly))
            stored = file.read(256);
    }
    // Removed after a refusal too, so a second attempt finds no file.
    QFile::remove(path);
    return trusted && !handed.isEmpty() && !stored.isEmpty() && sameInConstantTime(handed, stored);
}

} // namespace kivo
