#pragma once

#include "platform/DnsSettings.h"

#include <QCoro/QCoroTask>

#include <optional>

// The DNS settings manager's three operations as coroutines: each answers the operation's error, or
// nothing on success, and resumes on the GUI thread. The manager must outlive the call.
QCoro::Task<std::optional<platform::DnsSettingsError>> loadDnsPreferences(platform::DnsSettingsManager& manager);
QCoro::Task<std::optional<platform::DnsSettingsError>> saveDnsPreferences(platform::DnsSettingsManager& manager);
QCoro::Task<std::optional<platform::DnsSettingsError>> removeDnsPreferences(platform::DnsSettingsManager& manager);
