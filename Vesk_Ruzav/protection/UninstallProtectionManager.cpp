#include "protection/UninstallProtectionManager.h"

#include "account/DeviceRoleStore.h"
#include "platform/Platform.h"
#include "protection/InstallTrust.h"
#include "ui-kit/Localization.h"

#include <QUrl>

#include <cmath>
#include <syslog.h>

namespace {

UninstallProtectionManager* sharedUninstallProtectionManager = nullptr;

QString latin(const char* text) { return QString::fromLatin1(text); }

void writeSystemLog(const QString& line) { ::syslog(LOG_WARNING, "%s", line.toUtf8().constData()); }

// The agent's status, except that a daemon waiting for approval (the system's, or the administrator's
// consent to its units) makes both wait: the user has something to approve either way.
platform::ServiceStatus uninstallShownStatus(const RelaunchRuzavAgent& agent, const RelaunchRuzavAgent& daemon)
{
    const platform::ServiceStatus status = agent.status();
    if (status == platform::ServiceStatus::enabled && daemon.status() == platform::ServiceStatus::requiresApproval)
        return platform::ServiceStatus::requiresApproval;
    return status;
}

} // namespace

UninstallProtectionManager::UninstallProtectionManager(platform::Platform& platform, ProtectionStore store,
                                                       std::unique_ptr<RelaunchRuzavAgent> agent,
                                                       std::unique_ptr<RelaunchRuzavAgent> daemon, Hooks hooks,
                                                       QObject* parent)
    : QObject(parent)
    , m_platform(platform)
    , m_store(std::move(store))
    , m_agent(std::move(agent))
    , m_daemon(std::move(daemon))
    , m_hooks(std::move(hooks))
{
    if (!m_hooks.orgEnabledGuards) {
        platform::Defaults& defaults = m_platform.standardDefaults();
        m_hooks.orgEnabledGuards = [&defaults] {
            const QStringList guards = defaults.stringArray(latin(orgEnabledGuardsKey)).value_or(QStringList());
            return QSet<QString>(guards.cbegin(), guards.cend());
        };
    }
    if (!m_hooks.systemLog)
        m_hooks.systemLog = writeSystemLog;

    m_agentStatus = uninstallShownStatus(*m_agent, *m_daemon);

    const ProtectionLoad loaded = m_store.load();
    switch (loaded.kind) {
    case ProtectionLoad::Kind::trusted:
        m_snapshot = loaded.snapshot;
        m_trusted = true;
        m_available = true;
        break;
    case ProtectionLoad::Kind::unreadable:
        // A read failure must never look like "off": protection counts as on, and nothing is written.
        m_snapshot = ProtectionSnapshot{true, std::nullopt, false, std::nullopt};
        m_available = true;
        break;
    case ProtectionLoad::Kind::unavailable:
        m_snapshot = ProtectionSnapshot{};
        break;
    }
    m_state = deriveState(m_snapshot);

    // At launch services are registered when needed but never removed.
    applyServices(false);
    startCooldownTimer();

    m_didBecomeActiveObserver = m_platform.defaultCenter().addObserver(
        latin(applicationDidBecomeActive), [this](const platform::Notification&) { refreshAgentStatus(); });
    m_policyChangedObserver = m_platform.defaultCenter().addObserver(
        latin(blockingPolicyChanged), [this](const platform::Notification&) { applyOrganisationPolicy(); });
    m_consentFinishedObserver = m_platform.defaultCenter().addObserver(
        latin(platform::service_notification::consentFinished), [this](const platform::Notification& notification) {
            consentFinished(notification.userInfo.value(QStringLiteral("error")).toString());
        });

    applyOrganisationPolicy();
}

UninstallProtectionManager::~UninstallProtectionManager()
{
    if (sharedUninstallProtectionManager == this)
        sharedUninstallProtectionManager = nullptr;
}

