#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform {
class Defaults;
}

// The distribution environment the profile lets the user choose, stored by its raw text under
// "distributionEnvironment". It changes no address: the account service is the same for both.
enum class DistributionEnvironment { production, dev };

namespace DistributionEnvironments {

inline constexpr const char* storageKey = "distributionEnvironment";

QString rawValue(DistributionEnvironment environment);
std::optional<DistributionEnvironment> fromRawValue(const QString& raw);
// The stored choice; none when nothing, or no known raw text, is stored.
std::optional<DistributionEnvironment> stored(const platform::Defaults& standardDefaults);
void store(platform::Defaults& standardDefaults, DistributionEnvironment environment);

} // namespace DistributionEnvironments

// The account service's root address (ending in "/"), the one every back-end client builds on.
QUrl identityBaseURL();
