#pragma once

#include <QString>

namespace kivo {

// A salted Argon2id hash (libsodium's crypto_pwhash_str, 19 MiB, two passes) with the commas of
// its parameter part written as ";", so that a comma-separated list of hashes stays a list.
QString hashPassword(const QString &password);

// True when `stored` has the form hashPassword makes.
bool isPasswordHash(const QString &stored);

// A hash is checked as a hash; any other stored value (hand-made or older databases) is
// compared with the typed text exactly, letter case counting.
bool verifyPassword(const QString &typed, const QString &stored);

// True when any entry of a comma-separated list of stored passwords accepts the typed text.
// An empty list accepts nothing.
bool verifyPasswordInList(const QString &typed, const QString &storedList);

} // namespace kivo
