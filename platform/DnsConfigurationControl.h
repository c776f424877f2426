#pragma once

#include "platform/Clock.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/DnsSettings.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace platform {

class DaemonDnsSettingsManager;

// What only the user may do to the DNS configuration: switch it on or off, and hold it on for a while so
// that it cannot be switched off or removed behind the application's screens. On this system there is no
// settings window for it: the application asks on the user's behalf once the user has confirmed in its
// own screens, and the root daemon decides. Completions arrive later, never within the call, on the
// caller's thread; an absent error means success. GUI thread only.
class DnsConfigurationControl {
public:
    using Completion = DnsSettingsManager::Completion;

    virtual ~DnsConfigurationControl() = default;

    // Switches the stored configuration on or off. Refused while a lock holds (off) or while none is stored.
    virtual void setEnabledByUser(bool enabled, Completion completion) = 0;
    // Holds the configuration on until `until` at `level`: while any lock holds it is neither switched
    // off nor removed, nor moved to a resolver that filters less than the strongest level locked. A lock
    // of the same reason and level is only ever lengthened, never shortened, lowered or lifted.
    virtual void holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level,
                          Completion completion) = 0;
};

// The daemon's: the requests go over the DNS settings manager's connection.
class DaemonDnsConfigurationControl final : public DnsConfigurationControl {
public:
    explicit DaemonDnsConfigurationControl(DaemonDnsSettingsManager& manager) : m_manager(manager) {}

    void setEnabledByUser(bool enabled, Completion completion) override;
    void holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level,
                  Completion completion) override;

private:
    DaemonDnsSettingsManager& m_manager;
};

// Tests' and trial runs': records what the application asked. The simulated user keeps switching the
// configuration in the simulated system settings, unless the control is told to follow the requests as
// the daemon would (enable and disable act on the simulated manager; a lock is recorded and refuses a
// switch-off until it ends).
class SimulatedDnsConfigurationControl final : public DnsConfigurationControl {
public:
    struct Request {
        enum class Kind { enable, disable, lock };
        Kind kind = Kind::enable;
        QString reason;  // locks only
        QDateTime until; // locks only
        DnsFilterStrength level = DnsFilterStrength::strong; // locks only
        bool operator==(const Request&) const = default;
    };

    SimulatedDnsConfigurationControl(SimulatedDnsSettingsManager& manager, const Clock& clock);
    ~SimulatedDnsConfigurationControl() override;

    void setEnabledByUser(bool enabled, Completion completion) override;
    void holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level,
                  Completion completion) override;

    const QList<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    void setFollowsRequests(bool follows) { m_follows = follows; }
    // The latest end of the locks held, or none.
    std::optional<QDateTime> lockedUntil() const;

private:
    void deliver(Completion completion, std::optional<DnsSettingsError> error);

    SimulatedDnsSettingsManager& m_manager;
    const Clock& m_clock;
    QObject m_context; // completions are queued to its thread
    QList<Request> m_requests;
    QHash<QString, QDateTime> m_locks;
    bool m_follows = false;
};

} // namespace platform
