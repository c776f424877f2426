#pragma once

#include "backend/ParentGatedMutation.h"
#include "platform/NotificationCenter.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class Clock;
class Defaults;
class Timer;
}

// A parent's unlock of a child's Mac: the bearer token the account service granted for it and the
// moment it ends. The unlock ends by itself 30 seconds before the granted lifetime is over (measured on
// the platform clock's continuous time line, which counts on while the computer sleeps), and whenever the Mac goes to sleep, the user session becomes inactive
// (a switch to another user) or the screen locks. Nothing is persisted but the granted length in whole
// minutes (defaults "parent_unlock_minutes", not a secret), which the lock-PIN prompt tells before the
// next grant. The token is a secret; it never reaches a log line. GUI thread only.
class ParentUnlock : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isUnlocked READ isUnlocked NOTIFY tokenChanged)
    // Invalid while locked.
    Q_PROPERTY(QDateTime expiresAt READ expiresAtOrInvalid NOTIFY expiresAtChanged)
    // Empty when there is none.
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(int subtitleMinutes READ subtitleMinutes NOTIFY subtitleMinutesChanged)

public:
    // The unlock ends this long before the lifetime the service granted.
    static constexpr std::chrono::seconds endsEarlyBy{30};
    // The length told before any grant was seen.
    static constexpr int defaultMinutes = 15;
    static constexpr const char* minutesDefaultsKey = "parent_unlock_minutes";

    // Times unlocks on the process's system clock, remembers no length and observes no relock notices
    // (tests that only need a token).
    explicit ParentUnlock(QObject* parent = nullptr);
    // Times unlocks on `clock`; `standardDefaults` (may be null) keeps the last granted length.
    explicit ParentUnlock(platform::Clock& clock, platform::Defaults* standardDefaults = nullptr,
                          QObject* parent = nullptr);
    ~ParentUnlock() override;

    // The composition root's instance (nullptr until it installs one).
    static ParentUnlock* shared();
    static void setShared(ParentUnlock* instance);

    // Ends the unlock when the workspace centre posts willSleep or sessionDidResignActive, and when the
    // distributed centre posts screenIsLocked (from any thread; the unlock ends on the GUI thread).
    void observeRelock(platform::NotificationCenter& workspaceCenter,
                       platform::NotificationCenter& distributedCenter);

    const std::optional<QString>& token() const { return m_token; }
    bool isUnlocked() const { return m_token.has_value(); }
    const std::optional<QDateTime>& expiresAt() const { return m_expiresAt; }
    QDateTime expiresAtOrInvalid() const { return m_expiresAt.value_or(QDateTime()); }
    // The failure text of the last write made under an unlock; kept by lock, cleared by adopt.
    const std::optional<QString>& lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastError.value_or(QString()); }
    void setLastError(std::optional<QString> text);

    // Starts an unlock, or replaces the current one: it lasts `expiresIn` − 30 seconds (none when that
    // is not positive, ending right after this returns), clears lastError and asks for one forced
    // organisation check-in.
    void adopt(const QString& token, qint64 expiresIn);
    // Ends the unlock: token and end are forgotten, lastError stays, one forced check-in is asked for.
    // While locked nothing changes and nothing is asked.
    void lock();

    // The last grant's length in whole minutes (rounded down), 15 before any grant.
    int subtitleMinutes() const;

signals:
    void tokenChanged();
    void expiresAtChanged();
    void lastErrorChanged();
    void subtitleMinutesChanged();

private:
    void requestForcedCheckIn();
    void lockFromNotice();

    std::unique_ptr<platform::Clock> m_ownClock;
    platform::Clock& m_clock;
    platform::Defaults* m_defaults = nullptr;
    std::optional<QString> m_token;
    std::optional<QDateTime> m_expiresAt;
    std::optional<QString> m_lastError;
    std::unique_ptr<platform::Timer> m_expiry;
    std::vector<platform::ObserverToken> m_observers;
};
