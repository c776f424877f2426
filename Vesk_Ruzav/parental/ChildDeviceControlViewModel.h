#pragma once

#include "backend/ParentalFeatureCatalog.h"
#include "backend/Restriction.h"
#include "lock/PinGate.h"
#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class RestrictionRepositoryProtocol;

namespace platform {
class Clock;
class Timer;
} // namespace platform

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
    // True once a load has brought the device's restrictions (the lists above are the service's, not
    // the empty start).
    Q_PROPERTY(bool hasLoadedRestrictions READ hasLoadedRestrictions NOTIFY hasLoadedRestrictionsChanged)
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

    // How long a refused switch shows on before it flips back (the application is not installed).
    static constexpr std::chrono::milliseconds flipBackDelay{100};

    // `pinGate` null: a gate over the shared PIN manager. `clock` null: the system clock.
    ChildDeviceControlViewModel(ChildDevice device, RestrictionRepositoryProtocol& repository,
                                platform::Clock* clock = nullptr, PinGate* pinGate = nullptr,
                                QObject* parent = nullptr);
    ~ChildDeviceControlViewModel() override;

    // The time quick blocks start at and expire by: the application's trusted time (the composition
    // root installs it for every instance with setSharedTrustedNow; an instance's own source comes
    // first), the clock's time when none is installed.
    void setTrustedNow(std::function<QDateTime()> trustedNow);
    static void setSharedTrustedNow(std::function<QDateTime()> trustedNow);
    QDateTime trustedNow() const;

    // ---- State ----------------------------------------------------------------------------------
    const ChildDevice& device() const { return m_device; }
    // A refreshed record of the same device (the list was reloaded); restrictions are not reloaded.
    void setDevice(ChildDevice device);
    const QList<Restriction>& restrictions() const { return m_restrictions; }
    const QHash<QString, bool>& featureStates() const { return m_featureStates; }
    const QStringList& blockedUrls() const { return m_blockedUrls; }
    const QList<RestrictedItem>& blockedApps() const { return m_blockedApps; }
    bool isLoading() const { return m_isLoading; }
    bool hasLoadedRestrictions() const { return m_hasLoadedRestrictions; }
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
    // Switching a whole-application block on for an Android child whose installed applications lack it
    // is refused: the switch shows on, flips back after `flipBackDelay`, and nothing is written.
    QCoro::Task<void> toggleFeature(QString featureId, bool enabled);
    QCoro::Task<void> applyFeatureToggle(QString featureId, std::optional<FeatureConfig> feature, bool enabled);
    QCoro::Task<void> addBlockedUrl(QString url);
    QCoro::Task<void> removeBlockedUrl(QString url);
    QCoro::Task<void> blockApp(QString packageName, BlockingMode mode, std::optional<qint64> durationMinutes);
    QCoro::Task<void> updateAppSchedules(QString packageName, QList<BlockSchedule> schedules);
    // Removes the application's blocks; a daily limit of the same application stays.
    QCoro::Task<void> unblockApp(QString packageName);
    // Removes the application's daily limit; a block of the same application stays.
    QCoro::Task<void> removeUsageLimit(QString packageName);
    // Refused, with nothing sent, while the application is blocked (a limit never replaces a block).
    QCoro::Task<void> setUsageLimit(InstalledApp app, qint64 minutes);
    QCoro::Task<void> updateUsageLimit(QString packageName, qint64 minutes);
    // Switches "usage_limit_blocker" off; the limits stay stored and come back when it is switched on.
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
    // `mode` "QUICK" with its minutes (above 0) or "ALWAYS" with none (0 or less); a scheduled block
    // goes through requestUpdateAppSchedules. Anything else is refused with an error message.
    Q_INVOKABLE void requestBlockApp(const QString& packageName, const QString& mode, int durationMinutes);
    // `schedules`: [{name, startTime "HH:mm", endTime "HH:mm", daysOfWeek: [raw, at least one], isEnabled
    // (true when left out)}]; an empty list makes the block an always block.
    Q_INVOKABLE void requestUpdateAppSchedules(const QString& packageName, const QVariantList& schedules);
    Q_INVOKABLE void requestUnblockApp(const QString& packageName);
    // `minutes` above 0.
    Q_INVOKABLE void requestSetUsageLimit(const QString& packageName, int minutes);
    Q_INVOKABLE void requestUpdateUsageLimit(const QString& packageName, int minutes);
    Q_INVOKABLE void requestRemoveUsageLimit(const QString& packageName);
    Q_INVOKABLE void requestDisableUsageLimits();
    Q_INVOKABLE void requestRemoveExpiredQuickBlocks();

    // "45m", "2h", "1.5h".
    static QString formatLimitDuration(qint64 minutes);
    // A QUICK item with a start (ISO 8601, with or without fractional seconds) and a duration whose
    // end, start + duration minutes, is at or before `now`. Every other item never expires here, nor
    // one whose end cannot be counted (a start that does not parse, a duration beyond the date range).
    static bool isQuickBlockExpired(const RestrictedItem& item, const QDateTime& now);
    static bool isQuickBlockExpired(const std::optional<BlockingMode>& mode, const std::optional<QString>& start,
                                    const std::optional<qint64>& duration, const QDateTime& now);

signals:
    void deviceChanged();
    void featureStatesChanged();
    void blockedUrlsChanged();
    void blockedAppsChanged();
    void isLoadingChanged();
    void hasLoadedRestrictionsChanged();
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

    struct EditTexts {
        QString success;
        QString successLog;
        QString refusal;
        QString errorLog;
    };
    // What a write came to: the service's answer, or the error it threw.
    struct WriteOutcome {
        bool stored = false;
        std::exception_ptr failure;
    };
    static QCoro::Task<WriteOutcome> outcomeOf(QCoro::Task<bool> write);
    // The end of every edit: a thrown error undoes, shows its description and stops; an answer shows the
    // success (or undoes and shows the refusal) and reloads.
    QCoro::Task<void> finishEdit(WriteOutcome outcome, std::function<void()> undo, EditTexts texts);
    // Awaits the write, then finishEdit.
    QCoro::Task<void> writeEdit(QCoro::Task<bool> write, std::function<void()> undo, EditTexts texts);
    // The failure of a preliminary step: undone, shown, logged, no reload.
    void failEdit(const std::exception_ptr& failure, const std::function<void()>& undo, const QString& errorLog);
    std::function<QDateTime()> trustedNowSource() const;
    QStringList deviceIds() const { return {m_device.id}; }
    RestrictedItem localItem(const QString& packageName, std::optional<BlockingMode> mode,
                             std::optional<qint64> duration, QList<BlockSchedule> schedules) const;
    bool hasBlockItem(const QString& packageName) const;
    // Runs the work once the PIN gate lets it (at once without a PIN), while this model still exists.
    void behindPin(std::function<void(ChildDeviceControlViewModel&)> work);
    InstalledApp installedAppNamed(const QString& packageName) const;

    void setSyncing(bool syncing);
    void setErrorMessage(std::optional<QString> message);
    void setSuccessMessage(QString message);
    void setFeatureState(const QString& featureId, bool on);
    void setBlockedApps(QList<RestrictedItem> apps);
    void setBlockedUrls(QStringList urls);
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
    bool m_hasLoadedRestrictions = false;
    bool m_isSyncing = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
    // Each load bumps it; an older load's answer is dropped.
    quint64 m_loadGeneration = 0;
    std::function<QDateTime()> m_trustedNow;
    // The pending flip-backs of refused switches, by feature id.
    std::map<QString, std::unique_ptr<platform::Timer>> m_flipBacks;
};