std::unique_ptr<UninstallProtectionManager> UninstallProtectionManager::create(platform::Platform& platform, Hooks hooks)
{
    auto& services = platform.serviceManager();
    return std::make_unique<UninstallProtectionManager>(
        platform, ProtectionStore::keychain(platform.keychain(), platform.standardDefaults()),
        std::make_unique<ServiceManagerAgent>(services, platform::ServiceKind::agent, latin(agentPlistName)),
        std::make_unique<ServiceManagerAgent>(services, platform::ServiceKind::daemon, latin(daemonPlistName)),
        std::move(hooks));
}

UninstallProtectionManager* UninstallProtectionManager::shared() { return sharedUninstallProtectionManager; }

void UninstallProtectionManager::setShared(UninstallProtectionManager* instance) { sharedUninstallProtectionManager = instance; }

void UninstallProtectionManager::setRestrictionFeatureIds(std::function<std::optional<QStringList>()> hook)
{
    m_hooks.restrictionFeatureIds = std::move(hook);
}

void UninstallProtectionManager::setCurrentAccountId(std::function<std::optional<QString>()> hook)
{
    m_hooks.currentAccountId = std::move(hook);
    emit cooldownSkipOfferedChanged();
}

void UninstallProtectionManager::setCooldownWhitelistIds(std::function<QStringList()> hook)
{
    m_hooks.cooldownWhitelistIds = std::move(hook);
    emit cooldownSkipOfferedChanged();
}

QDateTime UninstallProtectionManager::now() const { return m_platform.clock().now(); }

UninstallProtectionManager::ProtectionState UninstallProtectionManager::deriveState(const ProtectionSnapshot& snapshot) const
{
    if (!snapshot.armed)
        return {State::off, std::nullopt};
    if (!snapshot.cooldownStartedAt)
        return {State::armed, std::nullopt};
    const QDateTime start =
        QDateTime::fromMSecsSinceEpoch(qint64(std::llround(*snapshot.cooldownStartedAt * 1000.0)), QTimeZone::utc());
    const bool expired = measuredCooldown(snapshot, start) >= std::chrono::milliseconds(cooldownLength).count();
    return {expired ? State::cooldownExpired : State::cooldownActive, start};
}

qint64 UninstallProtectionManager::measuredCooldown(const ProtectionSnapshot& snapshot, const QDateTime& start) const
{
    // A cooldown of an earlier version knows only its start on the wall clock.
    if (!snapshot.cooldownUptime || !snapshot.cooldownCredited)
        return start.msecsTo(now());
    // The monotonic count, which no setting of the clock moves. Since the checkpoint it never reads more
    // than the time gone by: after a reboot it starts again from zero, and only the time since the boot
    // is added.
    const qint64 uptime = m_platform.clock().elapsed().count();
    const qint64 since = uptime >= *snapshot.cooldownUptime ? uptime - *snapshot.cooldownUptime : uptime;
    return *snapshot.cooldownCredited + since;
}

void UninstallProtectionManager::setState(ProtectionState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged();
    emit remainingCooldownChanged();
}

void UninstallProtectionManager::setLastAgentError(const QString& text)
{
    if (text == m_lastAgentError)
        return;
    const bool healthy = isAgentHealthy();
    m_lastAgentError = text;
    emit lastAgentErrorChanged();
    if (healthy != isAgentHealthy())
        emit agentHealthChanged();
}

void UninstallProtectionManager::consentFinished(const QString& error)
{
    // Only the daemon's units ask the administrator, and only once the agent's registration succeeded:
    // what was shown was the daemon's wait. The services are not applied again here, so a consent that
    // failed is not asked again at once.
    if (m_available) {
        if (!error.isEmpty())
            setLastAgentError(error);
        else
            setLastAgentError(m_saveFailed ? appLocalized(latin(saveFailedText)) : QString());
    }
    refreshAgentStatus();
}

