#include "platform/DnsConfigurationControl.h"

#include "platform/Clock.h"
#include "platform/DaemonDnsSettings.h"

#include <QMetaObject>

namespace platform {

void DaemonDnsConfigurationControl::setEnabledByUser(bool enabled, Completion completion)
{
    m_manager.setEnabledByUser(enabled, std::move(completion));
}

void DaemonDnsConfigurationControl::holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level,
                                             Completion completion)
{
    m_manager.holdLock(reason, until, level, std::move(completion));
}

SimulatedDnsConfigurationControl::SimulatedDnsConfigurationControl(SimulatedDnsSettingsManager& manager,
                                                                   const Clock& clock)
    : m_manager(manager)
    , m_clock(clock)
{
}

SimulatedDnsConfigurationControl::~SimulatedDnsConfigurationControl() = default;

// Locks past their end stay stored but are ignored: one until 10:00 no longer counts when the
// clock reads exactly 10:00.
std::optional<QDateTime> SimulatedDnsConfigurationControl::lockedUntil() const
{
    std::optional<QDateTime> latest;
    const QDateTime now = m_clock.now();
    for (const QDateTime& until : m_locks)
        if (until > now && (!latest || until > *latest))
            latest = until;
    return latest;
}

void SimulatedDnsConfigurationControl::setEnabledByUser(bool enabled, Completion completion)
{
    m_requests.append({enabled ? Request::Kind::enable : Request::Kind::disable, {}, {}});
    std::optional<DnsSettingsError> error;
    // When not following, the manager is left untouched and success is reported.
    if (m_follows) {
        // Checked before the manager is called, so a refused switch-off changes nothing.
        if (!enabled && lockedUntil())
            error = DnsSettingsError{QString::fromLatin1(dnsSettingsErrors::managerDomain),
                                     dnsSettingsErrors::configurationCannotBeRemoved,
                                     QStringLiteral("Safe Internet is locked on")};
        else if (!m_manager.setEnabledByUser(enabled))
            error = DnsSettingsError{QString::fromLatin1(dnsSettingsErrors::managerDomain),
                                     dnsSettingsErrors::configurationInvalid,
                                     QStringLiteral("No DNS configuration is installed")};
    }
    deliver(std::move(completion), std::move(error));
}

void SimulatedDnsConfigurationControl::holdLock(const QString& reason, const QDateTime& until,
                                                DnsFilterStrength level, Completion completion)
{
    m_requests.append({Request::Kind::lock, reason, until, level});
    // A new reason starts as an invalid date and takes any end. After 10:00, a request for 09:00
    // leaves 10:00 in place.
    QDateTime& held = m_locks[reason];
    if (!held.isValid() || until > held)
        held = until;
    deliver(std::move(completion), std::nullopt);
}

void SimulatedDnsConfigurationControl::deliver(Completion completion, std::optional<DnsSettingsError> error)
{
    if (!completion)
        return;
    // With m_context as receiver, answers still queued when this object is destroyed are dropped.
    QMetaObject::invokeMethod(
        &m_context, [completion = std::move(completion), error = std::move(error)] { completion(error); },
        Qt::QueuedConnection);
}

} // namespace platform
