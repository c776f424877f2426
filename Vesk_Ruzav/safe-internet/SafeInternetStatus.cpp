#include "safe-internet/SafeInternetStatus.h"

#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/DnsSettings.h"
#include "safe-internet/DnsSettingsCalls.h"

#include <QMetaObject>
#include <QPointer>

namespace {
SafeInternetStatus* sharedSafeInternetStatus = nullptr;
}

SafeInternetStatus::SafeInternetStatus(platform::Clock& clock, platform::Defaults& standardDefaults,
                                       platform::DnsSettingsManager& settingsManager,
                                       platform::NotificationCenter& defaultCenter, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_defaults(standardDefaults)
    , m_resolvers(standardDefaults, clock)
    , m_settings(settingsManager)
    , m_defaultCenter(defaultCenter)
{
}

SafeInternetStatus::~SafeInternetStatus()
{
    if (sharedSafeInternetStatus == this)
        sharedSafeInternetStatus = nullptr;
}

SafeInternetStatus* SafeInternetStatus::shared() { return sharedSafeInternetStatus; }
void SafeInternetStatus::setShared(SafeInternetStatus* instance) { sharedSafeInternetStatus = instance; }

void SafeInternetStatus::setPauseSource(std::function<bool()> isPaused) { m_isPaused = std::move(isPaused); }
void SafeInternetStatus::setGuardEvaluation(std::function<void()> evaluate) { m_evaluateGuard = std::move(evaluate); }
void SafeInternetStatus::setStatusReport(std::function<void(bool)> report) { m_statusReport = std::move(report); }

void SafeInternetStatus::start()
{
    if (m_timer)
        return;
    refresh();
    QPointer<SafeInternetStatus> self(this);
    const auto refreshLater = [self] {
        QMetaObject::invokeMethod(
            self, [self] {
                if (self)
                    self->refresh();
            },
            Qt::QueuedConnection);
    };
    m_timer = m_clock.repeating(refreshInterval, refreshLater);
    m_observers.push_back(m_defaultCenter.addObserver(
        QString::fromLatin1(platform::DnsSettingsManager::configurationDidChangeNotification),
        [refreshLater](const platform::Notification&) { refreshLater(); }));
    m_observers.push_back(m_defaultCenter.addObserver(QString::fromLatin1(applicationDidBecomeActive),
                                                      [refreshLater](const platform::Notification&) { refreshLater(); }));
}

bool SafeInternetStatus::hasProtectingSelection() const
{
    // A damaged resolver list costs only its damaged elements (see ResolverStore).
    const std::optional<Resolver> resolver = m_resolvers.selectedResolver();
    return resolver && resolver->level != ProtectionLevel::none;
}

QCoro::Task<> SafeInternetStatus::refresh()
{
    const bool protecting = hasProtectingSelection();
    QPointer<SafeInternetStatus> self(this);
    const std::optional<platform::DnsSettingsError> error = co_await loadDnsPreferences(m_settings);
    if (!self)
        co_return;

    State next = State::off;
    if (!error) {
        const bool enabled = m_settings.isEnabled();
        if (m_profileEnabled != enabled) {
            m_profileEnabled = enabled;
            emit profileEnabledChanged();
            if (m_evaluateGuard)
                m_evaluateGuard();
        }
        if (!m_settings.dnsSettings() || !protecting)
            next = State::off;
        else if (!enabled)
            next = State::pendingSetup;
        else if (m_isPaused && m_isPaused())
            next = State::paused;
        else
            next = State::on;
    }

    if (m_state != next) {
        m_state = next;
        emit stateChanged();
    }

    const bool filtering = next == State::on || next == State::paused;
    if (m_defaults.boolValue(QString::fromLatin1(profileOnKey)) != filtering) {
        m_defaults.set(QString::fromLatin1(profileOnKey), filtering);
        m_defaultCenter.post(QString::fromLatin1(policyChangedNotification));
        if (m_statusReport) {
            QMetaObject::invokeMethod(
                this, [report = m_statusReport] { report(false); }, Qt::QueuedConnection);
        }
    }
}
