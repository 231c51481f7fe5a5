#pragma once

// The one form of a stored password hash, shared by the single hash and the hashing workers.

#include <QString>

#include <cstddef>

namespace kivo::passwordform {

inline constexpr unsigned long long kOpsLimit = 2;
inline constexpr std::size_t kMemLimit = 19u * 1024u * 1024u;

// What a hash that cannot be made is reported as.
inline constexpr char kHashFailed[] = "Out of memory while hashing a password";

// Throws std::runtime_error when libsodium cannot start.
void ensureSodium();

// The text stored for a hash made by crypto_pwhash_str: its commas written as ";".
QString storedForm(const char *made);

} // namespace kivo::passwordform
