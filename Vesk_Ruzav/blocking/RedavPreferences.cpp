#include "blocking/RedavPreferences.h"

#include "blocking/BlockingPolicyChanged.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <algorithm>

namespace {

QSet<QString> storedSet(const platform::Defaults& defaults, const char* key)
{
    const std::optional<QStringList> stored = defaults.stringArray(QLatin1String(key));
    return stored ? QSet<QString>(stored->begin(), stored->end()) : QSet<QString>();
}

} // namespace

const QStringList& RedavPreferences::userRuzavCatalog()
{
    static const QStringList catalog{
        QStringLiteral("youtube_shorts"),  QStringLiteral("instagram_reels"),  QStringLiteral("facebook_reels"),
        QStringLiteral("telegram_search"), QStringLiteral("whatsapp_status"), QStringLiteral("risky_word_block"),
        QLatin1String(vpnTorGuard),
    };
    return catalog;
}

RedavPreferences::RedavPreferences(platform::Defaults& standardDefaults, DeviceRoleStore roleStore,
                                   platform::NotificationCenter& defaultCenter, std::function<bool()> isBlockingActive)
    : m_defaults(standardDefaults)
    , m_roleStore(roleStore)
    , m_defaultCenter(defaultCenter)
    , m_isBlockingActive(std::move(isBlockingActive))
{
}

QSet<QString> RedavPreferences::userEnabledGuards() const
{
    QSet<QString> guards = storedSet(m_defaults, enabledGuardsKey);
    const QStringList& catalog = userRuzavCatalog();
    guards.removeIf([&catalog](const QString& guard) { return !catalog.contains(guard); });
    return guards;
}

QSet<QString> RedavPreferences::enabledGuards() const
{
    return m_isBlockingActive() ? userEnabledGuards() : QSet<QString>();
}

bool RedavPreferences::ruzavStaysOnWithoutEnforcement(const QString& guard) const
{
    return guard == QLatin1String(vpnTorGuard) && m_isBlockingActive();
}

void RedavPreferences::setRuzavEnabled(const QString& guard, bool on)
{
    if (!userRuzavCatalog().contains(guard) || m_roleStore.current() == DeviceRole::familyChild)
        return;
    const QSet<QString> before = userEnabledGuards();
    QSet<QString> after = before;
    if (on)
        after.insert(guard);
    else
        after.remove(guard);
    if (after == before)
        return;
    QStringList ordered;
    for (const QString& entry : userRuzavCatalog()) {
        if (after.contains(entry))
            ordered << entry;
    }
    m_defaults.set(QLatin1String(enabledGuardsKey), ordered);
    postPolicyChanged();
}

QSet<QString> RedavPreferences::userVpnAllowedApps() const
{
    if (m_roleStore.current() == DeviceRole::fleet)
        return {};
    return storedSet(m_defaults, vpnAllowedAppsKey);
}

void RedavPreferences::setUserVpnAllowedApps(const QSet<QString>& bundleIDs)
{
    if (m_roleStore.current() == DeviceRole::fleet || bundleIDs == userVpnAllowedApps())
        return;
    QStringList sorted(bundleIDs.begin(), bundleIDs.end());
    std::sort(sorted.begin(), sorted.end());
    m_defaults.set(QLatin1String(vpnAllowedAppsKey), sorted);
    postPolicyChanged();
}

bool RedavPreferences::canOpenURL(const QUrl& url) const
{
    return m_canOpenURL && m_canOpenURL(url);
}

void RedavPreferences::setURLOpenerLookup(std::function<bool(const QUrl&)> lookup)
{
    m_canOpenURL = std::move(lookup);
}

void RedavPreferences::postPolicyChanged()
{
    m_defaultCenter.post(blockingPolicyChanged);
}
