/*
 * Decides which applications are blocked, ends them, and counts the time applications and sites
 * are used. refresh is the centre: it builds the blocked set, enforces it on what is running,
 * hands the web policy to the browser watcher and sets both timers again. Beside it, activations
 * and the usage timer feed switchApp and switchSite, which update and save the day's record.
 * switchApp then checks the limits, and a change in the organisation's tripped limits posts the
 * policy notification that leads back to refresh. The helpers should be set before start, which
 * starts them and registers the observers.
 */
#include "blocking/BlockerEngine.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "blocking/AppLimitStore.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/BlockingServices.h"
#include "blocking/BrowserWatcherLink.h"
#include "blocking/CalendarMath.h"
#include "blocking/LimitHUDLink.h"
#include "blocking/ScheduleStore.h"
#include "blocking/ShieldPresenter.h"
#include "protection/MacRelaunchRuzav.h"
#include "ui-kit/Onboarding.h"

#include "platform/NetworkPathMonitor.h"
#include "platform/Platform.h"

#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentMap>
#include <QPointer>

#include <algorithm>

namespace {

const QString legacyUsagePrefix = QStringLiteral("mac.usage.");

BlockerEngine* sharedEngine = nullptr;

// Only serves to compare two records of the same day; it adds up the per-entry seconds and leaves
// the running time out.
double totalSeconds(const UsageTracker& usage)
{
    double total = 0;
    for (const double value : usage.seconds)
        total += value;
    return total;
}

} // namespace

// Applied twice: countedApp keeps these from being counted, and chooseUsage drops them from
// records that already hold them.
const QSet<QString>& BlockerEngine::neverCountedIDs()
{
    static const QSet<QString> ids{
        QStringLiteral("com.apple.loginwindow"),
        QStringLiteral("com.apple.ScreenSaverEngine"),
        QStringLiteral("com.apple.dock"),
        QStringLiteral("com.apple.SecurityAgent"),
    };
    return ids;
}

