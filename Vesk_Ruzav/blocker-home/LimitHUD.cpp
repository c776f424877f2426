/*
 * Works out how much time is left under the tightest limit on whatever is in front, and shows it
 * in a small window. Each refresh reads the stored limits, picks one usage key for the front
 * application or its open site, and takes the least time left from the personal and organisation
 * limits. LimitCoverage answers which limits a key falls under; its positions refer to the exact
 * list it was built from, so the two must be passed around together. A refresh ends in either show
 * or hide, and the hover timer exists only after a show and until the next hide.
 */
#include "blocker-home/LimitHUD.h"

#include "blocking/AppLimitStore.h"
#include "blocking/HostNormalization.h"
#include "blocking/InstalledApps.h"
#include "blocking/OrgPolicy.h"
#include "platform/Clock.h"
#include "platform/Console.h"
#include "platform/Workspace.h"
#include "ui-kit/DisplayFormat.h"
#include "watchers/BrowserWatcher.h"

#include <QCursor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace {

const QString sitePrefix = QStringLiteral("web:");

std::optional<QRect> primaryVisibleFrame()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return std::nullopt;
}

} // namespace

// Builds the index in two passes: the first only counts targets, so that both hashes are sized
// once and don't rehash while they fill.
LimitCoverage::LimitCoverage(const QList<AppLimit>& limits)
{
    qsizetype apps = 0;
    qsizetype sites = 0;
    for (const AppLimit& limit : limits) {
        apps += limit.apps.size();
        sites += limit.sites ? limit.sites->size() : 0;
    }
    m_apps.reserve(apps);
    m_hosts.reserve(sites);
    // The keys of AppLimit::usageKeys, without building its set for each limit.
    for (qsizetype i = 0; i < limits.size(); ++i) {
        for (const QString& app : limits[i].apps)
            add(m_apps, app, i);
        if (!limits[i].sites)
            continue;
        for (const QString& site : *limits[i].sites) {
            // Stored sites are normalized before they become keys. One that normalizes to nothing
            // is left out, since an empty host names no site.
            const QString host = normalizeHost(site);
            if (!host.isEmpty())
                add(m_hosts, host, i);
        }
    }
}

// Records that the limit at this position has the key. The common case of a single holder needs no
// list. For a key met at positions 0, 0, 2 and 3, first becomes 0, the second 0 is ignored, 2
// opens a shared list and 3 joins it, giving first 0 and others [2, 3]. The constructor must go
// through the limits in order, because holds searches these lists by bisection.
void LimitCoverage::add(QHash<QString, Holders>& keys, const QString& key, qsizetype position)
{
    Holders& holders = keys[key];
    if (holders.first < 0) {
        holders.first = position;
        return;
    }
    // Positions come in ascending order, so a key repeated within one limit is the last one recorded.
    if (holders.shared < 0) {
        if (holders.first != position) {
            holders.shared = m_shared.size();
            m_shared.append(QList<qsizetype>{position});
        }
        return;
    }
    QList<qsizetype>& others = m_shared[holders.shared];
    if (others.last() != position)
        others.append(position);
}

bool LimitCoverage::holds(const Holders& holders, qsizetype position) const
{
    if (holders.first == position)
        return true;
    if (holders.shared < 0)
        return false;
    const QList<qsizetype>& others = m_shared[holders.shared];
    return std::binary_search(others.cbegin(), others.cend(), position);
}

// Calls visit with the holders of the key and, for a site, of its parent domains. A visitor that
// returns true ends the search and makes the result true; one that returns false lets it go on to
// the next domain. A key without the site prefix gets one exact lookup.
template <typename Visit>
bool LimitCoverage::visitCovering(const QString& key, Visit visit) const
{
    const auto visitIn = [&](const QHash<QString, Holders>& keys, const QString& probe) {
        const auto found = keys.constFind(probe);
        return found != keys.cend() && visit(*found);
    };
    if (!key.startsWith(sitePrefix))
        return visitIn(m_apps, key);
    // The host itself and each domain it lies under.
    return HostIndex::anyDomainOf(key.mid(sitePrefix.size()),
                                  [&](const QString& domain) { return visitIn(m_hosts, domain); });
}

bool LimitCoverage::coversAny(const QString& key) const
{
    return visitCovering(key, [](const Holders&) { return true; });
}

