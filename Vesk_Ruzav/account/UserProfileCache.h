#pragma once

#include "backend/Logger.h"
#include "backend/UserProfile.h"

#include <chrono>
#include <optional>

namespace platform {
class Clock;
class Defaults;
}

// The last downloaded account profile, as JSON in the standard user defaults
// ("vesk_id_cache_user_profile"), with the time of the last download ("vesk_id_last_api_call", seconds
// since 1970) and the flag "vesk_id_has_cached_profile". Stored bytes that no longer decode are set aside
// by the house rule and read as no profile (a cache miss), never as a failure. GUI thread; the static read
// may run on any thread.
class UserProfileCache {
public:
    static constexpr std::chrono::seconds cacheValidityDuration{300};

    UserProfileCache(platform::Defaults& userDefaults, platform::Clock& clock);
    UserProfileCache(const UserProfileCache&) = delete;
    UserProfileCache& operator=(const UserProfileCache&) = delete;

    // Replaces the cached profile, stamps the time and sets the flag.
    void save(const UserProfile& profile);
    // The cached profile; nothing when none is cached or when the stored bytes do not decode (they are
    // then set aside).
    std::optional<UserProfile> getProfile();
    // Removes the profile, the time and the flag.
    void clear();
    bool hasCachedProfile() const;
    // Whether a new download is due: forced, no time recorded, or older than cacheValidityDuration.
    bool shouldFetch(bool forceRefresh);
    void recordAPICall();
    // Whole seconds since the last download (truncated towards zero); nothing when no time is recorded.
    std::optional<qint64> cacheAge() const;

    // The cached profile without logging and without changing anything: nothing when none is cached or
    // when it does not decode.
    static std::optional<UserProfile> readCachedProfile(platform::Defaults& standardDefaults);

private:
    std::optional<double> lastAPICall() const;
    // Sets unreadable stored bytes aside; true when it did.
    bool setAsideUnreadable();

    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    const Logger m_logger;
};
