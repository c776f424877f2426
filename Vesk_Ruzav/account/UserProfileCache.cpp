/*
 * Caches the account profile in user defaults and decides when it is old enough to be downloaded
 * again. save and recordAPICall write one shared timestamp, from which shouldFetch and cacheAge
 * work. The profile bytes, the timestamp and the presence flag are separate keys that save writes
 * and clear removes together. Every profile read decodes through one helper, which tells absent,
 * unreadable and readable values apart; getProfile and save set unreadable bytes aside, while the
 * static read leaves them.
 */
#include "account/UserProfileCache.h"

#include "account/StorageKeys.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/StoredJson.h"

#include <cmath>

namespace {

double secondsSince1970(const QDateTime& time)
{
    // Milliseconds become fractional seconds: 1500 ms gives 1.5, so an age keeps its fraction
    // until it is truncated for display.
    return double(time.toMSecsSinceEpoch()) / 1000.0;
}

// The stored profile: nothing when the key is absent; otherwise the decoded profile or the reason it
// does not decode.
struct StoredProfile {
    // Separates a missing key from a value that fails to decode: both leave profile empty, but
    // only the second has something to set aside.
    bool present = false;
    std::optional<UserProfile> profile;
    QString error;
};

StoredProfile readStored(platform::Defaults& defaults)
{
    StoredProfile stored;
    const QVariant value = defaults.value(StorageKeys::cachedUserProfile);
    if (!value.isValid())
        return stored;
    stored.present = true;
    // QVariant would convert a stored text to bytes as well, so the type is checked first and a
    // value of another type counts as unreadable.
    if (value.typeId() != QMetaType::QByteArray) {
        stored.error = QStringLiteral("the stored value is not data");
        return stored;
    }
    stored.profile = UserProfile::fromJsonData(value.toByteArray(), &stored.error);
    return stored;
}

} // namespace

UserProfileCache::UserProfileCache(platform::Defaults& userDefaults, platform::Clock& clock)
    : m_defaults(userDefaults)
    , m_clock(clock)
    , m_logger{QStringLiteral("ProfileCache"), true}
{
}

bool UserProfileCache::setAsideUnreadable()
{
    const StoredProfile stored = readStored(m_defaults);
    if (!stored.present || stored.profile)
        return false;
    platform::quarantineStoredValue(m_defaults, m_clock, StorageKeys::cachedUserProfile, stored.error);
    return true;
}

void UserProfileCache::save(const UserProfile& profile)
{
    // The house rule: bytes that could not be read are kept aside, never saved over.
    setAsideUnreadable();
    m_defaults.set(StorageKeys::cachedUserProfile, profile.toJsonData());
    m_defaults.set(StorageKeys::lastApiCall, secondsSince1970(m_clock.now()));
    m_defaults.set(StorageKeys::hasCachedProfile, true);
    m_defaults.synchronize();
    m_logger.log(LogLevel::info, QStringLiteral("✅ User profile cached: ") + profile.name);
}

std::optional<UserProfile> UserProfileCache::getProfile()
{
    // Goes by the stored value and not by the presence flag, so hasCachedProfile() can be true
    // while this returns nothing.
    const StoredProfile stored = readStored(m_defaults);
    if (!stored.present) {
        m_logger.log(LogLevel::debug, QStringLiteral("No cached profile found"));
        return std::nullopt;
    }
    if (!stored.profile) {
        platform::quarantineStoredValue(m_defaults, m_clock, StorageKeys::cachedUserProfile, stored.error);
        return std::nullopt;
    }
    m_logger.log(LogLevel::debug, QStringLiteral("Retrieved cached profile: ") + stored.profile->name);
    return stored.profile;
}

void UserProfileCache::clear()
{
    m_defaults.remove(StorageKeys::cachedUserProfile);
    // With the time gone, the next shouldFetch answers true whatever its argument.
    m_defaults.remove(StorageKeys::lastApiCall);
    m_defaults.remove(StorageKeys::hasCachedProfile);
    m_defaults.synchronize();
    m_logger.log(LogLevel::info, QStringLiteral("Profile cache cleared"));
}

bool UserProfileCache::hasCachedProfile() const
{
    return m_defaults.boolValue(StorageKeys::hasCachedProfile);
}

std::optional<double> UserProfileCache::lastAPICall() const
{
    return m_defaults.number(StorageKeys::lastApiCall);
}

bool UserProfileCache::shouldFetch(bool forceRefresh)
{
    if (forceRefresh) {
        m_logger.log(LogLevel::debug, QStringLiteral("Force refresh requested, should fetch"));
        return true;
    }
    const std::optional<double> last = lastAPICall();
    if (!last) {
        m_logger.log(LogLevel::debug, QStringLiteral("No last API call timestamp, should fetch"));
        return true;
    }
    const double age = secondsSince1970(m_clock.now()) - *last;
    const double limit = double(cacheValidityDuration.count());
    const QString ageText = QString::number(qint64(std::trunc(age)));
    const QString limitText = QString::number(cacheValidityDuration.count());
    // Strictly greater: an age of 300.0 s is still valid and 300.4 s is expired, though the log
    // shows 300 for both because its text is truncated.
    if (age > limit) {
        m_logger.log(LogLevel::debug, QStringLiteral("Cache expired (age: ") + ageText + QStringLiteral("s / max: ")
                                          + limitText + QStringLiteral("s), should fetch"));
        return true;
    }
    m_logger.log(LogLevel::debug,
                 QStringLiteral("Cache valid (age: ") + ageText + QStringLiteral("s / max: ") + limitText + QStringLiteral("s)"));
    return false;
}

void UserProfileCache::recordAPICall()
{
    // Restarts the validity period without touching the profile or the flag, so an unforced
    // shouldFetch right afterwards answers false.
    m_defaults.set(StorageKeys::lastApiCall, secondsSince1970(m_clock.now()));
    m_defaults.synchronize();
    m_logger.log(LogLevel::debug, QStringLiteral("API call timestamp recorded"));
}

std::optional<qint64> UserProfileCache::cacheAge() const
{
    const std::optional<double> last = lastAPICall();
    if (!last)
        return std::nullopt;
    // The fraction is dropped, not rounded: 12.9 s gives 12.
    return qint64(std::trunc(secondsSince1970(m_clock.now()) - *last));
}

std::optional<UserProfile> UserProfileCache::readCachedProfile(platform::Defaults& standardDefaults)
{
    // The decode error is dropped here, and setting the bytes aside is left to getProfile and
    // save, because this read must not write.
    return readStored(standardDefaults).profile;
}
