#pragma once

#include "backend/ParentalFeatureCatalog.h"
#include "backend/Restriction.h"
#include "lock/PinGate.h"
#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class RestrictionRepositoryProtocol;

namespace platform {
class Clock;
}

// The editor of ONE supervised child device's protections on a parent's Mac: it loads the device's
// restrictions from the account service, derives the on/off state of every catalogue feature, the
// blocked websites and the blocked applications, and writes every switch and edit back through the
// restriction repository, showing the change at once and taking it back when the service refuses.
// The five protection tabs observe it; the parental screen makes a new one for every selection.
//
// Turning a protection off, removing a website or a limit and unblocking an application go through
// `pinGate` (the parent's PIN, when one is set) in the request operations themselves, whatever drew
// the control. GUI thread only.
class ChildDeviceControlViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the parental screen for the selected child device")

    // The device: {id, uniqueDeviceId, deviceName, deviceType (raw value), childUserName, childUserEmail,
    // dnsUrl, installedApps: [{packageName, appName, isSystemApp}]}.
    Q_PROPERTY(QVariantMap device READ deviceMap NOTIFY deviceChanged)
    // Feature id -> bool, as shown to the parent.
    Q_PROPERTY(QVariantMap featureStates READ featureStatesMap NOTIFY featureStatesChanged)
    Q_PROPERTY(QStringList blockedUrls READ blockedUrls NOTIFY blockedUrlsChanged)
    // The APP items of "custom_app_blocker", each {id, value, blockingMode ("QUICK", "ALWAYS",
    // "SCHEDULE" or ""), startTimestamp ("" when none), duration (-1 when none), isUsageLimit, name,
    // schedules: [{name, startTime, endTime, daysOfWeek: [raw], daysSummary, isEnabled}]}.
    Q_PROPERTY(QVariantList blockedApps READ blockedAppsList NOTIFY blockedAppsChanged)
    // The same maps, limited to the daily usage limits, in order.
    Q_PROPERTY(QVariantList usageLimitItems READ usageLimitItemsList NOTIFY blockedAppsChanged)
    Q_PROPERTY(QStringList blockedPackageNames READ blockedPackageNamesList NOTIFY blockedAppsChanged)
    Q_PROPERTY(QStringList usageLimitedPackageNames READ usageLimitedPackageNamesList NOTIFY blockedAppsChanged)
    // The device's applications without system applications: [{packageName, appName, isSystemApp}].
    Q_PROPERTY(QVariantList userInstalledApps READ userInstalledAppsList NOTIFY deviceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    // Empty when absent.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString successMessage READ successMessageText NOTIFY successMessageChanged)
    // The PIN in front of every turn-off, removal and unblock (show it with PinGateCover).
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)

