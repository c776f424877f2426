#pragma once

#include <QByteArray>
#include <QString>

// Passwords and lock PINs as the local account service keeps them: PBKDF2-HMAC-SHA256 with a random salt
// of their own, never the text itself. Bearer secrets (access and refresh tokens, mint secrets, pairing
// credentials) are long random values: they are kept as their SHA-256 digest.
namespace account_secrets {

struct PasswordRecord {
    QByteArray salt;    // 16 random bytes
    QByteArray digest;  // 32 bytes
    int iterations = 0;
};

// Iterations of the hash for a new password (a PIN gets the same: it is short, so it needs them most).
inline constexpr int passwordIterations = 120000;

PasswordRecord hashPassword(const QString& password, int iterations = passwordIterations);
// Whether `password` is the one `record` was made from (compared in constant time).
bool verifyPassword(const QString& password, const PasswordRecord& record);

// A new bearer secret: 32 random bytes, base64url without padding.
QString newSecret();
// The digest a bearer secret is kept and looked up by (hex).
QString secretDigest(const QString& secret);
// Constant-time comparison of two byte strings.
bool sameBytes(const QByteArray& a, const QByteArray& b);

} // namespace account_secrets