QList<qsizetype> LimitCoverage::covering(const QString& key) const
{
    QList<qsizetype> positions;
    visitCovering(key, [&](const Holders& holders) {
        positions.append(holders.first);
        if (holders.shared >= 0)
            positions.append(m_shared[holders.shared]);
        // Returning false keeps the walk going, so limits on parent domains are gathered as well.
        // With example.com in limit 0 and news.example.com in limit 2, the key
        // web:news.example.com yields [0, 2].
        return false;
    });
    // A limit that lists both a host and its parent domain is collected twice, so duplicates are
    // dropped; std::unique only removes neighbours and needs the sort first.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

double LimitCoverage::usedSeconds(qsizetype position, const AppLimit& limit, const UsageTracker& usage) const
{
    double used = 0;
    for (auto it = usage.seconds.cbegin(); it != usage.seconds.cend(); ++it) {
        // The visit stops at the first match, so an entry is added once even if the limit covers
        // it through several domains.
        const bool counts = visitCovering(it.key(), [&](const Holders& holders) { return holds(holders, position); });
        if (counts)
            used += it.value();
    }
    // The baseline holds the seconds recorded before the limit began to count, and is valid for
    // its own day only. With 900 s recorded and a baseline of 600 s from today, 300 s count; a
    // baseline from yesterday is ignored and all 900 s count.
    if (limit.startedCounting && limit.startedCounting->day == usage.day)
        used -= limit.startedCounting->seconds;
    return std::max(0.0, used);
}

LimitHUD::LimitHUD(Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_visibleFrame(&primaryVisibleFrame)
    , m_pointer([] { return QCursor::pos(); })
{
}

// Both timers call back into this object and its window, so they are released first.
LimitHUD::~LimitHUD()
{
    // The window goes before its engine.
    m_hoverTimer.reset();
    m_timer.reset();
    m_window.reset();
    m_engine.reset();
}

void LimitHUD::setScreen(VisibleFrame frame, PointerLocation pointer)
{
    // An empty function restores the default, so both members can be called without a check.
    m_visibleFrame = frame ? std::move(frame) : VisibleFrame(&primaryVisibleFrame);
    m_pointer = pointer ? std::move(pointer) : PointerLocation([] { return QCursor::pos(); });
}

void LimitHUD::start()
{
    if (m_started)
        return;
    m_started = true;
    m_timer = m_services.clock.repeating(refreshInterval, [this] { refresh(); });
    refresh();
}

bool LimitHUD::isShown() const { return m_window && m_window->isVisible(); }

QString LimitHUD::targetKey(const QString& bundleID, bool isBrowser, const std::optional<QString>& host,
                            const LimitCoverage& coverage)
{
    if (isBrowser && host && !host->isEmpty()) {
        const QString siteKey = sitePrefix + *host;
        if (coverage.coversAny(siteKey))
            return siteKey;
    }
    return bundleID;
}

// Limits that are already blocking or have tripped today are skipped, because their time is over
// and a zero from them would hide what is left under the others. With 30 minutes allowed and 1500
// s used, 300 s are left; a second limit with 900 s left doesn't change the result. An allowance
// used up but not yet tripped gives 0, not none.
std::optional<double> LimitHUD::userLimitRemaining(const QString& key, const QList<AppLimit>& limits,
                                                   const LimitCoverage& coverage, const UsageTracker& usage,
                                                   const QDateTime& now, const QTimeZone& zone)
{
    std::optional<double> least;
    for (const qsizetype position : coverage.covering(key)) {
        if (position >= limits.size())
            continue;
        const AppLimit& limit = limits[position];
        if (!limit.isEnabled || !limit.appliesOn(now, zone))
            continue;
        if (limit.blockedUntilDate && *limit.blockedUntilDate > now)
            continue;
        if (usage.trippedToday.contains(limit.id))
            continue;
        const double left =
            std::max(0.0, double(limit.allowedMinutes) * 60 - coverage.usedSeconds(position, limit, usage));
        if (!least || left < *least)
            least = left;
    }
    return least;
}

// Unlike a personal limit, a used-up organisation limit gives none instead of 0, so it can't win
// the comparison in refresh.
std::optional<double> LimitHUD::orgLimitRemaining(const QString& bundleID, const QMap<QString, qint64>& limits,
                                                  const UsageTracker& usage)
{
    const auto it = limits.constFind(bundleID);
    if (it == limits.cend())
        return std::nullopt;
    const double left = double(it.value()) * 60 - usage.appSeconds(bundleID);
    if (left > 0)
        return left;
    return std::nullopt;
}

QString LimitHUD::formatRemaining(double seconds)
{
    // Rounding up keeps the last minute visible: 61 s becomes 2 minutes, 60 s becomes 1, and only
    // zero or less gives 0.
    return DisplayFormat::duration(std::max<qint64>(0, qint64(std::ceil(seconds / 60))));
}

bool LimitHUD::isBrowser(const QString& bundleID) const
{
    if (BrowserWatcher::knownBrowsers().contains(bundleID))
        return true;
    return m_services.installedApps && m_services.installedApps->isBrowserApp(bundleID);
}

void LimitHUD::refresh()
{
    if (!m_services.blockingActive || !m_services.blockingActive())
        return hide();

    if (!m_store)
        m_store = std::make_unique<AppLimitStore>(m_services.standardDefaults, m_services.clock, m_services.childBlocker);
    m_store->load();
    const QList<AppLimit> limits = m_store->limits();
    // The reference points into the cache, so it has to be used with the list fetched just above
    // and not kept beyond this refresh.
    const LimitCoverage& coverage =
        m_coverage.get(limits, [](const QList<AppLimit>& list) { return LimitCoverage(list); });
    const QMap<QString, qint64> orgLimits = m_services.orgPolicy.orgUsageLimits();

    const std::optional<platform::RunningApplication> front = m_services.workspace.frontmostApplication();
    if (!front || !front->bundleIdentifier || front->bundleIdentifier->isEmpty())
        return hide();
    const QString bundleID = *front->bundleIdentifier;
    if (bundleID == m_services.ownBundleID)
        return hide();

    const std::optional<QString> host = m_services.browserHost ? m_services.browserHost() : std::nullopt;
    const QString key = targetKey(bundleID, isBrowser(bundleID), host, coverage);
    // The organisation's limits are looked up by bundle identifier even when the key is a site, so
    // a limit on the browser still counts. Usage is flushed only after this test, which spares
    // that work when nothing covers what is in front.
    const bool covered = orgLimits.contains(bundleID) || coverage.coversAny(key);
    if (!covered)
        return hide();

    const UsageTracker usage = m_services.flushedUsage ? m_services.flushedUsage() : UsageTracker();
    const QDateTime now = m_services.clock.now();
    const std::optional<double> personal =
        userLimitRemaining(key, limits, coverage, usage, now, m_services.clock.timeZone());
    const std::optional<double> organisation = orgLimitRemaining(bundleID, orgLimits, usage);
    std::optional<double> least = personal;
    if (organisation && (!least || *organisation < *least))
        least = organisation;
    if (!least)
        return hide();
    show(formatRemaining(*least));
}

// Makes the window on first need and does nothing after that. A failure isn't remembered, so the
// next show tries again with the same engine.
bool LimitHUD::ensureWindow()
{
    if (m_window)
        return true;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }
    QQmlComponent component(m_engine.get(), QUrl(QString::fromLatin1(windowUrl)));
    QObject* created = component.createWithInitialProperties({{QStringLiteral("hud"), QVariant::fromValue<QObject*>(this)}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        delete created;
        platform::consoleLine(QStringLiteral("[LimitHUD] could not create the pill window: ")
                              + component.errorString().trimmed());
        return false;
    }
    // The requested format takes effect when the native window is created, so the alpha channel is
    // asked for before the window is first shown.
    QSurfaceFormat format = window->requestedFormat();
    format.setAlphaBufferSize(8);
    window->setFormat(format);
    m_window.reset(window);
    return true;
}

void LimitHUD::show(const QString& text)
{
    // The text goes out before the window is created or measured, because the pill's size depends
    // on it.
    if (text != m_text) {
        m_text = text;
        emit pillChanged();
    }
    if (!ensureWindow())
        return;
    // The window's size follows the pill's, which its bindings have just worked out.
    const QSize size(m_window->width(), m_window->height());
    // In a 1440 by 900 frame at the origin, a 100 by 32 pill lands at x 1316 and y 844. Without a
    // frame the window stays where it is and is still shown.
    if (const std::optional<QRect> frame = m_visibleFrame()) {
        m_window->setGeometry(frame->x() + frame->width() - size.width() - screenInset,
                              frame->y() + frame->height() - size.height() - screenInset, size.width(), size.height());
    }
    // On top of everything without taking the focus or activating this application.
    m_window->show();
    m_window->raise();
    startHoverTimer();
}

// Keeps the window for the next show but stops the pointer polling. The hover state is cleared
// too, or the pill would come back revealed with the pointer elsewhere.
void LimitHUD::hide()
{
    if (m_window)
        m_window->hide();
    m_hoverTimer.reset();
    if (m_hovering) {
        m_hovering = false;
        emit pillChanged();
    }
}

void LimitHUD::startHoverTimer()
{
    if (m_hoverTimer)
        return;
    m_hoverTimer = m_services.clock.repeating(hoverInterval, [this] { updateHover(); });
}

void LimitHUD::updateHover()
{
    if (!m_window || !m_window->isVisible())
        return;
    const QRect near = m_window->geometry().adjusted(-hoverMargin, -hoverMargin, hoverMargin, hoverMargin);
    const bool inside = near.contains(m_pointer());
    // The signal is sent only when the pointer crosses the margin, not at each poll.
    if (inside == m_hovering)
        return;
    m_hovering = inside;
    emit pillChanged();
}
