#pragma once

#include "lock/PinGate.h"
#include "blocker-home/TimeLimitSetupModel.h"
#include "blocking/AppLimit.h"
#include "blocking/InstalledApps.h"
#include "blocking/UsageTracker.h"
#include "platform/NotificationCenter.h"

#include <QMap>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class AnalyticsManager;
class AppLimitStore;
class LimitWriter;

namespace platform {
class Clock;
class Timer;
} // namespace platform

// What the time-limits screen reads and writes through, gathered once by the composition root
// (TimeLimitsModel::setEnvironment) or built by a test.
struct TimeLimitsEnvironment {
    // A new store over the stored limits; the screen keeps one for its lifetime.
    std::function<std::unique_ptr<AppLimitStore>()> makeStore;
    // Every save and removal goes through it; it consults the edit policy itself.
    LimitWriter* writer = nullptr;
    AnalyticsManager* analytics = nullptr;
    // The default centre: the screen reloads on "veskBlockingPolicyChanged".
    platform::NotificationCenter* defaultCenter = nullptr;
    // The primer's delay and whether a limit's block is still running.
    platform::Clock* clock = nullptr;
    // The accessibility permission as last known.
    std::function<bool()> hasPermission;
    // Asks the system whether the application is trusted for accessibility (never prompting), hands the
    // answer to the permission manager and returns it.
    std::function<bool()> checkPermission;
    // Opens the accessibility settings with the floating guide.
    std::function<void()> showAccessibilityGuide;
    // Whether the stored device role is the family-child role.
    std::function<bool()> isFamilyChild;
    // The organisation's daily limits: bundle identifier → minutes.
    std::function<QMap<QString, qint64>()> orgUsageLimits;
    std::function<std::optional<InstalledApps::Info>(const QString& bundleId)> appInfo;
    // The engine's usage of today, in memory (not flushed).
    std::function<UsageTracker()> usage;
    // Has the shared limit manager read the stored limits again.
    std::function<void()> reloadSharedLimits;
    // The setup sheet's own seams.
    TimeLimitSetupEnvironment setup;
};

// The time-limits screen: the user's daily limits as rows, the organisation's limits read-only under
// them, the setup sheet for a new or an existing limit, the delete and "Limit Locked" alerts, and the
// accessibility permission primer. Strict limits are refused here for the alert and again by the writer
// (which reads them from storage). The primer is scheduled by the screen and cancelled when it goes
// away (disappeared() or destruction). GUI thread only.
class TimeLimitsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT

    // [{id, name, allowance, days: [{letter, on}], blocked, summary, apps: [{bundleId, name, icon}], sites,
    //   strict}] in stored order.
    Q_PROPERTY(QVariantList limits READ limits NOTIFY limitsChanged)
    // The writer's PIN gate: the screen shows its pad while an edit or a deletion asks for the PIN.
    Q_PROPERTY(PinGate* pinGate READ pinGate CONSTANT)
    // [{id, name, icon, limitText, blocked}] by bundle identifier.
    Q_PROPERTY(QVariantList orgLimits READ orgLimits NOTIFY limitsChanged)
    Q_PROPERTY(bool hasPermission READ hasPermission NOTIFY permissionChanged)
    Q_PROPERTY(bool showDeniedCard READ showDeniedCard NOTIFY permissionChanged)
    Q_PROPERTY(bool showPrimer READ showPrimer WRITE setShowPrimer NOTIFY permissionChanged)
    Q_PROPERTY(bool showDeleteAlert READ showDeleteAlert NOTIFY alertsChanged)
    Q_PROPERTY(bool showStrictAlert READ showStrictAlert WRITE setShowStrictAlert NOTIFY alertsChanged)
    // The sheet now open (a new limit or an edit), null while none is.
    Q_PROPERTY(TimeLimitSetupModel* setup READ setup NOTIFY setupChanged)

public:
    static constexpr int primerDelayMs = 500;

    explicit TimeLimitsModel(QObject* parent = nullptr);
    explicit TimeLimitsModel(TimeLimitsEnvironment environment, QObject* parent = nullptr);
    ~TimeLimitsModel() override;

    static void setEnvironment(TimeLimitsEnvironment environment);
    PinGate* pinGate() const;

    QVariantList limits() const;
    QVariantList orgLimits() const;
    bool hasPermission() const;
    bool showDeniedCard() const { return m_showDeniedCard; }
    bool showPrimer() const { return m_showPrimer; }
    void setShowPrimer(bool shown);
    bool showDeleteAlert() const { return m_limitToDelete.has_value(); }
    bool showStrictAlert() const { return m_showStrictAlert; }
    void setShowStrictAlert(bool shown);
    TimeLimitSetupModel* setup() const { return m_setup.get(); }
    AppLimitStore* store() const { return m_store.get(); }

    // "(45m limit)" text of an allowance: "45m", "1h 0m", "2h 30m".
    static QString allowanceText(int minutes);

    // The screen came on screen: its event, the organisation limits, the shared limits reread, and with
    // the permission missing the primer half a second later.
    Q_INVOKABLE void appeared();
    // The screen went away: the waiting primer is cancelled.
    Q_INVOKABLE void disappeared();
    // The primer's "Continue".
    Q_INVOKABLE void continuePrimer();
    // The time-limit card: its event, then the sheet for a new limit when the permission is granted.
    Q_INVOKABLE void cardTapped();
    Q_INVOKABLE void rowTapped(const QString& id);
    Q_INVOKABLE void rowDeleteTapped(const QString& id);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    // The open sheet closed itself.
    Q_INVOKABLE void closeSetup();

signals:
    void limitsChanged();
    void permissionChanged();
    void alertsChanged();
    void setupChanged();
    // A write the policy refused for another reason than strictness ("fleet", "parentLocked",
    // "pinRequired", "notFound").
    void refused(const QString& refusal);

private:
    void loadOrgLimits();
    void reload();
    void openSetup(std::optional<AppLimit> existing);
    bool saveLimit(const AppLimit& limit);
    void deleteLimit(const QString& id);
    void capture(const QString& event, const QVariantMap& properties = {});
    // Handles a refused decision: the strict alert, or `refused`.
    void report(int refusal);

    TimeLimitsEnvironment m_env;
    std::unique_ptr<AppLimitStore> m_store;
    platform::ObserverToken m_policyObserver;
    std::unique_ptr<platform::Timer> m_primerTimer;
    QList<std::pair<QString, qint64>> m_orgLimits;
    std::unique_ptr<TimeLimitSetupModel> m_setup;
    std::optional<QString> m_limitToDelete;
    bool m_showDeniedCard = false;
    bool m_showPrimer = false;
    bool m_showStrictAlert = false;
};
