/*
 * Works out a service's root address afresh on each call, from an optional text guarded by a mutex
 * and the installed configuration. Storing a text does not judge it: root() does, so an
 * unacceptable one is kept and refused only when the address is asked for.
 */
#include "backend/ServiceAddressOverride.h"

#include "backend/AccountServiceAddress.h"
#include "platform/Console.h"

ServiceAddressOverride::ServiceAddressOverride(platform::OutsideService service, const char* environmentVariable,
                                               QString builtInName)
    : m_service(service)
    , m_environmentVariable(environmentVariable)
    , m_builtInName(std::move(builtInName))
{
}

void ServiceAddressOverride::set(std::optional<QString> configured)
{
    const QMutexLocker lock(&m_mutex);
    m_text = std::move(configured);
}

std::optional<QString> ServiceAddressOverride::current() const
{
    const QMutexLocker lock(&m_mutex);
    return m_text;
}

void ServiceAddressOverride::takeFromEnvironment()
{
    const QString configured = qEnvironmentVariable(m_environmentVariable);
    // An unset variable and an empty one look alike here, and neither clears an override set
    // earlier.
    if (!configured.isEmpty())
        set(configured);
}

QUrl ServiceAddressOverride::root() const
{
    const QUrl fallback
        = AccountServiceAddress::normalisedRoot(platform::ServicesConfiguration::installed().address(m_service));
    // current() hands back a copy and releases the lock, so the parsing and console output below
    // run without it.
    const QString configured = current().value_or(QString());
    if (configured.isEmpty())
        return fallback;
    QString refusal;
    if (const std::optional<QUrl> address = AccountServiceAddress::configuredRoot(configured, &refusal))
        return *address;
    // The flag belongs to the object and set() does not reset it, so a different text refused
    // later falls back silently.
    std::call_once(m_saidRefused, [&] {
        platform::consoleLine(QStringLiteral("%1 is not used (%2); %3 is.")
                                  .arg(QString::fromLatin1(m_environmentVariable), refusal, m_builtInName));
    });
    return fallback;
}
