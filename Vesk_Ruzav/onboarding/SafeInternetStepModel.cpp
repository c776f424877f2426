#include "onboarding/SafeInternetStepModel.h"

#include "account/SignInFailure.h"

#include "backend/OnboardingAnalytics.h"
#include "blocking/OrgPolicy.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/Defaults.h"
#include "platform/Platform.h"
#include "platform/Workspace.h"
#include "safe-internet/OrgDnsLevelApplier.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "safe-internet/SystemSettingsRuzav.h"
#include "session/VeskIdManager.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<SafeInternetStepEnvironment>& sharedSafeInternetStepModelEnvironment()
{
    static std::optional<SafeInternetStepEnvironment> environment;
    return environment;
}

QString latin(const char* text) { return QString::fromLatin1(text); }

constexpr int scrollThresholds[] = {25, 50, 75, 100};

} // namespace

SafeInternetStepEnvironment SafeInternetStepEnvironment::over(platform::Platform& platform, VeskIdManager& account,
                                                              const SafeInternetStrictRule& strictRule,
                                                              PinCodeManager* pins)
{
    SafeInternetStepEnvironment environment;
    environment.dnsSettings = &platform.dnsSettingsManager();
    environment.dnsControl = &platform.dnsConfigurationControl();
    environment.standardDefaults = &platform.standardDefaults();
    environment.clock = &platform.clock();
    environment.defaultCenter = &platform.defaultCenter();
    environment.analytics = &platform.productAnalytics();
    environment.commonProperties = [] {
        const OnboardingAnalytics* funnel = OnboardingAnalytics::shared();
        return funnel ? funnel->commonProperties() : QVariantMap();
    };
    environment.makeLevelSelection = [strictRule, pins](QList<Resolver> servers, ProtectionLevel level) {
        return std::make_unique<ProtectionLevelSelectionModel>(std::move(servers), level, strictRule, pins);
    };
    QPointer<VeskIdManager> manager(&account);
    environment.login = [manager]() -> QCoro::Task<void> {
        if (manager)
            co_await manager->login();
    };
    environment.isAuthenticated = [manager] { return manager && manager->isAuthenticated(); };
    environment.observeSignOut = [manager](QObject* receiver, std::function<void()> signedOut) {
        if (!manager)
            return;
        auto signedIn = std::make_shared<bool>(manager->isAuthenticated());
        QObject::connect(manager, &VeskIdManager::authStateChanged, receiver, [manager, signedIn, signedOut] {
            const bool now = manager && manager->isAuthenticated();
            const bool ended = *signedIn && !now;
            *signedIn = now;
            if (ended)
                signedOut();
        });
    };
    environment.pauseNetworkGuard = [](bool paused) {
        if (SystemSettingsRuzav* guard = SystemSettingsRuzav::shared()) {
            guard->safeInternetStepActive = paused;
            guard->evaluate();
        }
    };
    return environment;
}

void SafeInternetStepModel::setSharedEnvironment(std::optional<SafeInternetStepEnvironment> environment)
{
    sharedSafeInternetStepModelEnvironment() = std::move(environment);
}

SafeInternetStepModel::SafeInternetStepModel(QObject* parent)
    : SafeInternetStepModel(sharedSafeInternetStepModelEnvironment().value_or(SafeInternetStepEnvironment{}), parent)
{
}

SafeInternetStepModel::SafeInternetStepModel(SafeInternetStepEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_result(new ResultSheetPresentation(this))
    , m_alive(std::make_shared<bool>(true))
{
    if (m_env.observeReview)
        m_env.observeReview(this, [this] { emit reviewChanged(); });
    if (m_env.observeSignOut)
        m_env.observeSignOut(this, [this] { setPausingGuard(false); });
}

SafeInternetStepModel::~SafeInternetStepModel()
{
    *m_alive = false;
    setPausingGuard(false);
}

void SafeInternetStepModel::setRequiresSetup(bool requiresSetup)
{
    if (requiresSetup == m_requiresSetup)
        return;
    m_requiresSetup = requiresSetup;
    emit stateChanged();
    emit reviewChanged();
}

QString SafeInternetStepModel::primaryAction() const
{
    if (m_wasEnabled)
        return {};
    return m_selectedProtection != ProtectionLevel::none ? QStringLiteral("finishSetup") : QStringLiteral("setUp");
}

QString SafeInternetStepModel::secondaryAction() const
{
    if (!m_requiresSetup)
        return QStringLiteral("signIn");
    return m_wasEnabled ? QStringLiteral("continue") : QString();
}

bool SafeInternetStepModel::isReviewMode() const
{
    return !m_requiresSetup && m_env.isUnderReview && m_env.isUnderReview();
}

QString SafeInternetStepModel::levelCaseName(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return QStringLiteral("none");
    case ProtectionLevel::strong:
        return QStringLiteral("strong");
    case ProtectionLevel::moderate:
        return QStringLiteral("moderate");
    case ProtectionLevel::weak:
        return QStringLiteral("weak");
    }
    return QStringLiteral("none");
}