// Loads today's record so that limits can be judged from the first refresh on. Nothing is observed
// or enforced before start.
BlockerEngine::BlockerEngine(BlockingServices& services, MacRelaunchRuzav& relaunchGuard, ShieldPresenter& shield,
                             QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_platform(services.platform)
    , m_relaunchGuard(relaunchGuard)
    , m_shield(shield)
    , m_neverBlockIDs{
          QStringLiteral("com.apple.finder"),
          QStringLiteral("com.apple.dock"),
          QStringLiteral("com.apple.loginwindow"),
          QStringLiteral("com.apple.systempreferences"),
      }
    , m_pathMonitor(services.platform.networkPaths().createMonitor())
{
    const QString own = m_platform.mainBundleIdentifier();
    // Without a bundle identifier nothing is added; an empty entry would exempt an application
    // that reports an empty identifier.
    if (!own.isEmpty())
        m_neverBlockIDs.insert(own);
    m_usage = loadUsage(UsageTracker::dayKey(now(), m_platform.clock().timeZone()));
}

BlockerEngine::~BlockerEngine()
{
    if (m_pathMonitor)
        m_pathMonitor->cancel();
    // Cleared only when it still points here, so destroying an older engine does not remove its
    // successor.
    if (sharedEngine == this)
        sharedEngine = nullptr;
}

BlockerEngine* BlockerEngine::shared()
{
    return sharedEngine;
}

void BlockerEngine::setShared(BlockerEngine* instance)
{
    sharedEngine = instance;
}

// A watcher set after start still gets its policy at the next refresh, but the engine no longer
// calls its start.
void BlockerEngine::setBrowserWatcher(BrowserWatcherLink* watcher)
{
    m_browserWatcher = watcher;
}

void BlockerEngine::setLimitHUD(LimitHUDLink* hud)
{
    m_limitHUD = hud;
}

// While no function is set, the permission counts as not granted, which keeps the relaunch guard
// off for a personal role.
void BlockerEngine::setAccessibilityPermission(std::function<bool()> granted)
{
    m_accessibilityGranted = std::move(granted);
}

QDateTime BlockerEngine::now() const
{
    return m_platform.clock().now();
}

bool BlockerEngine::isEmergencyActive() const
{
    return m_services.emergencyPass.isActive();
}

// ---------------------------------------------------------------------------------------------------
// Decision and enforcement

void BlockerEngine::start()
{
    // A second call would register each observer again, and each event would then be handled
    // twice.
    if (m_started)
        return;
    // Set before the refresh at the end, because enforce, the relaunch guard and the stopping of
    // VPN tunnels do nothing until it is true.
    m_started = true;

    if (m_browserWatcher)
        m_browserWatcher->start();
    if (m_limitHUD)
        m_limitHUD->start();

    namespace wn = platform::workspace_notification;
    // The callbacks hold this guarded pointer rather than the engine itself; it turns null when
    // the engine is destroyed, so a late notification is ignored.
    QPointer<BlockerEngine> self(this);
    const auto weakly = [self](void (BlockerEngine::*action)()) {
        return [self, action](const platform::Notification&) {
            if (self)
                (self->*action)();
        };
    };
    const auto workspaceEvent = [self](WorkspaceEvent event) {
        return [self, event](const platform::Notification& notification) {
            if (self)
                self->handleWorkspaceNotification(notification, event);
        };
    };

    auto& defaultCenter = m_platform.defaultCenter();
    auto& workspaceCenter = m_platform.workspaceCenter();
    auto& distributedCenter = m_platform.distributedCenter();

    // Goes through scheduleRefresh, not refresh, because the engine posts this notification
    // itself, also from within its own timer handling.
    m_observers.push_back(defaultCenter.addObserver(blockingPolicyChanged, weakly(&BlockerEngine::scheduleRefresh)));
    m_workspaceObservers.push_back(
        workspaceCenter.addObserver(wn::didLaunchApplication, workspaceEvent(WorkspaceEvent::launch)));
    m_workspaceObservers.push_back(
        workspaceCenter.addObserver(wn::didActivateApplication, workspaceEvent(WorkspaceEvent::activation)));
    // Sleep, quitting, a locked screen and a switched-away login session each close the open
    // intervals and save; waking, unlocking and returning open them again.
    m_workspaceObservers.push_back(workspaceCenter.addObserver(wn::willSleep, weakly(&BlockerEngine::pauseAccrual)));
    m_observers.push_back(defaultCenter.addObserver(platform::application_notification::willTerminate,
                                                    weakly(&BlockerEngine::pauseAccrual)));
    m_workspaceObservers.push_back(workspaceCenter.addObserver(wn::didWake, weakly(&BlockerEngine::resumeAccrual)));
    m_distributedObservers.push_back(distributedCenter.addObserver(
        platform::distributed_notification::screenIsLocked, weakly(&BlockerEngine::pauseAccrual)));
    m_distributedObservers.push_back(distributedCenter.addObserver(
        platform::distributed_notification::screenIsUnlocked, weakly(&BlockerEngine::resumeAccrual)));
    m_workspaceObservers.push_back(
        workspaceCenter.addObserver(wn::sessionDidResignActive, weakly(&BlockerEngine::pauseAccrual)));
    m_workspaceObservers.push_back(
        workspaceCenter.addObserver(wn::sessionDidBecomeActive, weakly(&BlockerEngine::resumeAccrual)));

    // The monitor may report from elsewhere; the tunnels are stopped from the GUI thread's next turn.
    m_pathMonitor->start([self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    self->m_services.vpnTunnels.stopBlockedVpnTunnels(self->m_decision.blocked);
            },
            Qt::QueuedConnection);
    });

    refresh();
}

void BlockerEngine::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    // Several posts in one turn of the event loop share a single refresh: three changes in a row
    // queue one call.
    m_refreshScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh runs, so a change posted during it queues another one
            // instead of being lost.
            m_refreshScheduled = false;
            refresh();
        },
        Qt::QueuedConnection);
}

