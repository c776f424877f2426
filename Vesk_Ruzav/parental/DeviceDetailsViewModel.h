#pragma once

#include "parental/ChildDevice.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class ChildDeviceRepositoryProtocol;

namespace platform {
class Clock;
class Defaults;
class Timer;
}

// The status page of ONE supervised child device on a parent's Mac: the device's record, the permission
// status it last reported (shown at once from a per-device cache in the user defaults, then fetched from
// the account service and written back to the cache), and the page's one action: asking the device to
// report its permissions, DNS settings and installed applications again. A sync request starts a
// 10-second countdown on the clock; the tick after it ends reloads the permission status and the device
// record. No request goes out while the countdown runs. Failures are logged ("[DeviceDetails] ...") and
// leave what was shown. GUI thread only.
class DeviceDetailsViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // The device, as ChildDevice's JSON object. QML gives it once, from the route; the first record that
    // decodes is kept (later ones are ignored), and an empty map means no device.
    Q_PROPERTY(QVariantMap device READ deviceMap WRITE setDeviceMap NOTIFY deviceChanged)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY deviceChanged)
    // The device card and the DNS card.
    Q_PROPERTY(QString childUserName READ childUserName NOTIFY deviceChanged)
    Q_PROPERTY(QString uniqueDeviceId READ uniqueDeviceId NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceSymbol READ deviceSymbol NOTIFY deviceChanged)
    Q_PROPERTY(QString platformLabel READ platformLabel NOTIFY deviceChanged)
    Q_PROPERTY(bool dnsConfigured READ dnsConfigured NOTIFY deviceChanged)
    Q_PROPERTY(QString dnsUrl READ dnsUrlText NOTIFY deviceChanged)
    // [{packageName, appName, displayName (the package name when the name is empty), initial}].
    Q_PROPERTY(QVariantList visibleApps READ visibleAppsList NOTIFY deviceChanged)

    Q_PROPERTY(bool hasPermissionStatus READ hasPermissionStatus NOTIFY permissionStatusChanged)
    // The date text after "Updated: "; empty when there is no status or it has no date.
    Q_PROPERTY(QString lastUpdatedText READ lastUpdatedText NOTIFY permissionStatusChanged)
    // [{type (raw), label, description (the entry's, else the type's default), isRequired, status (raw),
    // symbol, colorName ("green", "red", "orange")}].
    Q_PROPERTY(QVariantList displayedPermissions READ displayedPermissionsList NOTIFY permissionStatusChanged)

    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
    Q_PROPERTY(bool isSyncingPermissions READ isSyncingPermissions NOTIFY isSyncingPermissionsChanged)
    Q_PROPERTY(int syncCountdown READ syncCountdown NOTIFY syncCountdownChanged)
    // The loading state: a load without a usable cache entry waits and nothing is known yet.
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY showsLoadingChanged)
    // The sync button: enabled unless a sync runs or counts down; busy while a sync or a load waits.
    Q_PROPERTY(bool canSync READ canSync NOTIFY canSyncChanged)

public:
    struct Environment {
        ChildDeviceRepositoryProtocol* repository = nullptr; // the status fetch, the triggers, the device list
        platform::Defaults* defaults = nullptr;              // the standard user defaults (the status cache)
        platform::Clock* clock = nullptr;                    // the countdown and the shown time zone
        // The signed-in account (none while signed out). With it, a fetched status is cached only when the
        // same account is signed in before and after the request; without it, always.
        std::function<std::optional<QString>()> signedInAccount = {};
    };

    static constexpr const char* permissionCachePrefix = "cached_permissions_";
    static constexpr int syncCountdownSeconds = 10;

    // The environment of models made from QML, installed by the composition root. Without one, or with
    // a part missing, a model shows what it was given and sends and stores nothing.
    static void setSharedEnvironment(std::optional<Environment> environment);

    explicit DeviceDetailsViewModel(QObject* parent = nullptr);
    DeviceDetailsViewModel(ChildDevice device, Environment environment, QObject* parent = nullptr);
    ~DeviceDetailsViewModel() override;

    // ---- State ----------------------------------------------------------------------------------
    const std::optional<ChildDevice>& device() const { return m_device; }
    const std::optional<DevicePermissionStatus>& permissionStatus() const { return m_permissionStatus; }
    bool isSyncing() const { return m_isSyncing; }
    bool isSyncingPermissions() const { return m_isSyncingPermissions; }
    int syncCountdown() const { return m_syncCountdown; }
    bool isCountingDown() const { return m_syncTimer != nullptr; }
    // "cached_permissions_" + the device's id; empty without a device.
    QString permissionCacheKey() const;

    // The four entries shown while nothing (or an empty list) is known, the same for every device type.
    static const QList<PermissionInfo>& defaultPermissions();
    // The status's permissions when it has any, else the defaults; in stored order.
    QList<PermissionInfo> displayedPermissions() const;
    // The installed applications without the system ones, sorted by their lower-cased names (plain
    // string order); equal names keep the record's order.
    QList<InstalledApp> visibleApps() const;

    // ---- Operations (awaitable; none throws) -----------------------------------------------------
    // The cached status at once, then the service's (written back to the cache).
    QCoro::Task<void> loadPermissions();
    // The three sync requests together, then the countdown; nothing while a countdown runs.
    QCoro::Task<void> syncDevice();
    // The device's record from the service's list, when the list still holds it.
    QCoro::Task<void> refreshDeviceData();

    // ---- From QML: each starts its operation and returns at once ----------------------------------
    Q_INVOKABLE void requestLoadPermissions();
    // Nothing while a sync runs or counts down (the button is disabled then).
    Q_INVOKABLE void requestSyncDevice();

signals:
    void deviceChanged();
    void permissionStatusChanged();
    void isSyncingChanged();
    void isSyncingPermissionsChanged();
    void syncCountdownChanged();
    void showsLoadingChanged();
    void canSyncChanged();

private:
    bool hasEnvironment() const;
    void adoptDevice(ChildDevice device);
    void setPermissionStatus(DevicePermissionStatus status);
    void setIsSyncing(bool syncing);
    void setIsSyncingPermissions(bool syncing);
    void setSyncCountdown(int seconds);
    void startSyncCountdown();
    void countdownTick();
    QCoro::Task<void> reloadAfterCountdown();
    std::optional<DevicePermissionStatus> readCachedStatus() const;
    void writeCachedStatus(const DevicePermissionStatus& status) const;

    QVariantMap deviceMap() const;
    void setDeviceMap(const QVariantMap& map);
    bool hasDevice() const { return m_device.has_value(); }
    QString childUserName() const;
    QString uniqueDeviceId() const;
    QString deviceSymbol() const;
    QString platformLabel() const;
    bool dnsConfigured() const;
    QString dnsUrlText() const;
    QVariantList visibleAppsList() const;
    bool hasPermissionStatus() const { return m_permissionStatus.has_value(); }
    QString lastUpdatedText() const;
    QVariantList displayedPermissionsList() const;
    bool showsLoading() const { return m_isSyncing && !m_permissionStatus; }
    bool canSync() const { return !m_isSyncingPermissions && m_syncCountdown <= 0; }

    Environment m_env;
    std::optional<ChildDevice> m_device;
    std::optional<DevicePermissionStatus> m_permissionStatus;
    bool m_isSyncing = false;
    bool m_isSyncingPermissions = false;
    int m_syncCountdown = 0;
    std::unique_ptr<platform::Timer> m_syncTimer;
};
