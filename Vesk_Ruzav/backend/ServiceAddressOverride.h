#pragma once

#include <QMutex>
#include <QString>
#include <QUrl>

#include <mutex>
#include <optional>

// The override of a service's root address that a test or a trial run installs (a trial run may take it
// from an environment variable, which the application itself never reads). It is judged as the account
// service's address is (https with a host, or http to this machine's loopback only); a refused override
// leaves the built-in address in effect, and the first refusal says so once on the console.
class ServiceAddressOverride {
public:
    // `environmentVariable` names the trial's variable; `builtInName` ends the console line ("the built-in
    // lookup address").
    ServiceAddressOverride(const char* environmentVariable, QString builtInName);

    void set(std::optional<QString> configured);
    std::optional<QString> current() const;
    // Trial runs only: the override is the environment variable when it is set.
    void takeFromEnvironment();
    // The override's root when there is an acceptable one, else `builtIn`.
    QUrl rootOr(const QUrl& builtIn) const;

private:
    const char* m_environmentVariable;
    QString m_builtInName;
    mutable QMutex m_mutex;
    std::optional<QString> m_text;
    mutable std::once_flag m_saidRefused;
};