void SafeInternetStepModel::record(const char* event, const QVariantMap& properties)
{
    if (!m_env.analytics)
        return;
    QVariantMap merged = m_env.commonProperties ? m_env.commonProperties() : QVariantMap();
    for (auto it = properties.cbegin(); it != properties.cend(); ++it)
        merged.insert(it.key(), it.value());
    m_env.analytics->capture(latin(event), merged);
}

QList<Resolver> SafeInternetStepModel::servers() const
{
    if (!m_env.standardDefaults || !m_env.clock)
        return {};
    return ResolverStore(*m_env.standardDefaults, *m_env.clock).servers();
}

std::optional<QUuid> SafeInternetStepModel::usedID() const
{
    if (!m_env.standardDefaults || !m_env.clock)
        return std::nullopt;
    return ResolverStore(*m_env.standardDefaults, *m_env.clock).usedID();
}

void SafeInternetStepModel::setUsedID(const std::optional<QUuid>& id)
{
    if (m_env.standardDefaults && m_env.clock)
        ResolverStore(*m_env.standardDefaults, *m_env.clock).setUsedID(id);
}

ProtectionLevel SafeInternetStepModel::levelOfUsedID() const
{
    const std::optional<QUuid> id = usedID();
    const std::optional<Resolver> resolver = id ? resolverWithID(servers(), *id) : std::nullopt;
    return resolver ? resolver->level : ProtectionLevel::none;
}

void SafeInternetStepModel::setPausingGuard(bool paused)
{
    if (paused == m_pausing)
        return;
    m_pausing = paused;
    if (m_env.pauseNetworkGuard)
        m_env.pauseNetworkGuard(paused);
}

void SafeInternetStepModel::appeared()
{
    record(viewedEvent);
    if (!m_didAdvance)
        setPausingGuard(true);
    if (!m_observing && m_env.defaultCenter) {
        m_observing = true;
        m_configurationObserver = m_env.defaultCenter->addObserver(
            latin(platform::DnsSettingsManager::configurationDidChangeNotification),
            [this](const platform::Notification&) { refreshDNSState(); });
        m_activeObserver = m_env.defaultCenter->addObserver(
            latin(platform::application_notification::didBecomeActive),
            [this](const platform::Notification&) { refreshDNSState(); });
    }
    refreshDNSState();
}

void SafeInternetStepModel::disappeared()
{
    setPausingGuard(false);
}

void SafeInternetStepModel::refreshDNSState()
{
    if (!m_env.dnsSettings)
        return;
    const std::shared_ptr<bool> alive = m_alive;
    m_env.dnsSettings->loadFromPreferences([this, alive](std::optional<platform::DnsSettingsError>) {
        // A failed load is not examined: what the manager holds is read as it is.
        if (*alive)
            applyLoad();
    });
}

void SafeInternetStepModel::applyLoad()
{
    platform::DnsSettingsManager& manager = *m_env.dnsSettings;
    if (!manager.dnsSettings() && !m_isSavingDNS) {
        m_wasEnabled = false;
        setUsedID(std::nullopt);
        m_selectedProtection = ProtectionLevel::none;
        emit stateChanged();
        return;
    }
    const bool enabled = manager.isEnabled();
    const bool activated = enabled && !m_wasEnabled;
    m_wasEnabled = enabled;
    m_selectedProtection = levelOfUsedID();
    emit stateChanged();
    if (activated) {
        record(activatedEvent);
        setShowHowTo(false);
        if (m_env.clock) {
            const std::shared_ptr<bool> alive = m_alive;
            m_congratsTimer = m_env.clock->singleShot(congratsDelay, [this, alive] {
                if (*alive)
                    setShowCongrats(true);
            });
        }
    }
}

