// The mindful pause for guarded websites, as the browser watcher offers and settles it.
#include "watchers/WebMindfulPause.h"

#include "blocking/BlockerEngine.h"
#include "blocking/HostNormalization.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Platform.h"
#include "watchers/BrowserWatcher.h"

#include <QMetaType>
#include <QPointer>

// MARK: - Guarded items

namespace {

// The guarded websites of the stored value: nothing unless it is an array of texts.
QStringList guardedSitesOf(const QVariant& stored)
{
    QStringList sites;
    const QString prefix = QString::fromLatin1(GuardedItemsStore::webPrefix);
    for (const QString& key : platform::Defaults::stringArrayOf(stored).value_or(QStringList())) {
        if (!key.startsWith(prefix))
            continue;
        const QString domain = key.mid(prefix.size());
        if (domain.contains(QLatin1Char('.')))
            sites << domain;
    }
    return sites;
}

} // namespace

QStringList GuardedItemsStore::guardedSites(const platform::Defaults& standardDefaults)
{
    return guardedSitesOf(standardDefaults.value(QString::fromLatin1(guardedItemsKey)));
}

const HostIndex& GuardedItemsStore::guardedSiteIndex(const platform::Defaults& standardDefaults)
{
    // Made again only when the stored value is no longer the one it was made from.
    thread_local platform::StoredValueMark madeFrom;
    thread_local HostIndex index;
    const QVariant stored = standardDefaults.value(QString::fromLatin1(guardedItemsKey));
    if (!madeFrom.matches(stored)) {
        index = HostIndex::ofHosts(guardedSitesOf(stored), HostIndex::EmptyEntries::keep);
        madeFrom.mark(stored);
    }
    return index;
}

// MARK: - Guarded items: the items and the list the screens edit

bool PausedApp::isValidKey(const QString& rawValue, InstalledApps& apps)
{
    const QString prefix = QString::fromLatin1(GuardedItemsStore::webPrefix);
    if (rawValue.startsWith(prefix))
        return rawValue.mid(prefix.size()).contains(QLatin1Char('.'));
    return !rawValue.isEmpty() && apps.info(rawValue).has_value();
}

std::optional<PausedApp> PausedApp::init(const QString& rawValue, InstalledApps& apps)
{
    if (!isValidKey(rawValue, apps))
        return std::nullopt;
    return PausedApp{rawValue};
}

bool PausedApp::isWebsite() const
{
    return rawValue.startsWith(QLatin1String(GuardedItemsStore::webPrefix));
}

QString PausedApp::displayName(InstalledApps& apps) const
{
    if (isWebsite())
        return rawValue.mid(int(qstrlen(GuardedItemsStore::webPrefix)));
    return apps.appName(rawValue);
}

std::optional<QString> PausedApp::iconPath(InstalledApps& apps) const
{
    if (isWebsite())
        return std::nullopt;
    if (const std::optional<InstalledApps::Info> info = apps.info(rawValue))
        return info->icon;
    return std::nullopt;
}

GuardedItemsStore::GuardedItemsStore(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                                     InstalledApps& installedApps, const OrgMindfulPause& org, ChildSide childSide)
    : m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_installedApps(installedApps)
    , m_org(org)
    , m_childSide(std::move(childSide))
{
}

bool GuardedItemsStore::isFamilyChild() const
{
    return m_childSide.isFamilyChild && m_childSide.isFamilyChild();
}

QStringList GuardedItemsStore::storedKeys() const
{
    return m_defaults.stringArray(QString::fromLatin1(guardedItemsKey)).value_or(QStringList());
}

QStringList GuardedItemsStore::items() const
{
    if (!isFamilyChild())
        return storedKeys();
    // QMap keeps its keys in plain (code-unit) order.
    return m_org.policy().apps.keys();
}

QStringList GuardedItemsStore::validItems() const
{
    QStringList valid;
    for (const QString& key : storedKeys()) {
        if (PausedApp::isValidKey(key, m_installedApps))
            valid << key;
    }
    return valid;
}

QList<PausedApp> GuardedItemsStore::load() const
{
    QList<PausedApp> items;
    for (const QString& key : validItems())
        items << PausedApp{key};
    return items;
}

void GuardedItemsStore::save(const QStringList& keys)
{
    m_defaults.set(QString::fromLatin1(guardedItemsKey), keys);
    m_defaultCenter.post(QString::fromLatin1(didChangeNotification));
}

bool GuardedItemsStore::add(const QString& key)
{
    if (isFamilyChild()) {
        if (m_childSide.syncMindfulPause)
            m_childSide.syncMindfulPause(key, true);
        return true;
    }
    QStringList keys = storedKeys();
    if (keys.contains(key))
        return true;
    keys << key;
    save(keys);
    return true;
}

void GuardedItemsStore::remove(const QString& key)
{
    if (isFamilyChild()) {
        if (m_childSide.syncMindfulPause)
            m_childSide.syncMindfulPause(key, false);
        return;
    }
    QStringList keys = storedKeys();
    keys.removeAll(key);
    save(keys);
}

// MARK: - Grace

