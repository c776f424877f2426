#pragma once

#include "blocking/WebContentSettings.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <exception>
#include <optional>

// The rules that site-access requests and their panel share: which host a request names, which blocks may
// be asked for at all, the block reason a request carries, how the user's reason is cleaned and clipped
// before it is shown and sent, and the failures sending can end in with their user texts. Pure; any thread
// (userText reads the interface language).
namespace SiteRequestRules {

// Why sending a request failed.
enum class Failure {
    disabled,     // the organisation turned requests off ("REQUESTS_DISABLED")
    dailyLimit,   // "DAILY_LIMIT_REACHED"
    pendingLimit, // "PENDING_LIMIT_REACHED"
    notBlocked,   // the site no longer qualifies when the request is sent
    offline,      // no connection
    generic,      // everything else
};

// The English text of a failure, which is also its localisation key.
QString userTextKey(Failure failure);
// The failure's text in the interface language.
QString userText(Failure failure);

// Reasons are clipped to this many UTF-16 code units.
inline constexpr int maxReasonUnits = 200;
// Request hosts are at most this many bytes.
inline constexpr int maxHostBytes = 253;

// The request host of a host as the watcher knows it: normalised (lower case, no "www.", no trailing dot),
// at most 253 bytes, two labels or more of a-z, 0-9 and "-" (1 to 63 bytes each, no "-" at either end),
// the last label not all digits, and not a reserved local name nor under one. Nothing when rejected.
std::optional<QString> requestHost(const QString& host);

// Whether a block of `url` may be asked for: `full` is the web filter's policy with the organisation's
// sites, `bare` the same without them, both taken at the moment of the call. Only a block that exists
// because of the organisation's site list or allow-only list qualifies; a path rule never does.
bool isRequestable(const QUrl& url, const std::optional<WebContentSettings::FilterPolicy>& full,
                   const std::optional<WebContentSettings::FilterPolicy>& bare);

inline constexpr const char* blockedSiteReason = "BLOCKED_SITE";
inline constexpr const char* notOnAllowListReason = "NOT_ON_ALLOW_LIST";
// "BLOCKED_SITE" when the request host is one of the organisation's blocked sites (normalised) or lies
// under one, else "NOT_ON_ALLOW_LIST".
QString blockReason(const QString& requestHost, const QStringList& orgBlockedSites);

// Removes every control character (line ends and tabs included) and the zero-width space, non-joiner and
// joiner.
QString cleanReason(const QString& text);
// Whole characters from the start while the running length stays within 200 UTF-16 code units.
QString clipRequestReason(const QString& text);
// The reason as it is shown and sent: cleaned, trimmed at both ends, clipped.
QString preparedReason(const QString& text);

// The failure a thrown error of the request road means.
Failure mapRequestError(const std::exception_ptr& error);

} // namespace SiteRequestRules