QSet<QString> BlockerEngine::orgLimitTrips() const
{
    QSet<QString> tripped;
    const auto limits = m_services.orgPolicy.orgUsageLimits();
    // The limits are in minutes and the record in seconds: a limit of 30 trips at exactly 1800
    // seconds. The result is worked out from the current record each time, so a new day's record
    // lifts the trips without any reset.
    for (auto it = limits.cbegin(); it != limits.cend(); ++it)
        if (m_usage.appSeconds(it.key()) >= double(it.value()) * 60)
            tripped.insert(it.key());
    return tripped;
}

void BlockerEngine::refresh()
{
    const QDateTime current = now();
    const QTimeZone zone = m_platform.clock().timeZone();

    const DeviceRole role = DeviceRoleStore(m_platform.keychain()).current();
    const bool child = role == DeviceRole::familyChild;
    // Expired sessions go first, so that the list read below no longer holds them. On a family
    // child's Mac the stored sessions are left alone here.
    if (!child)
        purgeExpiredSessions();

    const QList<PCSchedule> sessions = m_services.blockListManager.scheduleStore().schedules();
    // On a family child's Mac the local sessions and limits block no application, while the
    // organisation's still do. The full list is kept for the guard and the boundary timer.
    const QList<PCSchedule> localSessions = child ? QList<PCSchedule>{} : sessions;
    const QSet<QString> localLimitBlocks = child ? QSet<QString>{} : m_services.appLimits.blockedBundleIDs();

    QSet<QString> blocked = m_services.orgPolicy.orgBlockedApps();
    blocked.unite(orgLimitTrips());

    // Kept apart from the other blocks because it is the one part that also counts while blocking
    // is not active.
    QSet<QString> vpn;
    if (m_services.preferences.enabledGuards().contains(QString::fromLatin1(VpnTorList::ruleID))) {
        const auto ids = m_services.vpnTorList.rule().bundleIDs;
        vpn = QSet<QString>(ids.cbegin(), ids.cend());
    }

    if (m_services.blockListManager.isBlockingActive()) {
        blocked.unite(vpn);
        // An emergency pass lifts only the user's own sessions and limits.
        if (!isEmergencyActive()) {
            blocked.unite(localLimitBlocks);
            for (const auto& session : localSessions) {
                // Only application sessions add to this set; websites sessions take effect through
                // the filter policy given to the browser watcher.
                if (session.kind != BlockKind::apps || !session.isActive(current, zone, m_services.emergencyPassSkips))
                    continue;
                for (const auto& app : session.targets.apps)
                    blocked.insert(app);
            }
        }
    } else {
        // Replaces the set rather than adding to it: the organisation's applications and tripped
        // limits collected above are dropped.
        blocked = vpn;
    }

    const BlockDecision decision{blocked};
    const bool changed = decision != m_decision;
    // Stored before the signal and the enforcement, since enforce and the tunnel callback read the
    // decision from here.
    m_decision = decision;
    if (changed)
        emit decisionChanged();

    if (m_started)
        armRelaunchGuard(current, sessions);

    // Catches applications that were already open when their block began; later launches and
    // activations arrive as workspace notifications.
    for (const auto& app : m_platform.workspace().runningApplications())
        if (app.bundleIdentifier)
            enforce(app, *app.bundleIdentifier);

    if (m_started)
        m_services.vpnTunnels.stopBlockedVpnTunnels(m_decision.blocked);

    if (m_browserWatcher) {
        // Passed on even when it is nullopt, so that a policy which no longer applies does not
        // stay in the watcher. It is set before the rearm so that the watcher works with the new
        // one.
        m_browserWatcher->setPolicy(m_services.blockListManager.currentFilterPolicy(true));
        m_browserWatcher->rearm();
    }

    // The organisation's windows count too: their starts and ends also change what is blocked and
    // need a refresh at that moment.
    QList<PCSchedule> boundarySessions = sessions;
    for (const auto& window : m_services.orgPolicy.windows())
        boundarySessions << window.schedule;
    armBoundaryTimer(boundarySessions);
    startUsageTimer();

    emit refreshed();
}

