#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

namespace platform {
class Clock;
class Keychain;
} // namespace platform

// The emergency codes accepted on this Mac, so that each works once. A code is kept as the SHA-256 of
// what it stands for (a parent's code: its generation minute and duration; a support code: its date),
// never as its digits, until it could no longer be accepted anyway.
//
// Kept in the Keychain beside the emergency pass's own records (the pass's service), under an account
// of its own: JSON [{"hash": hex text, "until": seconds since 2001-01-01T00:00:00Z}]. Bytes that do not
// decode are kept aside under "<account>.corrupt.<UTC time>" (KeychainSetAside.h) and left in place:
// while they are the record every code counts as used. While the item cannot be read or written, what
// was accepted in this run is still remembered. GUI thread only.
class EmergencyCodeUseRecord {
public:
    static constexpr const char* keychainService = "com.quorle.veskruzav.emergencyPass";
    static constexpr const char* keychainAccount = "emergencyCodes.used.v1";

    EmergencyCodeUseRecord(platform::Keychain& keychain, const platform::Clock& clock);

    // What a code stands for.
    static QString parentCodeToken(qint64 generationMs, int durationMinutes);
    static QString supportCodeToken(int year, int month, int day);

    bool wasUsed(const QString& token);
    // Remembers the token until `forgetAfter`; false when the Keychain refused the write (the token is
    // still remembered for this run).
    bool markUsed(const QString& token, const QDateTime& forgetAfter);
    // The support code of a date: used already; remembered until two days after its day (false when only
    // for this run, as markUsed).
    bool wasSupportCodeUsed(int year, int month, int day);
    bool markSupportCodeUsed(int year, int month, int day);

private:
    static QByteArray hashOf(const QString& token);
    // The stored marks merged into m_marks, the expired ones dropped.
    void load();

    platform::Keychain& m_keychain;
    const platform::Clock& m_clock;
    QHash<QByteArray, QDateTime> m_marks; // hash (hex) -> until
    // The stored record does not decode.
    bool m_undecodable = false;
};