void SafeInternetStepModel::setUp()
{
    record(setupTappedEvent);
    const std::optional<ProtectionLevel> fleetLevel = m_env.standardDefaults
        ? OrgDnsLevelApplier::parse(m_env.standardDefaults->string(latin(OrgDnsLevel::fleetProfileKey)))
        : std::nullopt;
    if (fleetLevel) {
        record(levelSelectedEvent, {{QStringLiteral("level"), levelCaseName(*fleetLevel)},
                                    {QStringLiteral("source"), QStringLiteral("fleet")}});
        installLevel(*fleetLevel);
        return;
    }
    if (!m_env.makeLevelSelection)
        return;
    m_levelSelection = m_env.makeLevelSelection(servers(), m_selectedProtection);
    m_levelSelection->setOnSelect([this](ProtectionLevel level) { selectLevel(level); });
    connect(m_levelSelection.get(), &ProtectionLevelSelectionModel::isPresentedChanged, this, [this] {
        if (m_levelSelection && !m_levelSelection->isPresented())
            setShowProtectionSelectionSheet(false);
    });
    m_showLevelChoice = true;
    emit sheetsChanged();
}

void SafeInternetStepModel::setShowProtectionSelectionSheet(bool shown)
{
    if (shown || !m_showLevelChoice)
        return;
    m_showLevelChoice = false;
    emit sheetsChanged();
}

void SafeInternetStepModel::selectLevel(const QString& levelRawValue)
{
    if (const std::optional<ProtectionLevel> level = protectionLevelFromRawValue(levelRawValue))
        selectLevel(*level);
}

void SafeInternetStepModel::selectLevel(ProtectionLevel level)
{
    record(levelSelectedEvent, {{QStringLiteral("level"), levelCaseName(level)}});
    setShowProtectionSelectionSheet(false);
    if (level == ProtectionLevel::none)
        removeDNSProfile();
    else
        installLevel(level);
}

void SafeInternetStepModel::installLevel(ProtectionLevel level)
{
    if (!m_env.dnsSettings || m_isSavingDNS)
        return;
    const QList<Resolver> resolvers = servers();
    const auto found = std::find_if(resolvers.cbegin(), resolvers.cend(),
                                    [level](const Resolver& resolver) { return resolver.level == level; });
    const std::optional<QList<platform::DnsOnDemandRule>> rules =
        found != resolvers.cend() ? found->neOnDemandRules() : std::nullopt;
    if (!rules) {
        // Nothing can be installed for this level: nothing is written, and the tutorial would lead nowhere.
        showSaveFailure();
        return;
    }
    const std::optional<QUuid> previousID = usedID();
    m_isSavingDNS = true;
    setUsedID(found->id);
    m_selectedProtection = level;
    emit stateChanged();

    platform::DnsSettingsManager& manager = *m_env.dnsSettings;
    manager.setDnsSettings(found->configuration.dnsSettings());
    manager.setOnDemandRules(*rules);
    const std::shared_ptr<bool> alive = m_alive;
    manager.saveToPreferences([this, alive, previousID](std::optional<platform::DnsSettingsError> error) {
        if (*alive)
            handleSaveResult(previousID, error);
    });
}

void SafeInternetStepModel::handleSaveResult(std::optional<QUuid> previousID,
                                             const std::optional<platform::DnsSettingsError>& error)
{
    m_isSavingDNS = false;
    if (!error || platform::dnsSettingsErrors::isUnchanged(*error)) {
        emit stateChanged();
        if (m_env.dnsControl) {
            // What follows arrives as the configuration's change notification; a refusal is logged and the
            // step keeps what the system reports.
            const std::shared_ptr<bool> alive = m_alive;
            m_env.dnsControl->setEnabledByUser(true, [this, alive](std::optional<platform::DnsSettingsError> refused) {
                if (*alive && refused)
                    m_logger.log(LogLevel::error, refused->localizedDescription);
            });
        }
        openHowTo();
        return;
    }
    m_logger.log(LogLevel::error, error->localizedDescription);
    record(saveFailedEvent, {{QStringLiteral("error"), error->localizedDescription},
                             {QStringLiteral("domain"), error->domain},
                             {QStringLiteral("code"), error->code}});
    // The chosen level was not installed: the selection goes back to what it was, and the next read
    // follows what the system holds.
    setUsedID(previousID);
    m_selectedProtection = levelOfUsedID();
    emit stateChanged();
    showSaveFailure(*error);
    refreshDNSState();
}