namespace MindfulPauseGrace {

QString graceKey(const QString& guardKey)
{
    return QLatin1String(graceKeyPrefix) + guardKey;
}

double graceUntil(const platform::Defaults& standardDefaults, const QString& guardKey)
{
    return standardDefaults.number(graceKey(guardKey)).value_or(0);
}

double resetSeconds(const platform::Defaults& standardDefaults)
{
    return standardDefaults.number(QString::fromLatin1(resetSecondsKey)).value_or(defaultResetSeconds);
}

} // namespace MindfulPauseGrace

// MARK: - The pause's side, until the mindful pause installs its own

void MindfulPauseLink::recordTrigger(const QString&, const QDateTime&) {}

void MindfulPauseLink::recordOutcome(const QString&, bool) {}

QUrl MindfulPauseLink::pausePageAddress(const QUrl& resourcePage, const QString&, const QUrl&)
{
    return resourcePage;
}

void MindfulPauseLink::presentWindow(const QString&, qint64, std::optional<QRectF>, std::function<void()>, bool) {}

// MARK: - The watcher's website pause

void BrowserWatcher::startWebPause(const QString& guardKey, const Page& page, const QUrl& address,
                                   qint64 processIdentifier)
{
    platform::Defaults& defaults = m_platform.standardDefaults();
    const QDateTime at = now();
    // One pause page at a time: the tab steered a moment ago may still show the site (after a re-arm
    // it reads as newly entered), and is not steered, nor the pause counted, once more.
    if (m_pending)
        return;
    if (MindfulPauseGrace::graceUntil(defaults, guardKey) > at.toMSecsSinceEpoch() / 1000.0)
        return;
    if (m_mindfulPause->isPauseShown() || m_engine.neverBlockIDs().contains(guardKey))
        return;

    const std::optional<QUrl> resource = m_pages.pausePage();
    if (page.addressBar && resource) {
        m_pending = PausedApp{guardKey};
        m_pauseSteer = PauseSteer{normalizeHost(address.host()), at};
        // The page shows the attempts with this one among them.
        m_mindfulPause->recordTrigger(guardKey, at);
        steerTab(*page.addressBar, processIdentifier, m_mindfulPause->pausePageAddress(*resource, guardKey, address),
                 [this, guardKey, processIdentifier](SteerOutcome outcome) {
                     // A steer replaced by another is settled by what the tab shows next.
                     if (outcome == SteerOutcome::failed)
                         pauseInWindowInstead(guardKey, processIdentifier);
                 });
        return;
    }
    presentPauseWindow(guardKey, processIdentifier, false);
}

void BrowserWatcher::pauseInWindowInstead(const QString& guardKey, qint64 processIdentifier)
{
    // A pause settled meanwhile (the person went elsewhere) needs no window.
    if (m_pending != PausedApp{guardKey})
        return;
    // The site is never left open without a pause.
    m_pending.reset();
    m_pauseSteer.reset();
    presentPauseWindow(guardKey, processIdentifier, true);
}

void BrowserWatcher::presentPauseWindow(const QString& guardKey, qint64 processIdentifier, bool triggerRecorded)
{
    const QPointer<BrowserWatcher> weak(this);
    m_mindfulPause->presentWindow(guardKey, processIdentifier, focusedWindowFrame(processIdentifier),
                                  [weak, processIdentifier] {
                                      if (weak)
                                          weak->closePausedTab(processIdentifier);
                                  },
                                  triggerRecorded);
}

void BrowserWatcher::closePausedTab(qint64 processIdentifier)
{
    // No pause while the tab closes: the page behind it may be the guarded site again.
    m_walkAwayUntil = now().addMSecs(walkAwayHold.count());
    m_platform.workspace().activate(processIdentifier);
    std::erase_if(m_pendingCloses, [](const std::unique_ptr<platform::Timer>& timer) { return !timer->isActive(); });
    m_pendingCloses.push_back(
        m_platform.clock().singleShot(walkAwayCloseDelay, [this, processIdentifier] { sendCloseTab(processIdentifier); }));
}

bool BrowserWatcher::pausedSiteHolds(const PausedApp& pending, const QString& host)
{
    const QString& key = pending.rawValue;
    const QString prefix = QString::fromLatin1(GuardedItemsStore::webPrefix);
    return key.startsWith(prefix) && hostIsWithinDomain(normalizeHost(host), normalizeHost(key.mid(prefix.size())));
}

void BrowserWatcher::resolvePendingWebPause(const PausedApp& pending, const QString& host)
{
    m_pending.reset();
    m_pauseSteer.reset();
    const QString& key = pending.rawValue;
    if (pausedSiteHolds(pending, host)) {
        m_mindfulPause->recordOutcome(key, false);
        platform::Defaults& defaults = m_platform.standardDefaults();
        const double until = now().toMSecsSinceEpoch() / 1000.0 + MindfulPauseGrace::resetSeconds(defaults);
        defaults.set(MindfulPauseGrace::graceKey(key), until);
        return;
    }
    m_mindfulPause->recordOutcome(key, true);
}
