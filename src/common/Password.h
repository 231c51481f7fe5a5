#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {

// What a screen shows for a stored password, whatever it is: the same fixed mask.
inline constexpr char kPasswordMask[] = "********";

// A salted Argon2id hash (libsodium's crypto_pwhash_str, 19 MiB, two passes) with the commas of
// its parameter part written as ";", so that a comma-separated list of hashes stays a list.
QString hashPassword(const QString &password);

// Hashes many passwords at once in worker processes, on every core the memory allows (each hash
// holds 19 MiB while it runs; hashingWorkers says how many run together); an empty password stays
// empty. progress(done) counts the hashes made and is called on the calling thread while it waits.
// Throws std::runtime_error when a hash cannot be made.
QStringList hashPasswords(const QStringList &passwords, const std::function<void(int)> &progress = {});
// The number of workers hashPasswords uses for `count` passwords: the cores, but no more than
// keep the hashes' memory within 256 MiB and within half the free memory.
int hashingWorkers(int count);

// True when `stored` has the form hashPassword makes.
bool isPasswordHash(const QString &stored);

// A hash is checked as a hash; any other stored value (hand-made or older databases) is
// compared with the typed text exactly, letter case counting.
bool verifyPassword(const QString &typed, const QString &stored);

// True when any entry of a comma-separated list of stored passwords accepts the typed text.
// An empty list accepts nothing.
bool verifyPasswordInList(const QString &typed, const QString &storedList);

} // namespace kivo
