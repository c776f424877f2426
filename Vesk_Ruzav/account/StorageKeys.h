#pragma once

#include <QLatin1String>

#include <array>

// The key texts of the account side, and where each is kept.
namespace StorageKeys {

// Keychain, service sessionService: the session. Values are UTF-8 text; the two expirations are seconds
// since 1970 (UTC) as decimal text.
inline constexpr QLatin1String sessionService{"com.vesk.id.keychain"};
inline constexpr QLatin1String accessToken{"vesk_id_access_token"};
inline constexpr QLatin1String refreshToken{"vesk_id_refresh_token"};
inline constexpr QLatin1String tokenExpiration{"vesk_id_token_expiration"};
inline constexpr QLatin1String refreshExpiration{"vesk_id_refresh_expiration"};
inline constexpr QLatin1String pairingCredential{"vesk_id_pairing_credential"};
// The session accounts, in the order every purge of the session deletes them.
inline constexpr std::array<QLatin1String, 5> sessionAccounts{accessToken, refreshToken, tokenExpiration,
                                                              refreshExpiration, pairingCredential};

// Keychain, service deviceService.
inline constexpr QLatin1String deviceService{"com.vesk.id.device"};
inline constexpr QLatin1String deviceIdAccount{"device_id"};
inline constexpr QLatin1String deviceRole{"vesk_id_device_role"};

// Standard user defaults.
inline constexpr QLatin1String legacyDeviceId{"vesk_id_device_id"};             // text, read only
inline constexpr QLatin1String deviceRecordId{"vesk_id_device_record_id"};       // text
inline constexpr QLatin1String managedOrgName{"vesk_id_managed_org_name"};       // text
inline constexpr QLatin1String cachePrefix{"vesk_id_cache_"};
inline constexpr QLatin1String cachedUserProfile{"vesk_id_cache_user_profile"};  // data
inline constexpr QLatin1String hasCachedProfile{"vesk_id_has_cached_profile"};   // Boolean
inline constexpr QLatin1String lastApiCall{"vesk_id_last_api_call"};
inline constexpr QLatin1String hasLaunchedBefore{"vesk_id_has_launched_before"}; // Boolean
inline constexpr QLatin1String habitEmptyCardDismissed{"vesk_ruzav_habit_empty_card_dismissed"};   // Boolean
inline constexpr QLatin1String activeSessionsCollapsed{"vesk_ruzav_active_sessions_collapsed"};    // Boolean

} // namespace StorageKeys