void BlockerEngine::armRelaunchGuard(const QDateTime& current, const QList<PCSchedule>& sessions)
{
    // A managed role needs only a finished onboarding. A personal one needs the permission, active
    // blocking, and either a session in force or a strict limit today. Sessions of both kinds
    // count, except those skipped by the emergency pass.
    bool wanted = false;
    if (m_services.roleState.role() != DeviceRole::personal) {
        wanted = Onboarding::hasCompletedOnboarding(m_platform.standardDefaults());
    } else {
        const QTimeZone zone = m_platform.clock().timeZone();
        const bool permission = m_accessibilityGranted && m_accessibilityGranted();
        const bool sessionInForce = std::any_of(sessions.cbegin(), sessions.cend(), [&](const PCSchedule& session) {
            return session.isActive(current, zone, m_services.emergencyPassSkips);
        });
        wanted = permission && m_services.blockListManager.isBlockingActive() &&
                 (sessionInForce || m_services.appLimits.hasStrictLimitToday());
    }
    m_relaunchGuard.setSessionActive(wanted);
}

void BlockerEngine::handleWorkspaceNotification(const platform::Notification& notification, WorkspaceEvent event)
{
    const QVariant pid = notification.userInfo.value(QString::fromLatin1(platform::workspace_notification::applicationKey));
    if (!pid.isValid())
        return;
    const auto app = m_platform.workspace().application(pid.toLongLong());
    // The application may have quit before its notification is handled, and one without a bundle
    // identifier cannot be matched to a block or a limit.
    if (!app || !app->bundleIdentifier)
        return;
    const QString bundleID = *app->bundleIdentifier;

    // Launch and activation both enforce, but only an activation changes which application the
    // time is counted for.
    enforce(*app, bundleID);
    if (event != WorkspaceEvent::activation)
        return;
    // Comes before the HUD refresh so that the HUD can work from usage brought up to this moment.
    switchApp(bundleID, now());
    if (m_limitHUD)
        m_limitHUD->refresh();
    if (m_browserWatcher)
        m_browserWatcher->rearm();
}

void BlockerEngine::enforce(const platform::RunningApplication& application, const QString& bundleID)
{
    // The never-block list wins over the decision, so the Finder or this application stays open
    // even when a list names it.
    if (!m_started || application.isTerminated || m_neverBlockIDs.contains(bundleID) ||
        !m_decision.blocked.contains(bundleID))
        return;

    const QDateTime current = now();
    const auto last = m_lastEnforced.constFind(bundleID);
    // Launch and activation of one application often follow closely; only the first shows the
    // shield and ends it. The time is stored only for attempts that pass, so repeated tries do not
    // lengthen the wait.
    if (last != m_lastEnforced.cend() && last->msecsTo(current) < std::chrono::milliseconds(enforceDebounce).count())
        return;
    m_lastEnforced.insert(bundleID, current);

    // The organisation's list is asked first, so an application that is both on it and over a
    // limit shows orgApp. What neither the list nor a limit explains, a session or the VPN list,
    // stays appBlock.
    BlockReason reason = BlockReason::appBlock;
    if (m_services.orgPolicy.orgBlockedApps().contains(bundleID))
        reason = BlockReason::orgApp;
    else if (m_services.appLimits.blockedBundleIDs().unite(orgLimitTrips()).contains(bundleID))
        reason = BlockReason::appLimit;

    m_shield.show(m_services.installedApps.appName(bundleID), reason, std::nullopt, true);

    const qint64 pid = application.processIdentifier;
    auto& workspace = m_platform.workspace();
    // Hiding takes the windows away at once, while the application may take its time over the
    // request to quit.
    workspace.hide(pid);
    workspace.terminate(pid);

    // An application may ignore the polite request; it is ended for good a little later, but only the
    // same application: by then its process identifier may belong to another program.
    std::erase_if(m_pendingForceTerminations, [](const auto& timer) { return !timer->isActive(); });
    QPointer<BlockerEngine> self(this);
    // Tells two runs of the same application apart: if it quits and a new launch gets the same
    // process identifier, the dates differ and the new run is not killed by this timer.
    const QDateTime launchDate = application.launchDate;
    m_pendingForceTerminations.push_back(m_platform.clock().singleShot(forceTerminateDelay, [self, pid, launchDate, bundleID] {
        if (!self)
            return;
        auto& workspace = self->m_platform.workspace();
        const auto app = workspace.application(pid);
        if (app && !app->isTerminated && app->launchDate == launchDate && app->bundleIdentifier == bundleID)
            workspace.forceTerminate(pid);
    }));
}