void UninstallProtectionManager::refreshAgentStatus()
{
    const platform::ServiceStatus status = uninstallShownStatus(*m_agent, *m_daemon);
    if (status == m_agentStatus)
        return;
    const bool healthy = isAgentHealthy();
    m_agentStatus = status;
    emit agentStatusChanged();
    if (healthy != isAgentHealthy())
        emit agentHealthChanged();
}

void UninstallProtectionManager::persist()
{
    if (!m_available || !m_trusted)
        return;
    m_saveFailed = !m_store.save(m_snapshot);
    if (!m_saveFailed)
        return;
    m_hooks.systemLog(latin(saveFailedLogLine));
    // Shown at once, not only at the next service pass, so that no caller takes the change for stored;
    // a registration error already shown stays.
    if (m_lastAgentError.isEmpty())
        setLastAgentError(appLocalized(latin(saveFailedText)));
}

void UninstallProtectionManager::applyServices(bool allowUnregister)
{
    if (!m_available) {
        refreshAgentStatus();
        return;
    }
    if (m_state.kind != State::off) {
        if (const std::optional<QString> untrusted = untrustedInstallText()) {
            setLastAgentError(*untrusted);
            refreshAgentStatus();
            return;
        }
    }
    std::optional<QString> failure = applyService(*m_agent, allowUnregister);
    if (!failure)
        failure = applyService(*m_daemon, allowUnregister);
    if (failure)
        setLastAgentError(*failure);
    else
        setLastAgentError(m_saveFailed ? appLocalized(latin(saveFailedText)) : QString());
    refreshAgentStatus();
}

std::optional<QString> UninstallProtectionManager::untrustedInstallText() const
{
    const QString bundle = m_platform.mainBundlePath();
    const QString applications = m_platform.paths().fixed(QStringLiteral("/Applications"));
    if (install_trust::isTrustedInstall(bundle, applications))
        return std::nullopt;
    return appLocalized(
        latin(install_trust::isTrustedLocation(bundle, applications) ? askAdministratorText : moveToApplicationsText));
}

