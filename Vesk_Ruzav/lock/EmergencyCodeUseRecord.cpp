/*
 * Remembers used codes as hashed tokens with an end time, in memory and in one Keychain item.
 * Asking whether a code was used and marking one both start by merging the stored item into
 * memory, so marks written earlier count and survive the next write, which replaces the whole
 * item. The support-code methods only build a date's token and end time and pass them on.
 */
#include "lock/EmergencyCodeUseRecord.h"

#include <QDate>
#include <QTimeZone>

#include "account/KeychainAccess.h"
#include "lock/KeychainSetAside.h"
#include "platform/Clock.h"
#include "platform/JsonCoding.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

EmergencyCodeUseRecord::EmergencyCodeUseRecord(platform::Keychain& keychain, const platform::Clock& clock)
    : m_keychain(keychain)
    , m_clock(clock)
{
}

QString EmergencyCodeUseRecord::parentCodeToken(qint64 generationMs, int durationMinutes)
{
    // The generation time and the duration identify the code, for example
    // "parent|1700000040000|30". Stored hashes are made from this exact text, so a changed format
    // would no longer match them.
    return QStringLiteral("parent|%1|%2").arg(generationMs).arg(durationMinutes);
}

QString EmergencyCodeUseRecord::supportCodeToken(int year, int month, int day)
{
    // Zero padding gives a date one spelling: 2025, 3, 7 becomes "support|2025-03-07".
    return QStringLiteral("support|%1-%2-%3").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
}

QByteArray EmergencyCodeUseRecord::hashOf(const QString& token)
{
    return QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex();
}

void EmergencyCodeUseRecord::load()
{
    const QString service = QLatin1String(keychainService);
    const QString account = QLatin1String(keychainAccount);
    const KeychainReadResult read = keychainReadData(m_keychain, service, account);
    if (read.data) {
        const QJsonDocument document = QJsonDocument::fromJson(*read.data);
        // Bytes that are not JSON give a null document, which is no array, so they count as
        // undecodable, while an empty array is a valid record without marks.
        bool decoded = document.isArray();
        QHash<QByteArray, QDateTime> stored;
        for (const QJsonValue& value : document.array()) {
            const QJsonObject entry = value.toObject();
            const QJsonValue hash = entry.value(QStringLiteral("hash"));
            const std::optional<QDateTime> until = platform::json::toDate(entry.value(QStringLiteral("until")));
            // One bad entry rejects the whole record; nothing has reached m_marks yet, because the
            // entries gather in `stored` first.
            if (!value.isObject() || !hash.isString() || !until) {
                decoded = false;
                break;
            }
            stored.insert(hash.toString().toLatin1(), *until);
        }
        m_undecodable = !decoded;
        if (decoded) {
            for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
                // For a hash known on both sides the later end wins, so a merge does not shorten a
                // mark.
                if (!m_marks.contains(it.key()) || m_marks.value(it.key()) < it.value())
                    m_marks.insert(it.key(), it.value());
            }
        } else {
            // Never written over: the bytes are kept aside, stay the record, and no code counts as unused.
            setAsideUndecodableItem(m_keychain, service, account, *read.data, m_clock.now(),
                                    QStringLiteral("The record of used emergency codes"));
        }
    } else if (read.status == platform::keychain::itemNotFound) {
        // A missing item clears the flag; another read failure leaves it and the marks in memory
        // as they were.
        m_undecodable = false;
    }
    const QDateTime now = m_clock.now();
    m_marks.removeIf([&](const auto& mark) { return mark.value() < now; });
}

bool EmergencyCodeUseRecord::wasUsed(const QString& token)
{
    load();
    return m_undecodable || m_marks.contains(hashOf(token));
}

bool EmergencyCodeUseRecord::markUsed(const QString& token, const QDateTime& forgetAfter)
{
    load();
    // Inserted before the test below, so the mark holds in memory even when nothing is written.
    m_marks.insert(hashOf(token), forgetAfter);
    if (m_undecodable)
        return false;
    QJsonArray array;
    for (auto it = m_marks.cbegin(); it != m_marks.cend(); ++it)
        array.append(QJsonObject{{QStringLiteral("hash"), QString::fromLatin1(it.key())},
                                 {QStringLiteral("until"), platform::json::fromDate(it.value())}});
    const platform::OSStatus status = keychainWriteData(
        m_keychain, QJsonDocument(array).toJson(QJsonDocument::Compact), QLatin1String(keychainService),
        QLatin1String(keychainAccount), QLatin1String(platform::keychain::accessibleAfterFirstUnlockThisDeviceOnly));
    return status == platform::keychain::success;
}

bool EmergencyCodeUseRecord::wasSupportCodeUsed(int year, int month, int day)
{
    return wasUsed(supportCodeToken(year, month, day));
}

bool EmergencyCodeUseRecord::markSupportCodeUsed(int year, int month, int day)
{
    // A support code may be typed while either of its dates is still today somewhere between the Mac's
    // zone and UTC: kept for two days after its date ends.
    constexpr qint64 markDays = 2;
    // For 10 March this is 13 March 00:00 UTC: the day itself plus the two days after it.
    const QDateTime until(QDate(year, month, day).addDays(1 + markDays), QTime(0, 0), QTimeZone::utc());
    return markUsed(supportCodeToken(year, month, day), until);
}