void BlockerEngine::armBoundaryTimer(const QList<PCSchedule>& sessions)
{
    // Dropped first, so that no old boundary stays armed when there is no next one.
    m_boundaryTimer.reset();
    const QDateTime current = now();
    const auto next = nextBoundary(sessions, current, m_platform.clock().timeZone());
    if (!next)
        return;
    // The small delay puts the call past the boundary, so that the refresh judges the sessions by
    // their new state and not by the last instant of the old one.
    const QDateTime fireAt = next->addSecs(boundaryDelay.count());
    // A moment already past would give a negative wait; it becomes 0 and the timer fires at once.
    const auto delay = platform::Duration(std::max<qint64>(0, current.msecsTo(fireAt)));
    QPointer<BlockerEngine> self(this);
    // A date to reach: the wait counts on while the computer sleeps, so a boundary passed during a sleep
    // is acted on at waking.
    m_boundaryTimer = m_platform.clock().continuousSingleShot(delay, [self] {
        if (self)
            self->boundaryReached();
    });
}

void BlockerEngine::startUsageTimer()
{
    QPointer<BlockerEngine> self(this);
    // Each refresh replaces the timer and so begins a new full interval.
    m_usageTimer = m_platform.clock().repeating(usageInterval, [self] {
        if (self)
            self->flushUsage();
    });
}

// The engine brings itself up to date first, then tells the others. Once started it hears its own
// post too, which queues one more refresh.
void BlockerEngine::boundaryReached()
{
    purgeExpiredSessions();
    refresh();
    postPolicyChanged();
}

void BlockerEngine::purgeExpiredSessions()
{
    ScheduleStore& store = m_services.blockListManager.scheduleStore();
    // The expired identifiers are collected before the first deletion, so removing sessions does
    // not disturb the loop.
    for (const auto& id : expiredScheduleIDs(store.schedules(), now()))
        store.deleteSchedule(id);
}

void BlockerEngine::postPolicyChanged()
{
    m_platform.defaultCenter().post(blockingPolicyChanged);
}

// ---------------------------------------------------------------------------------------------------
// Usage

std::optional<QString> BlockerEngine::usageFilePath(const platform::Paths& paths, const QString& dayKey)
{
    return UsageTracker::dayFilePath(paths, dayKey);
}

namespace {

// The day's record from its file and its legacy value (the legacy bytes already read): the one with more
// seconds, the file's on a tie, without the never-counted applications.
UsageTracker chooseUsage(const QString& dayKey, const std::optional<UsageTracker>& fromFile,
                         const std::optional<QByteArray>& legacyBytes,
                         UsageTracker::Tables tables = UsageTracker::Tables::all)
{
    std::optional<UsageTracker> fromLegacy;
    if (legacyBytes)
        fromLegacy = UsageTracker::fromJsonText(*legacyBytes, nullptr, tables);
    // Stays an empty record of the day when neither source can be read.
    UsageTracker usage(dayKey);
    // One record is taken whole and the two are never added, so time held in both is not counted
    // twice. With 1200 seconds in the file and 1500 in the legacy value the legacy one wins; with
    // 1200 in both, the file.
    if (fromFile && fromLegacy)
        usage = totalSeconds(*fromLegacy) > totalSeconds(*fromFile) ? *fromLegacy : *fromFile;
    else if (fromFile)
        usage = *fromFile;
    else if (fromLegacy)
        usage = *fromLegacy;
    usage.dropKeys(BlockerEngine::neverCountedIDs());
    return usage;
}

} // namespace

UsageTracker BlockerEngine::loadUsage(const platform::Paths& paths, platform::Defaults& standardDefaults,
                                      const QString& dayKey, UsageTracker::Tables tables)
{
    return chooseUsage(dayKey, UsageTracker::loadDayFile(paths, dayKey, nullptr, tables),
                       standardDefaults.data(legacyUsagePrefix + dayKey), tables);
}

