#pragma once

#include "platform/ServicesConfiguration.h"

#include <QByteArray>

// Installs a machine configuration of services' addresses (the text of a services.conf) for as long as it
// lives, and the empty one (the build's addresses) again after.
class InstalledServicesConfiguration {
public:
    explicit InstalledServicesConfiguration(const QByteArray& text)
    {
        platform::ServicesConfiguration::install(platform::ServicesConfiguration::fromText(text));
    }
    ~InstalledServicesConfiguration() { platform::ServicesConfiguration::install({}); }
    InstalledServicesConfiguration(const InstalledServicesConfiguration&) = delete;
    InstalledServicesConfiguration& operator=(const InstalledServicesConfiguration&) = delete;
};
