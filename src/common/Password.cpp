/*
 * Makes and checks the text stored for a password. A new hash goes through storedForm, which
 * removes its commas; verifyPassword puts them back before libsodium reads it. isPasswordHash
 * decides between a hash check and a plain comparison.
 */
#include "common/Password.h"
#include "common/PasswordForm.h"

#include <QByteArray>
#include <QStringList>

#include <sodium.h>

#include <stdexcept>

namespace kivo {

namespace passwordform {

void ensureSodium()
{
    // Runs once per process. sodium_init returns 1 when the library was already initialised, so
    // only a negative result is a failure.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

QString storedForm(const char *made)
{
    QString hash = QString::fromLatin1(made);
    // The parameter part "m=19456,t=2,p=1" becomes "m=19456;t=2;p=1".
    hash.replace(QLatin1Char(','), QLatin1Char(';'));
    return hash;
}

} // namespace passwordform

namespace {

const QString kPrefix = QStringLiteral("$argon2id$");

} // namespace

using passwordform::ensureSodium;

QString hashPassword(const QString &password)
{
    ensureSodium();
    const QByteArray bytes = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          passwordform::kOpsLimit, passwordform::kMemLimit) != 0)
        throw std::runtime_error(passwordform::kHashFailed);
    return passwordform::storedForm(out);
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
    // Salt and cost limits are read from the hash itself, so hashes made with other limits can
    // still be checked after kOpsLimit or kMemLimit changes.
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
