#pragma once

#include "blocking/ScheduleStore.h"
#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ChildBlockerLink;
class EmergencyPassSkips;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// The short time-left text of the menu-bar label and menu, in the selected application language: hours
// and minutes in the language's abbreviated units, zero units left out, less than a minute read as one
// minute, inside "%@ left" ("1h 5m left", "45m left" in English).
QString formatRemaining(double seconds);

// The block sessions in force now, for the menu-bar label and menu: the session that ends first leads,
// sessions without an end follow by name. Rebuilt at creation, every 30 seconds and on every
// "veskBlockingPolicyChanged" of the default centre, so a time left shown is at most 30 seconds old.
//
// One instance for the process, made by the composition root. GUI thread only.
class MenuBarSessions : public QObject {
    Q_OBJECT

public:
    struct Session {
        // The schedule's id.
        QString id;
        // The schedule's name through the text lookup: built-in names in the selected language, names
        // the user typed as typed.
        QString name;
        // Seconds left; none for a session without an end (an always-on block).
        std::optional<double> remaining;

        bool operator==(const Session&) const = default;
    };

    static constexpr std::chrono::seconds refreshInterval{30};
    static constexpr const char* policyChangedNotification = "veskBlockingPolicyChanged";

    // `standardDefaults` hold the stored sessions, `skips` the sessions an emergency pass stopped today;
    // `childBlocker` is what every schedule store is built with (this one never saves). Refreshes once
    // at once, then starts the timer and the observer.
    MenuBarSessions(platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                    platform::Clock& clock, ChildBlockerLink& childBlocker, const EmergencyPassSkips& skips,
                    QObject* parent = nullptr);
    ~MenuBarSessions() override;

    // The composition root's instance (nullptr until it installs one).
    static MenuBarSessions* shared();
    static void setShared(MenuBarSessions* instance);

    // In display order: sessions with a time left first, the nearest end first; then sessions without
    // one by name; equal keys keep the stored order.
    const QList<Session>& sessions() const { return m_sessions; }

    // Reads the stored sessions again and rebuilds the list from those in force now; none while blocking
    // is not enforced.
    void refresh();
    // Whether this Mac enforces blocking at all (BlockListManager::isBlockingActive: managed, or an
    // account signed in); a session in force blocks nothing without it, so none is shown. Without a
    // reader, blocking counts as enforced. Refreshes.
    void setIsBlockingActive(std::function<bool()> isBlockingActive);

signals:
    // The list changed (an unchanged rebuild announces nothing).
    void sessionsChanged();

private:
    platform::Clock& m_clock;
    const EmergencyPassSkips& m_skips;
    ScheduleStore m_store;
    QList<Session> m_sessions;
    std::function<bool()> m_isBlockingActive;
    std::unique_ptr<platform::Timer> m_timer;
    platform::ObserverToken m_observer;
};
