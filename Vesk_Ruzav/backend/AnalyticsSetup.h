#pragma once

#include <QString>
#include <QUrl>

namespace platform {
class Defaults;
class ProductAnalyticsClient;
} // namespace platform

// How the launch sets up the product-analytics client: its project key and host are settings in the
// standard defaults (the built-in values below when a key holds nothing usable), and every event goes
// with the build channel.
namespace AnalyticsSetup {

inline constexpr const char* projectKeyKey = "analytics_project_key";
inline constexpr const char* hostKey = "analytics_host";
inline constexpr const char* defaultProjectKey = "vr_mac_7f3c91d2a4e84b6f";
inline constexpr const char* defaultHost = "https://analytics.quorle.com/";
inline constexpr const char* buildChannelProperty = "build_channel";
inline constexpr const char* buildChannel = "directdownload";

// The stored project key (trimmed, when not empty), else the built-in one.
QString projectKey(const platform::Defaults& standardDefaults);
// The stored host when it is an https address (plain http only for this machine's loopback addresses),
// else the built-in one.
QUrl host(const platform::Defaults& standardDefaults);

// Configures `client` with the project key and host and registers "build_channel" = "directdownload".
void configure(platform::ProductAnalyticsClient& client, const platform::Defaults& standardDefaults);

} // namespace AnalyticsSetup