std::optional<QString> UninstallProtectionManager::applyService(RelaunchRuzavAgent& service, bool allowUnregister)
{
    QString error;
    switch (m_state.kind) {
    case State::cooldownActive:
    case State::cooldownExpired:
        // A running cooldown keeps both services as they are.
        return std::nullopt;
    case State::off:
        if (allowUnregister && service.status() != platform::ServiceStatus::notRegistered
            && !service.unregisterService(&error))
            return error;
        return std::nullopt;
    case State::armed: {
        const platform::ServiceStatus status = service.status();
        if (status == platform::ServiceStatus::enabled || status == platform::ServiceStatus::requiresApproval)
            return std::nullopt;
        if (!service.registerService(&error))
            return error;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

void UninstallProtectionManager::arm()
{
    m_snapshot.armed = true;
    m_snapshot.cooldownStartedAt.reset();
    m_snapshot.armedBy = m_hooks.currentAccountId ? m_hooks.currentAccountId() : std::nullopt;
    setState({State::armed, std::nullopt});
    persist();
    applyServices(true);
}

void UninstallProtectionManager::disarm()
{
    m_snapshot = ProtectionSnapshot{};
    setState({State::off, std::nullopt});
    persist();
    applyServices(true);
    stopCooldownTimer();
}

void UninstallProtectionManager::startCooldown()
{
    if (orgRequiresUninstallProtection() || isChildRoleStored() || !canReleaseUninstallProtection())
        return;
    if (m_state.kind != State::armed)
        return;
    const QDateTime start = now();
    m_snapshot.cooldownStartedAt = double(start.toMSecsSinceEpoch()) / 1000.0;
    m_snapshot.cooldownUptime = m_platform.clock().elapsed().count();
    m_snapshot.cooldownCredited = 0;
    persist();
    setState({State::cooldownActive, start});
    startCooldownTimer();
}

void UninstallProtectionManager::cancelCooldown()
{
    if (m_state.kind == State::off)
        return;
    m_snapshot.cooldownStartedAt.reset();
    m_snapshot.cooldownUptime.reset();
    m_snapshot.cooldownCredited.reset();
    persist();
    setState({State::armed, std::nullopt});
    stopCooldownTimer();
}

void UninstallProtectionManager::skipCooldown()
{
    if (m_state.kind != State::cooldownActive)
        return;
    const QDateTime start = now().addSecs(-skipOffset.count());
    m_snapshot.cooldownStartedAt = double(start.toMSecsSinceEpoch()) / 1000.0;
    m_snapshot.cooldownUptime = m_platform.clock().elapsed().count();
    m_snapshot.cooldownCredited = std::chrono::milliseconds(skipOffset).count();
    persist();
    setState({State::cooldownExpired, start});
    stopCooldownTimer();
}

void UninstallProtectionManager::stopCooldownTimer() { m_timer.reset(); }

void UninstallProtectionManager::startCooldownTimer()
{
    stopCooldownTimer();
    if (m_state.kind != State::cooldownActive)
        return;
    // The timer belongs to the manager: destroying the manager cancels it.
    m_timer = m_platform.clock().repeating(cooldownTickInterval, [this] { cooldownTick(); });
}

void UninstallProtectionManager::cooldownTick()
{
    if (m_state.kind != State::cooldownActive || !m_state.start) {
        stopCooldownTimer();
        return;
    }
    const qint64 measured = measuredCooldown(m_snapshot, *m_state.start);
    if (measured < std::chrono::milliseconds(cooldownLength).count()) {
        // What has been measured is kept now and then, so that a reboot loses at most a step of it.
        if (m_snapshot.cooldownUptime && m_snapshot.cooldownCredited
            && measured - *m_snapshot.cooldownCredited >= std::chrono::milliseconds(cooldownCheckpoint).count()) {
            m_snapshot.cooldownCredited = measured;
            m_snapshot.cooldownUptime = m_platform.clock().elapsed().count();
            persist();
        }
        emit remainingCooldownChanged();
        return;
    }
    setState({State::cooldownExpired, m_state.start});
    stopCooldownTimer();
}

void UninstallProtectionManager::applyOrganisationPolicy()
{
    if (!orgRequiresUninstallProtection()) {
        if (m_snapshot.orgArmed && canReleaseUninstallProtection())
            disarm();
        return;
    }
    if (!m_platform.standardDefaults().boolValue(latin(hasCompletedOnboardingKey)))
        return;
    if (m_state.kind == State::off) {
        m_snapshot.orgArmed = true;
        arm();
        return;
    }
    if (isChildRoleStored() && !m_snapshot.orgArmed) {
        m_snapshot.orgArmed = true;
        persist();
    }
}

bool UninstallProtectionManager::orgRequiresUninstallProtection() const
{
    if (DeviceRoleStore(m_platform.keychain()).current() == DeviceRole::personal)
        return false;
    return m_hooks.orgEnabledGuards().contains(latin(orgGuardId));
}

bool UninstallProtectionManager::canReleaseUninstallProtection() const
{
    const DeviceRoleStore::RawRole raw = DeviceRoleStore(m_platform.keychain()).readRaw();
    if (raw.status == platform::keychain::itemNotFound)
        return true;
    if (raw.status == platform::keychain::success && raw.text == QLatin1String("personal"))
        return true;
    const std::optional<QStringList> features =
        m_hooks.restrictionFeatureIds ? m_hooks.restrictionFeatureIds() : std::nullopt;
    return features && !features->contains(latin(orgGuardId));
}

DeviceRole UninstallProtectionManager::storedRole() const { return DeviceRoleStore(m_platform.keychain()).current(); }

bool UninstallProtectionManager::isChildRoleStored() const
{
    return DeviceRoleStore(m_platform.keychain()).current() == DeviceRole::familyChild;
}

bool UninstallProtectionManager::isPersonalRoleStored() const
{
    const DeviceRoleStore::RawRole raw = DeviceRoleStore(m_platform.keychain()).readRaw();
    if (raw.status == platform::keychain::itemNotFound)
        return true;
    if (raw.status != platform::keychain::success)
        return false;
    return raw.text == QLatin1String("personal");
}

void UninstallProtectionManager::adoptOwner(const QString& accountId)
{
    // Called with each profile the account service delivers: what "Skip cooldown" is judged against.
    if (m_fetchedProfileId != accountId) {
        m_fetchedProfileId = accountId;
        emit cooldownSkipOfferedChanged();
    }
    if (!m_trusted || !m_snapshot.armed || m_snapshot.armedBy || !isPersonalRoleStored())
        return;
    m_snapshot.armedBy = accountId;
    if (m_available)
        persist();
}

void UninstallProtectionManager::refresh()
{
    if (m_saveFailed && m_available && m_trusted) {
        m_saveFailed = !m_store.save(m_snapshot);
        if (m_saveFailed)
            m_hooks.systemLog(latin(saveFailedLogLine));
    }
    applyServices(true);
    refreshAgentStatus();
}

std::chrono::milliseconds UninstallProtectionManager::remainingCooldown() const
{
    if (m_state.kind != State::cooldownActive || !m_state.start)
        return std::chrono::milliseconds(0);
    const qint64 left = std::chrono::milliseconds(cooldownLength).count() - measuredCooldown(m_snapshot, *m_state.start);
    return std::chrono::milliseconds(std::max<qint64>(0, left));
}

int UninstallProtectionManager::remainingCooldownSeconds() const
{
    return int(std::chrono::duration_cast<std::chrono::seconds>(remainingCooldown()).count());
}

bool UninstallProtectionManager::isAgentHealthy() const
{
    return m_agentStatus == platform::ServiceStatus::enabled && m_lastAgentError.isEmpty();
}

bool UninstallProtectionManager::isCooldownSkipOffered() const
{
    if (!m_fetchedProfileId || m_fetchedProfileId->isEmpty() || !m_hooks.currentAccountId || !m_hooks.cooldownWhitelistIds)
        return false;
    // The signed-in account must still be the one whose profile was fetched (not signed out since, nor
    // another account shown from its cache).
    if (m_hooks.currentAccountId() != m_fetchedProfileId)
        return false;
    return m_hooks.cooldownWhitelistIds().contains(*m_fetchedProfileId);
}

bool UninstallProtectionManager::openLoginItemsSettings()
{
    return m_platform.desktopSettingsOpener().open(platform::DesktopSettingsPage::startAtLogin);
}

bool UninstallProtectionManager::approveServices()
{
    bool needsSettings = false;
    bool askedAgain = false;
    std::optional<QString> failure;
    for (RelaunchRuzavAgent* service : {m_agent.get(), m_daemon.get()}) {
        if (service->status() != platform::ServiceStatus::requiresApproval)
            continue;
        if (!service->approvalIsAskedAgainByRegistering()) {
            needsSettings = true;
            continue;
        }
        // Asked again as applyServices would register: while protection is on, from the trusted install.
        if (!m_available || m_state.kind == State::off)
            continue;
        askedAgain = true;
        if (const std::optional<QString> untrusted = untrustedInstallText()) {
            failure = untrusted;
            break;
        }
        QString error;
        if (!service->registerService(&error) && !failure)
            failure = error;
    }
    // As after a registration: the wait for the consent (or a failure) is the last error, until the
    // consent's end reads the status again.
    if (askedAgain)
        setLastAgentError(failure.value_or(m_saveFailed ? appLocalized(latin(saveFailedText)) : QString()));
    refreshAgentStatus();
    return !needsSettings || openLoginItemsSettings();
}
