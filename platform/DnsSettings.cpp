#include "platform/DnsSettings.h"

#include <QMetaObject>

namespace platform {

namespace dnsSettingsErrors {

DnsSettingsError invalid(const QString& text)
{
    return {QString::fromLatin1(managerDomain), configurationInvalid, text};
}

DnsSettingsError unchanged()
{
    return {QString::fromLatin1(configurationDomain), configurationUnchanged,
            QStringLiteral("The configuration is unchanged.")};
}

bool isUnchanged(const DnsSettingsError& error)
{
    return error.domain == QLatin1String(configurationDomain) && error.code == configurationUnchanged;
}

} // namespace dnsSettingsErrors

SimulatedDnsSettingsManager::SimulatedDnsSettingsManager(NotificationCenter& defaultCenter)
    : m_defaultCenter(defaultCenter)
{
}

SimulatedDnsSettingsManager::~SimulatedDnsSettingsManager() = default;

void SimulatedDnsSettingsManager::loadFromPreferences(Completion completion)
{
    ++m_calls[int(Operation::load)];
    std::optional<DnsSettingsError> failure = takeFailure(Operation::load);
    // The system answers later; what it answers is what it stores by then.
    QMetaObject::invokeMethod(
        &m_context,
        [this, failure, completion = std::move(completion)] {
            if (!failure) {
                m_settings = m_stored ? std::optional(m_stored->settings) : std::nullopt;
                m_rules = m_stored ? m_stored->onDemandRules : QList<DnsOnDemandRule>();
                m_enabled = m_stored && m_stored->enabled;
            }
            if (completion)
                completion(failure);
        },
        Qt::QueuedConnection);
}

void SimulatedDnsSettingsManager::saveToPreferences(Completion completion)
{
    ++m_calls[int(Operation::save)];
    std::optional<DnsSettingsError> failure = takeFailure(Operation::save);
    if (!failure && !m_settings)
        failure = dnsSettingsErrors::invalid(QStringLiteral("The configuration has no DNS settings."));
    // What is saved is the working copy at the time of the call.
    const std::optional<DnsSettings> settings = m_settings;
    const QList<DnsOnDemandRule> rules = m_rules;
    QMetaObject::invokeMethod(
        &m_context,
        [this, failure, settings, rules, completion = std::move(completion)]() mutable {
            std::optional<DnsSettingsError> error = failure;
            if (!error) {
                Stored next{*settings, rules, m_stored && m_stored->enabled};
                if (m_stored && *m_stored == next) {
                    error = dnsSettingsErrors::unchanged();
                } else {
                    m_stored = std::move(next);
                    m_enabled = m_stored->enabled;
                    storedChanged();
                }
            }
            if (completion)
                completion(error);
        },
        Qt::QueuedConnection);
}

void SimulatedDnsSettingsManager::removeFromPreferences(Completion completion)
{
    ++m_calls[int(Operation::remove)];
    std::optional<DnsSettingsError> failure = takeFailure(Operation::remove);
    QMetaObject::invokeMethod(
        &m_context,
        [this, failure, completion = std::move(completion)] {
            if (!failure) {
                m_settings.reset();
                m_rules.clear();
                m_enabled = false;
                if (m_stored) {
                    m_stored.reset();
                    storedChanged();
                }
            }
            if (completion)
                completion(failure);
        },
        Qt::QueuedConnection);
}

void SimulatedDnsSettingsManager::setStored(std::optional<Stored> stored)
{
    if (m_stored == stored)
        return;
    m_stored = std::move(stored);
    storedChanged();
}

bool SimulatedDnsSettingsManager::setEnabledByUser(bool enabled)
{
    if (!m_stored)
        return false;
    if (m_stored->enabled != enabled) {
        m_stored->enabled = enabled;
        storedChanged();
    }
    return true;
}

void SimulatedDnsSettingsManager::failNext(Operation operation, DnsSettingsError error)
{
    m_failures.append({operation, std::move(error)});
}

int SimulatedDnsSettingsManager::callCount(Operation operation) const
{
    return m_calls[int(operation)];
}

std::optional<DnsSettingsError> SimulatedDnsSettingsManager::takeFailure(Operation operation)
{
    for (qsizetype i = 0; i < m_failures.size(); ++i) {
        if (m_failures.at(i).first == operation)
            return m_failures.takeAt(i).second;
    }
    return std::nullopt;
}

void SimulatedDnsSettingsManager::storedChanged()
{
    m_defaultCenter.post(QString::fromLatin1(configurationDidChangeNotification));
}

} // namespace platform