void SafeInternetStepModel::showSaveFailure(const std::optional<platform::DnsSettingsError>& error)
{
    namespace wire = platform::dnsWire;
    const bool noService = error && error->domain == QLatin1String(wire::serviceDomain)
                           && (error->code == wire::serviceUnavailable || error->code == wire::peerRefused);
    ResultSheetModel sheet;
    sheet.style = ResultSheetStyle::failure;
    sheet.title = latin(saveFailedTitle);
    sheet.subtitle = latin(noService ? noServiceSubtitle : saveFailedSubtitle);
    m_result->present(sheet);
}

void SafeInternetStepModel::removeDNSProfile()
{
    const std::optional<QUuid> previous = usedID();
    setUsedID(std::nullopt);
    m_selectedProtection = ProtectionLevel::none;
    emit stateChanged();
    if (!m_env.dnsSettings || !m_env.dnsSettings->dnsSettings())
        return;
    const std::shared_ptr<bool> alive = m_alive;
    m_env.dnsSettings->removeFromPreferences([this, alive, previous](std::optional<platform::DnsSettingsError> error) {
        if (!*alive)
            return;
        // Refused (a lock holds Safe Internet on): the selection keeps naming the configuration in force.
        if (error)
            setUsedID(previous);
        refreshDNSState();
    });
}

void SafeInternetStepModel::openHowTo()
{
    record(howToOpenedEvent);
    setShowHowTo(true);
}

void SafeInternetStepModel::closeHowTo()
{
    setShowHowTo(false);
}

void SafeInternetStepModel::setShowHowTo(bool shown)
{
    if (shown == m_showHowTo)
        return;
    m_showHowTo = shown;
    emit sheetsChanged();
    if (!shown)
        record(howToDismissedEvent, {{QStringLiteral("dns_enabled"), m_wasEnabled}});
}

void SafeInternetStepModel::setShowCongrats(bool shown)
{
    if (shown == m_showCongrats)
        return;
    m_showCongrats = shown;
    emit sheetsChanged();
    if (shown) {
        record(congratsShownEvent);
        return;
    }
    m_congratsTimer.reset();
    if (m_didAdvance || !m_wasEnabled)
        return;
    record(congratsContinueEvent);
    if (m_requiresSetup)
        completeStep();
    else if (!m_isProcessing)
        startSignIn();
}

void SafeInternetStepModel::signIn()
{
    record(signInTappedEvent);
    if (m_isProcessing || m_didAdvance || !m_env.login)
        return;
    startSignIn();
}

void SafeInternetStepModel::startSignIn()
{
    if (m_env.login)
        runSignIn();
}

QCoro::Task<void> SafeInternetStepModel::runSignIn()
{
    const std::shared_ptr<bool> alive = m_alive;
    m_isProcessing = true;
    emit stateChanged();
    record(loginStartedEvent);
    // The outcome is read from the account below; a failure only says why on the sheet.
    QString reason = latin(loginFailedSubtitle);
    try {
        co_await m_env.login();
    } catch (const std::exception& error) {
        if (const QString named = SignInFailure::reason(error); !named.isEmpty())
            reason = named;
    } catch (...) {
    }
    if (!*alive)
        co_return;
    m_isProcessing = false;
    emit stateChanged();
    if (m_env.isAuthenticated && m_env.isAuthenticated()) {
        record(loginSucceededEvent);
        completeStep();
        co_return;
    }
    record(loginFailedEvent, {{QStringLiteral("reason"), QStringLiteral("no_token")}});
    if (isReviewMode()) {
        record(reviewBypassEvent);
        completeStep();
        co_return;
    }
    ResultSheetModel sheet;
    sheet.style = ResultSheetStyle::failure;
    sheet.title = latin(loginFailedTitle);
    sheet.subtitle = reason;
    m_result->present(sheet);
}

void SafeInternetStepModel::completeStep()
{
    if (m_didAdvance)
        return;
    m_didAdvance = true;
    setPausingGuard(false);
    m_congratsTimer.reset();
    emit stateChanged();
    emit completed(m_wasEnabled);
}

void SafeInternetStepModel::reviewClose()
{
    if (!isReviewMode() || m_isProcessing)
        return;
    record(reviewCloseEvent);
    completeStep();
}

void SafeInternetStepModel::trackScroll(double offset, double height)
{
    if (!(height > 0))
        return;
    const double depth = std::trunc((offset + visibleScrollHeight) / height * 100);
    for (int threshold : scrollThresholds) {
        if (depth >= threshold && !m_loggedDepths.contains(threshold)) {
            m_loggedDepths.insert(threshold);
            record(scrolledEvent, {{QStringLiteral("depth"), threshold}});
        }
    }
}