public:
    static constexpr const char* appBlockerFeature = "custom_app_blocker";
    static constexpr const char* siteBlockerFeature = "custom_site_blocking";
    static constexpr const char* usageLimitFeature = "usage_limit_blocker";

    // `pinGate` null: a gate over the shared PIN manager. `clock` null: the system clock.
    ChildDeviceControlViewModel(ChildDevice device, RestrictionRepositoryProtocol& repository,
                                platform::Clock* clock = nullptr, PinGate* pinGate = nullptr,
                                QObject* parent = nullptr);
    ~ChildDeviceControlViewModel() override;

    // ---- State ----------------------------------------------------------------------------------
    const ChildDevice& device() const { return m_device; }
    // A refreshed record of the same device (the list was reloaded); restrictions are not reloaded.
    void setDevice(ChildDevice device);
    const QList<Restriction>& restrictions() const { return m_restrictions; }
    const QHash<QString, bool>& featureStates() const { return m_featureStates; }
    const QStringList& blockedUrls() const { return m_blockedUrls; }
    const QList<RestrictedItem>& blockedApps() const { return m_blockedApps; }
    bool isLoading() const { return m_isLoading; }
    bool isSyncing() const { return m_isSyncing; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    const std::optional<QString>& successMessage() const { return m_successMessage; }
    PinGate* pinGate() const { return m_pinGate; }

    // The feature's state, false when it has none.
    Q_INVOKABLE bool isFeatureEnabled(const QString& featureId) const;
    bool isAppInstalled(const QString& packageName) const;
    QList<InstalledApp> userInstalledApps() const;
    QSet<QString> blockedPackageNames() const;
    QList<RestrictedItem> usageLimitItems() const;
    QSet<QString> usageLimitedPackageNames() const;
    // Recomputes the blocked websites, the blocked applications and the feature states from
    // `restrictions`.
    void deriveState();
    // The screen clears both messages when the parent dismisses the error alert.
    Q_INVOKABLE void clearMessages();

    // ---- Operations (awaitable; none throws) -----------------------------------------------------
    QCoro::Task<void> loadRestrictions();
    QCoro::Task<void> toggleFeature(QString featureId, bool enabled);
    QCoro::Task<void> applyFeatureToggle(QString featureId, std::optional<FeatureConfig> feature, bool enabled);
    QCoro::Task<void> addBlockedUrl(QString url);
    QCoro::Task<void> removeBlockedUrl(QString url);
    QCoro::Task<void> blockApp(QString packageName, BlockingMode mode, std::optional<qint64> durationMinutes);
    QCoro::Task<void> updateAppSchedules(QString packageName, QList<BlockSchedule> schedules);
    QCoro::Task<void> unblockApp(QString packageName);
    QCoro::Task<void> setUsageLimit(InstalledApp app, qint64 minutes);
    QCoro::Task<void> updateUsageLimit(QString packageName, qint64 minutes);
    QCoro::Task<void> disableUsageLimits();
    // Removes every quick block whose time is over, in one edit of "custom_app_blocker".
    QCoro::Task<void> removeExpiredQuickBlocks();

    // ---- From QML: each starts its operation and returns at once. Turning off, removing and
    // unblocking go through the PIN gate first. -----------------------------------------------------
    Q_INVOKABLE void requestLoadRestrictions();
    // Turning on writes at once; turning off asks the PIN.
    Q_INVOKABLE void requestToggleFeature(const QString& featureId, bool enabled);
    Q_INVOKABLE void requestAddBlockedUrl(const QString& url);
    Q_INVOKABLE void requestRemoveBlockedUrl(const QString& url);
    // `mode` "QUICK", "ALWAYS" or "SCHEDULE"; `durationMinutes` < 0 for none.
    Q_INVOKABLE void requestBlockApp(const QString& packageName, const QString& mode, int durationMinutes);
    // `schedules`: [{name, startTime, endTime, daysOfWeek: [raw], isEnabled}].
    Q_INVOKABLE void requestUpdateAppSchedules(const QString& packageName, const QVariantList& schedules);
    Q_INVOKABLE void requestUnblockApp(const QString& packageName);
    Q_INVOKABLE void requestSetUsageLimit(const QString& packageName, int minutes);
    Q_INVOKABLE void requestUpdateUsageLimit(const QString& packageName, int minutes);
    Q_INVOKABLE void requestRemoveUsageLimit(const QString& packageName);
    Q_INVOKABLE void requestDisableUsageLimits();
    Q_INVOKABLE void requestRemoveExpiredQuickBlocks();

    // "45m", "2h", "1.5h".
    static QString formatLimitDuration(qint64 minutes);

signals:
    void deviceChanged();
    void featureStatesChanged();
    void blockedUrlsChanged();
    void blockedAppsChanged();
    void isLoadingChanged();
    void isSyncingChanged();
    void errorMessageChanged();
    void successMessageChanged();

private:
    QVariantMap deviceMap() const;
    QVariantMap featureStatesMap() const;
    QVariantList blockedAppsList() const;
    QVariantList usageLimitItemsList() const;
    QStringList blockedPackageNamesList() const;
    QStringList usageLimitedPackageNamesList() const;
    QVariantList userInstalledAppsList() const;
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    QString successMessageText() const { return m_successMessage.value_or(QString()); }

    ChildDevice m_device;
    RestrictionRepositoryProtocol& m_repository;
    platform::Clock* m_clock = nullptr;
    PinGate* m_pinGate = nullptr;

    QList<Restriction> m_restrictions;
    QHash<QString, bool> m_featureStates;
    QStringList m_blockedUrls;
    QList<RestrictedItem> m_blockedApps;
    bool m_isLoading = false;
    bool m_isSyncing = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    // Each load bumps it; an older load's answer is dropped.
    quint64 m_loadGeneration = 0;
};