// Only the file reading and decoding run in parallel. The call blocks until all days are done and
// gives them in the order of dayKeys, so the references the workers hold stay valid.
QList<UsageTracker> BlockerEngine::loadUsageDays(const platform::Paths& paths, platform::Defaults& standardDefaults,
                                                 const QStringList& dayKeys, UsageTracker::Tables tables)
{
    struct Day {
        QString key;
        std::optional<QByteArray> legacy;
    };
    QList<Day> days;
    days.reserve(dayKeys.size());
    // The defaults are read here, on the calling thread, so that the workers never touch them.
    for (const QString& key : dayKeys)
        days.append({key, standardDefaults.data(legacyUsagePrefix + key)});
    // Paths is a value read on this thread before the workers start; each worker reads its own file.
    const platform::Paths& folders = paths;
    return QtConcurrent::blockingMapped<QList<UsageTracker>>(days, [&folders, tables](const Day& day) {
        return chooseUsage(day.key, UsageTracker::loadDayFile(folders, day.key, nullptr, tables), day.legacy, tables);
    });
}

UsageTracker BlockerEngine::loadUsage(const QString& dayKey) const
{
    return loadUsage(m_platform.paths(), m_platform.standardDefaults(), dayKey);
}

void BlockerEngine::saveUsage()
{
    m_usage.saveDayFile(m_platform.paths());
}

std::optional<QString> BlockerEngine::browserLastHost() const
{
    return m_browserWatcher ? m_browserWatcher->lastHost() : std::nullopt;
}

std::optional<QString> BlockerEngine::frontmostBundleID() const
{
    const auto front = m_platform.workspace().frontmostApplication();
    return front ? front->bundleIdentifier : std::nullopt;
}

std::optional<QString> BlockerEngine::countedApp(const std::optional<QString>& bundleID) const
{
    // Such an application yields nullopt, so while it is in front the time goes to no application.
    if (!bundleID || *bundleID == m_platform.mainBundleIdentifier() || neverCountedIDs().contains(*bundleID))
        return std::nullopt;
    return bundleID;
}

void BlockerEngine::flushUsage()
{
    const QDateTime current = now();
    // The site comes before the application because switchApp ends with checkLimits, which should
    // see the site's time up to the same moment.
    switchSite(browserLastHost(), current);
    switchApp(frontmostBundleID(), current);
}

void BlockerEngine::switchApp(const std::optional<QString>& bundleID, const QDateTime& current)
{
    // During an emergency pass the switch is ignored and no limit is checked.
    if (isEmergencyActive())
        return;
    // The order matters: the day is rolled first so that the old application's time before
    // midnight lands in the old record, and the limits are checked last, on the updated and saved
    // figures.
    rollDayIfNeeded(current);
    accrueRunningTime(current);
    m_usage.switchApp(countedApp(bundleID), current, m_platform.clock().timeZone());
    saveUsage();
    checkLimits(current);
}

void BlockerEngine::switchSite(const std::optional<QString>& host, const QDateTime& current)
{
    if (isEmergencyActive())
        return;
    // No site was open and none is coming, so there is nothing to count and the write to disk is
    // spared.
    if (!host && !m_usage.currentSite)
        return;
    rollDayIfNeeded(current);
    m_usage.switchSite(host, current, m_platform.clock().timeZone());
    saveUsage();
}

void BlockerEngine::rollDayIfNeeded(const QDateTime& current)
{
    const QTimeZone zone = m_platform.clock().timeZone();
    const QString key = UsageTracker::dayKey(current, zone);
    // Compares for difference, not for later, so a clock or time zone moved back to another day
    // also changes the record.
    if (key == m_usage.day)
        return;

    // The old day keeps what was open up to its end; the time between midnight and now counts nowhere.
    const QDateTime midnight = calendar::startOfDay(current, zone);
    // With an application open since 23:50 and the first call at 00:03, the old day gets its last
    // ten minutes and the new day starts counting at 00:03.
    m_usage.switchApp(std::nullopt, midnight, zone);
    m_usage.switchSite(std::nullopt, midnight, zone);
    saveUsage();

    // The old record must be saved before this replaces it. Whatever is in front is then opened
    // again from now on, so counting goes on without waiting for the next activation.
    m_usage = loadUsage(key);
    m_usage.switchApp(countedApp(frontmostBundleID()), current, zone);
    m_usage.switchSite(browserLastHost(), current, zone);
}

