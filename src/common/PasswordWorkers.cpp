// Many passwords hashed at once, each worker a process of its own. Every Argon2id hash maps 19 MiB of
// fresh memory, fills it and unmaps it again; threads of one process share one address space, and
// their page faults and unmappings queue behind each other there (eight threads ran at a third of
// their speed). Forked workers each have their own address space and hash at full speed.
#include "common/Password.h"
#include "common/PasswordForm.h"

#include <QByteArray>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo {

namespace {

constexpr std::size_t kSlot = crypto_pwhash_STRBYTES;

// The work list and its results, in memory that the workers share with the caller: the next
// password to take, the hashes made, and one place per password for its hash ("" until made).
struct SharedWork
{
    std::atomic<int> next{0};
    std::atomic<int> done{0};
};

class SharedPages
{
public:
    explicit SharedPages(std::size_t size) : m_size(size)
    {
        m_base = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (m_base == MAP_FAILED)
            throw std::runtime_error(passwordform::kHashFailed);
    }
    ~SharedPages() { ::munmap(m_base, m_size); }
    SharedPages(const SharedPages &) = delete;
    SharedPages &operator=(const SharedPages &) = delete;
    void *base() const { return m_base; }

private:
    void *m_base = nullptr;
    std::size_t m_size = 0;
};

struct Batch
{
    SharedWork *work = nullptr;
    char *made = nullptr;
    const std::vector<QByteArray> *texts = nullptr;

    int total() const { return int(texts->size()); }

    // Takes passwords from the list until none is left; a hash that cannot be made leaves its slot empty.
    void hashUntilDone() const
    {
        for (int n = work->next++; n < total(); n = work->next++) {
            const QByteArray &text = texts->at(std::size_t(n));
            char *slot = made + std::size_t(n) * kSlot;
            if (crypto_pwhash_str(slot, text.constData(), static_cast<unsigned long long>(text.size()),
                                  passwordform::kOpsLimit, passwordform::kMemLimit) != 0)
                slot[0] = '\0';
            ++work->done;
        }
    }
};

[[noreturn]] void runWorker(const Batch &batch, pid_t parent)
{
    // A worker must not outlive the program that started it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent)
        ::_exit(1);
    batch.hashUntilDone();
    ::_exit(0);
}

std::vector<pid_t> startWorkers(const Batch &batch, int count)
{
    std::vector<pid_t> workers;
    const pid_t parent = ::getpid();
    for (int w = 0; w < count; ++w) {
        const pid_t pid = ::fork();
        if (pid == 0)
            runWorker(batch, parent);
        if (pid < 0)
            break; // the ones started do the work
        workers.push_back(pid);
    }
    return workers;
}

bool hasEnded(pid_t pid)
{
    int status = 0;
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno != EINTR);
}

} // namespace

int hashingWorkers(int count)
{
    constexpr long long budget = 256ll * 1024 * 1024;
    constexpr long long perHash = static_cast<long long>(passwordform::kMemLimit);
    long long byMemory = budget / perHash;
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        byMemory = std::min(byMemory, (static_cast<long long>(pages) * pageSize / 2) / perHash);
    const int cores = std::max(1, int(std::thread::hardware_concurrency()));
    return int(std::max(1ll, std::min({static_cast<long long>(cores), byMemory, static_cast<long long>(std::max(count, 1))})));
}

QStringList hashPasswords(const QStringList &passwords, const std::function<void(int)> &progress)
{
    passwordform::ensureSodium();
    std::vector<int> places; // where each password to hash stands in `passwords`
    std::vector<QByteArray> texts;
    for (int i = 0; i < passwords.size(); ++i) {
        if (!passwords.at(i).isEmpty()) {
            places.push_back(i);
            texts.push_back(passwords.at(i).toUtf8());
        }
    }
    const int total = int(texts.size());
    QStringList hashes(passwords.size());
    if (total == 0) {
        if (progress)
            progress(0);
        return hashes;
    }

    SharedPages pages(sizeof(SharedWork) + std::size_t(total) * kSlot);
    Batch batch;
    batch.work = new (pages.base()) SharedWork;
    batch.made = static_cast<char *>(pages.base()) + sizeof(SharedWork);
    batch.texts = &texts;

    std::vector<pid_t> workers = startWorkers(batch, hashingWorkers(total));
    if (workers.empty()) {
        // No process could be started: hash here, one after another.
        batch.hashUntilDone();
    }
    while (!workers.empty()) {
        if (progress)
            progress(batch.work->done.load());
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        workers.erase(std::remove_if(workers.begin(), workers.end(), hasEnded), workers.end());
    }
    if (progress)
        progress(batch.work->done.load());

    for (int n = 0; n < total; ++n) {
        const char *slot = batch.made + std::size_t(n) * kSlot;
        const std::size_t length = ::strnlen(slot, kSlot);
        if (length == 0 || length == kSlot)
            throw std::runtime_error(passwordform::kHashFailed);
        hashes[places.at(std::size_t(n))] = passwordform::storedForm(slot);
    }
    return hashes;
}

} // namespace kivo
