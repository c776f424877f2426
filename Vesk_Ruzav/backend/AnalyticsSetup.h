#pragma once

#include "platform/ServiceDefaults.h"

#include <QString>
#include <QUrl>

namespace platform {
class Defaults;
class ProductAnalyticsClient;
} // namespace platform

// How the launch sets up the product-analytics client: its project key is a setting in the standard
// defaults (the built-in value below when the key holds nothing usable), its host the machine's
// configured one ("analytics" in /etc/vesk-redav/services.conf, else the build's), and every event goes
// with the build channel.
namespace AnalyticsSetup {

inline constexpr const char* projectKeyKey = "analytics_project_key";
inline constexpr const char* defaultProjectKey = "vr_mac_7f3c91d2a4e84b6f";
// The build's host (the machine's configuration moves it).
inline constexpr const char* defaultHost = platform::serviceDefaults::analytics;
inline constexpr const char* buildChannelProperty = "build_channel";
inline constexpr const char* buildChannel = "directdownload";

// The stored project key (trimmed, when not empty), else the built-in one.
QString projectKey(const platform::Defaults& standardDefaults);
// The machine's configured host (https, plain http only for this machine's loopback addresses), else the
// build's; its path ends in "/".
QUrl host();

// Configures `client` with the project key and host and registers "build_channel" = "directdownload".
void configure(platform::ProductAnalyticsClient& client, const platform::Defaults& standardDefaults);

} // namespace AnalyticsSetup
