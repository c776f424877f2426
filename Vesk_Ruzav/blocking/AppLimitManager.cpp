#include "blocking/AppLimitManager.h"

#include "blocking/BlockingPolicyChanged.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"

namespace {

AppLimitManager*& sharedAppLimitManager()
{
    static AppLimitManager* instance = nullptr;
    return instance;
}

} // namespace

AppLimitManager::AppLimitManager(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter,
                                 const platform::Clock& clock, ChildBlockerLink& childBlocker)
    : m_defaultCenter(defaultCenter)
    , m_clock(clock)
    , m_store(defaults, clock, childBlocker)
{
}

AppLimitManager* AppLimitManager::shared()
{
    return sharedAppLimitManager();
}

void AppLimitManager::setShared(AppLimitManager* instance)
{
    sharedAppLimitManager() = instance;
}

QList<AppLimit> AppLimitManager::limits()
{
    m_store.load();
    return m_store.limits();
}

QList<AppLimit> AppLimitManager::blockingNow()
{
    const QDateTime now = m_clock.now();
    QList<AppLimit> blocking;
    for (const AppLimit& limit : limits()) {
        if (limit.isEnabled && limit.blockedUntilDate && *limit.blockedUntilDate > now
            && limit.appliesOn(now, m_clock.timeZone()))
            blocking << limit;
    }
    return blocking;
}

QSet<QString> AppLimitManager::blockedBundleIDs()
{
    QSet<QString> ids;
    for (const AppLimit& limit : blockingNow())
        ids.unite(limit.apps);
    return ids;
}

QSet<QString> AppLimitManager::blockedSiteHosts()
{
    QSet<QString> hosts;
    for (const AppLimit& limit : blockingNow()) {
        for (const QString& site : limit.sites.value_or(QStringList()))
            hosts.insert(site);
    }
    return hosts;
}

bool AppLimitManager::hasStrictLimitToday()
{
    const QDateTime now = m_clock.now();
    for (const AppLimit& limit : limits()) {
        if (limit.isEnabled && limit.isStrict.value_or(false) && limit.appliesOn(now, m_clock.timeZone()))
            return true;
    }
    return false;
}

bool AppLimitManager::hasSiteLimitToday()
{
    const QDateTime now = m_clock.now();
    for (const AppLimit& limit : limits()) {
        if (limit.isEnabled && limit.sites && !limit.sites->isEmpty() && limit.appliesOn(now, m_clock.timeZone()))
            return true;
    }
    return false;
}

bool AppLimitManager::trip(const QString& id)
{
    const std::optional<AppLimit> limit = m_store.limitWithID(id);
    const QDateTime now = m_clock.now();
    if (!limit || !limit->isEnabled || !limit->appliesOn(now, m_clock.timeZone()))
        return false;
    // The next day starts at the calendar's next midnight, also on a day of 23 or 25 hours.
    if (!m_store.setBlockedUntil(limit->blockUntil.blockEnd(now, m_clock.timeZone()), id, now))
        return false;
    postPolicyChanged();
    return true;
}

bool AppLimitManager::clearBlock(const QString& id)
{
    const std::optional<AppLimit> limit = m_store.limitWithID(id);
    if (!limit || !limit->blockedUntilDate || *limit->blockedUntilDate > m_clock.now())
        return false;
    if (!m_store.setBlockedUntil(std::nullopt, id))
        return false;
    postPolicyChanged();
    return true;
}

void AppLimitManager::refreshPolicy()
{
    m_store.load();
    postPolicyChanged();
}

void AppLimitManager::postPolicyChanged()
{
    m_defaultCenter.post(blockingPolicyChanged);
}
