#pragma once

#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/SafeInternetStrictRule.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class DeviceRoleState;
class SafeInternetMonitor;

namespace platform {
class AnalyticsClient;
} // namespace platform

// What the Safe Internet status card reads besides the home screen's level and enabled flag, gathered
// once by the composition root (SafeInternetStatusCardModel::setEnvironment) or built by a test.
struct SafeInternetStatusCardEnvironment {
    // The health monitor's flags.
    std::function<bool()> isPaused;
    std::function<bool()> isCutOff;
    // DNS-change prevention in the organisation's or the user's guards, or a Mac that is not personal.
    std::optional<SafeInternetStrictRule> strictRule;
    // A parent holds this child's Mac unlocked.
    std::function<bool()> isParentUnlocked;
    // Calls `changed` (in `receiver`'s lifetime) whenever the monitor's flags or the parent unlock change.
    std::function<void(QObject* receiver, std::function<void()> changed)> observe;
    // Where the tap's event goes.
    platform::AnalyticsClient* analytics = nullptr;

    // Over the application's own monitor, role state and analytics client.
    static SafeInternetStatusCardEnvironment over(SafeInternetMonitor& monitor, SafeInternetStrictRule strictRule,
                                                  DeviceRoleState& roles, platform::AnalyticsClient& analytics);
};

// The home screen's one-card summary of Safe Internet: off, waiting for the user to finish enabling the
// filter in System Settings, on at a level, paused by the health monitor, or paused with the internet cut
// off; with the one next step ("Secure Now", "Finish Setup", "Change"). Where DNS changes are prevented
// (the strict rule) and no parent unlock is held, a filtering card is locked: it shows no step and a tap
// does nothing. The level and the enabled flag are the home screen's; the guard sets and the role are
// read afresh on every question. GUI thread only.
class SafeInternetStatusCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // "none", "strong", "moderate", "weak" (a level's raw value is taken too).
    Q_PROPERTY(QString selectedProtection READ selectedProtectionText WRITE setSelectedProtection NOTIFY changed)
    // The system configuration is installed and enabled.
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setEnabled NOTIFY changed)
    // "off", "pendingSetup", "on", "paused", "cutOff".
    Q_PROPERTY(QString state READ stateText NOTIFY changed)
    // "blue", "orange" or "green".
    Q_PROPERTY(QString tint READ tint NOTIFY changed)
    // A symbol name in the filtering states, else empty.
    Q_PROPERTY(QString pillIcon READ pillIcon NOTIFY changed)
    // Text keys.
    Q_PROPERTY(QString pillText READ pillText NOTIFY changed)
    Q_PROPERTY(qreal pillLetterSpacing READ pillLetterSpacing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    // DNS changes are prevented here: no step is shown and a tap does nothing.
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY changed)

public:
    enum class State { off, pendingSetup, on, paused, cutOff };

    static constexpr const char* tappedEvent = "home_dns_secure_now_tapped";

    // Reads the environment the composition root installed.
    explicit SafeInternetStatusCardModel(QObject* parent = nullptr);
    SafeInternetStatusCardModel(SafeInternetStatusCardEnvironment environment, QObject* parent = nullptr);

    static void setEnvironment(SafeInternetStatusCardEnvironment environment);

    ProtectionLevel selectedProtection() const { return m_level; }
    QString selectedProtectionText() const;
    // An unknown text leaves the level as it is.
    void setSelectedProtection(const QString& level);
    void setSelectedProtection(ProtectionLevel level);
    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled);

    State state() const;
    QString stateText() const;
    bool isFiltering() const;
    bool isLocked() const;

    QString tint() const;
    QString pillIcon() const;
    QString pillText() const;
    qreal pillLetterSpacing() const { return isFiltering() ? 0.8 : 0; }
    QString title() const;
    QString subtitle() const;
    QString actionLabel() const;

    // The card's tap: nothing when locked; otherwise records the event and asks for the tutorial (while
    // the filter waits for the user in System Settings) or for the level choice.
    Q_INVOKABLE void tap();
    // Reads the guard sets and the role again (the home screen's redraw).
    Q_INVOKABLE void refresh() { emit changed(); }

signals:
    void changed();
    void openLevelChoice();
    void openTutorial();

private:
    SafeInternetStatusCardEnvironment m_env;
    ProtectionLevel m_level = ProtectionLevel::none;
    bool m_isEnabled = false;
};
