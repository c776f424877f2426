#pragma once

#include "platform/ServicesConfiguration.h"

#include <QMutex>
#include <QString>
#include <QUrl>

#include <mutex>
#include <optional>

// A service's root address in effect: the override that a test or a trial run installs (a trial run may
// take it from an environment variable, which the application itself never reads), else the machine's
// configuration (platform::ServicesConfiguration::installed()), else the build's address. The override is
// judged as the machine's configuration is (https with a host, or http to this machine's loopback only); a
// refused override leaves the machine's or the build's address in effect, and the first refusal says so
// once on the console.
class ServiceAddressOverride {
public:
    // `environmentVariable` names the trial's variable; `builtInName` ends the console line ("the lookup's
    // own address").
    ServiceAddressOverride(platform::OutsideService service, const char* environmentVariable, QString builtInName);

    void set(std::optional<QString> configured);
    std::optional<QString> current() const;
    // Trial runs only: the override is the environment variable when it is set.
    void takeFromEnvironment();
    // The override's root when there is an acceptable one, else the machine's or the build's; ends in "/".
    QUrl root() const;

private:
    platform::OutsideService m_service;
    const char* m_environmentVariable;
    QString m_builtInName;
    mutable QMutex m_mutex;
    std::optional<QString> m_text;
    mutable std::once_flag m_saidRefused;
};