void BlockerEngine::accrueRunningTime(const QDateTime& current)
{
    const auto limits = m_services.orgPolicy.orgUsageLimits();
    if (m_runStamp && !limits.isEmpty()) {
        const double elapsed = double(m_runStamp->msecsTo(current)) / 1000.0;
        // A clock set back gives a negative span, credited as 0. A long gap, such as after an
        // emergency pass during which this was not called, is credited with at most
        // maxRunningCreditSeconds.
        const double credit = std::clamp(elapsed, 0.0, maxRunningCreditSeconds);
        QSet<QString> running;
        for (const auto& app : m_platform.workspace().runningApplications())
            if (app.bundleIdentifier)
                running.insert(*app.bundleIdentifier);
        // Each running application with an organisation limit gets the full span, whether it is in
        // front or not.
        for (auto it = limits.cbegin(); it != limits.cend(); ++it)
            if (running.contains(it.key()))
                m_usage.running[it.key()] += credit;
    }
    // Moves on even without limits, so that a limit arriving later is not credited with earlier
    // time. While paused it is empty, so the first call after resuming credits nothing.
    m_runStamp = m_accrualPaused ? std::nullopt : std::optional<QDateTime>(current);
}

void BlockerEngine::checkLimits(const QDateTime& current)
{
    const QSet<QString> tripped = orgLimitTrips();
    // Posts only when the set differs, in either direction; posting at each flush would cause a
    // full refresh each time.
    if (tripped != m_orgTripped) {
        m_orgTripped = tripped;
        postPolicyChanged();
    }

    const QTimeZone zone = m_platform.clock().timeZone();
    AppLimitStore store(m_platform.standardDefaults(), m_platform.clock(), m_services.childBlocker);
    const QList<AppLimit> limits = store.limits();
    for (const auto& limit : limits) {
        if (limit.blockedUntilDate) {
            // The limit is read again afterwards because only a block that is really gone may
            // count as a trip.
            m_services.appLimits.clearBlock(limit.id);
            const auto after = store.limitWithID(limit.id);
            // A block that ran out today counts as today's trip; one that ended at midnight does not.
            if ((!after || !after->blockedUntilDate) && *limit.blockedUntilDate > calendar::startOfDay(current, zone)) {
                // The used time is still at the allowance, so without this mark the next check
                // would trip the limit again. A block until 14:00 today is marked; one that ended
                // at 00:00 today is not, and the limit starts afresh.
                m_usage.trippedToday.insert(limit.id);
                saveUsage();
            }
            continue;
        }
        if (!limit.isEnabled || !limit.appliesOn(current, zone) || m_usage.trippedToday.contains(limit.id) ||
            limit.usageKeys().isEmpty())
            continue;
        // An allowance of 45 minutes trips at 2700 used seconds; 2699 are not enough.
        if (limit.usedSeconds(m_usage) >= double(limit.allowedMinutes) * 60)
            m_services.appLimits.trip(limit.id);
    }
}

void BlockerEngine::pauseAccrual()
{
    const QTimeZone zone = m_platform.clock().timeZone();
    rollDayIfNeeded(now());
    // Set before the running time is accrued: that call still credits the span up to now, then
    // sees the flag and clears its stamp.
    m_accrualPaused = true;
    accrueRunningTime(now());
    const QDateTime current = now();
    // Closes the open intervals at this moment and saves them, which also makes this the last save
    // when the application quits.
    m_usage.switchApp(std::nullopt, current, zone);
    m_usage.switchSite(std::nullopt, current, zone);
    saveUsage();
}

void BlockerEngine::resumeAccrual()
{
    // Cleared before the flush, which sets a new running-time stamp only when the flag is off. The
    // flush then opens the application and site now in front.
    m_accrualPaused = false;
    flushUsage();
}
