/*
 * Derives password records with PBKDF2 and checks a password by repeating the derivation with the
 * record's own salt and iteration count, so records made with another count still verify. Salts
 * and new secrets draw on the same system random source. Secret digests are unsalted, so equal
 * secrets give equal digests.
 */
#include "AccountService/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace account_secrets {

namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

PasswordRecord hashPassword(const QString& password, int iterations)
{
    PasswordRecord record;
    record.salt = randomBytes(16);
    record.iterations = iterations;
    record.digest = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), record.salt,
                                                      iterations, 32);
    return record;
}

bool verifyPassword(const QString& password, const PasswordRecord& record)
{
    // A default-constructed record ends here, as does a digest whose length could not match the 32
    // bytes derived below.
    if (record.salt.isEmpty() || record.digest.size() != 32 || record.iterations <= 0)
        return false;
    const QByteArray digest = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(),
                                                                 record.salt, record.iterations, 32);
    return sameBytes(digest, record.digest);
}

QString newSecret()
{
    // 32 bytes encode to 43 characters once the single "=" is dropped.
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString secretDigest(const QString& secret)
{
    return QString::fromLatin1(QCryptographicHash::hash(secret.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Gathers differing bits without leaving early: 0x41 against 0x43 leaves 0x02 set, whatever
    // follows.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace account_secrets
