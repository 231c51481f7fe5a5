#include "common/Password.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <unistd.h>

namespace kivo {

namespace {

constexpr unsigned long long kOpsLimit = 2;
constexpr size_t kMemLimit = 19u * 1024u * 1024u;
const QString kPrefix = QStringLiteral("$argon2id$");

void ensureSodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

} // namespace

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()), kOpsLimit, kMemLimit) != 0)
        throw std::runtime_error("Out of memory while hashing a password");
    QString hash = QString::fromLatin1(out);
    hash.replace(QLatin1Char(','), QLatin1Char(';'));
    return hash;
}

int hashingThreads(int count)
{
    constexpr long long budget = 256ll * 1024 * 1024;
    long long byMemory = budget / static_cast<long long>(kMemLimit);
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        byMemory = std::min(byMemory, (static_cast<long long>(pages) * pageSize / 2) / static_cast<long long>(kMemLimit));
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return int(std::max(1ll, std::min({static_cast<long long>(cores), byMemory, static_cast<long long>(std::max(count, 1))})));
}

QStringList hashPasswords(const QStringList &passwords, const std::function<void(int)> &progress)
{
    ensureSodium();
    QList<int> work; // the places of the passwords to hash
    for (int i = 0; i < passwords.size(); ++i) {
        if (!passwords.at(i).isEmpty())
            work.append(i);
    }
    const int total = int(work.size());
    QStringList hashes(passwords.size());
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex errorLock;
    std::string firstError;

    auto hashSome = [&] {
        for (int n = next++; n < total; n = next++) {
            try {
                hashes[work.at(n)] = hashPassword(passwords.at(work.at(n)));
            } catch (const std::exception &e) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (firstError.empty())
                    firstError = e.what();
            }
            ++done;
        }
    };

    std::vector<std::thread> threads;
    const int workers = total == 0 ? 0 : hashingThreads(total);
    for (int w = 0; w < workers; ++w)
        threads.emplace_back(hashSome);
    while (done.load() < total) {
        if (progress)
            progress(done.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (std::thread &t : threads)
        t.join();
    if (progress)
        progress(total);
    if (!firstError.empty())
        throw std::runtime_error(firstError);
    return hashes;
}

bool isPasswordHash(const QString &stored)
{
    return stored.startsWith(kPrefix) && !stored.contains(QLatin1Char(','));
}

bool verifyPassword(const QString &typed, const QString &stored)
{
    if (!isPasswordHash(stored))
        return typed == stored;
    ensureSodium();
    QString restored = stored;
    restored.replace(QLatin1Char(';'), QLatin1Char(','));
    const QByteArray hash = restored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

bool verifyPasswordInList(const QString &typed, const QString &storedList)
{
    if (storedList.isEmpty())
        return false;
    const QStringList entries = storedList.split(QLatin1Char(','));
    for (const QString &entry : entries) {
        if (verifyPassword(typed, entry))
            return true;
    }
    return false;
}

} // namespace kivo
