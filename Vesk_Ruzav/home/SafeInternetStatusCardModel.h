#pragma once

#include "safe-internet/ProtectionLevel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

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
    // Calls `changed` (in `receiver`'s lifetime) whenever the monitor's flags change.
    std::function<void(QObject* receiver, std::function<void()> changed)> observe;
    // Where the tap's event goes.
    platform::AnalyticsClient* analytics = nullptr;

    // Over the application's own monitor and analytics client.
    static SafeInternetStatusCardEnvironment over(SafeInternetMonitor& monitor, platform::AnalyticsClient& analytics);
};

// The home screen's one-card summary of Safe Internet: off, waiting for the user to finish enabling the
// filter in System Settings, on at a level, paused by the health monitor, or paused with the internet cut
// off; with the one next step ("Secure Now", "Finish Setup", "Change"). A locked card shows no step and a
// tap does nothing. The level, the enabled flag and the lock are the home screen's (the lock is the one
// that guards the level choice, HomeModel::isLevelLocked), so the card never offers what the home screen
// refuses. GUI thread only.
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
    // The level may not be changed here: no step is shown and a tap does nothing.
    Q_PROPERTY(bool isLocked READ isLocked WRITE setLocked NOTIFY changed)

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
    bool isLocked() const { return m_isLocked; }
    void setLocked(bool locked);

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
    // Reads the monitor's flags again (the home screen's redraw).
    Q_INVOKABLE void refresh() { emit changed(); }

signals:
    void changed();
    void openLevelChoice();
    void openTutorial();

private:
    SafeInternetStatusCardEnvironment m_env;
    ProtectionLevel m_level = ProtectionLevel::none;
    bool m_isEnabled = false;
    bool m_isLocked = false;
};
