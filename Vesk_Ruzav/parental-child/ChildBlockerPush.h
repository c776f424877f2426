#pragma once

#include "parental-child/ChildBlockerModel.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ChildBlockerPull;
class ChildBlockerState;
class DeviceRoleState;
class RestrictionRepository;

namespace platform {
class Clock;
class Defaults;
class Timer;
} // namespace platform

// The push: on a family child's Mac that a parent has unlocked, every save of the schedules or limits
// is carried back to the parent's "custom_app_blocker" and "custom_site_blocking" restrictions, unless
// the parent changed them elsewhere since this Mac last saw them. Saves in a burst are folded into one
// push (0.6 s after the last), pushes run one at a time, and a push whose model the parent already holds
// sends nothing. Every push that wrote or tried to ends with a forced check-in, whose pull decides what
// the stores keep.
//
// A push that could not write (no answer, a server error, a refused write) keeps the edit pending and
// unsent, so no pull overwrites it, and tries again after 5, 10, 20, 40 and then every 60 seconds while
// the unlock lasts. The user is never left guessing: a failure says "Couldn't reach Vesk ID. Try again.";
// a parent's change elsewhere says so and the parent's version comes back; when the unlock ends with the
// edit still unsent, the edit is given up, the parent's settings come back and the user is told.
//
// GUI thread only.
class ChildBlockerPush : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds debounce{600};

    static constexpr const char* unreachableText = "Couldn't reach Vesk ID. Try again.";
    static constexpr const char* changedElsewhereText = "Changed on another device. Showing the latest.";
    static constexpr const char* siteBlockingOffText = "Website blocking is off on the parent's phone.";
    static constexpr const char* notSentText = "Your change wasn't sent. The parent's settings are shown.";

    // Sets (a text) or clears (none) the parent unlock's last error; the texts are already localised.
    using SetLastError = std::function<void(std::optional<QString>)>;

    // `defaults` are the standard defaults (the device record id); `pull` reads the local model.
    ChildBlockerPush(ChildBlockerState& state, ChildBlockerPull& pull, DeviceRoleState& roles,
                     platform::Defaults& defaults, platform::Clock& clock, RestrictionRepository& repository,
                     SetLastError setLastError, QObject* parent = nullptr);
    ~ChildBlockerPush() override;

    // Installs this push as the stores' link's (the link counts each save and hands over its generation).
    void install();

    // Starts the push of a counted save's generation (after the debounce).
    void schedulePush(qint64 generation);

    // Nothing debouncing, writing, queued or waiting to try again.
    bool isIdle() const;
    // The number of pushes that ran to their end (written, refused, failed or found nothing to send).
    int finishedPushes() const { return m_finished; }

signals:
    void pushFinished();

private:
    struct Flags;

    void debounced(qint64 generation);
    void start(qint64 generation);
    QCoro::Task<void> write(qint64 generation, ChildBlocker::Model local, QString fingerprint);
    void end();
    void endAfterCheckIn();
    void unlockChanged();
    void requestForcedCheckIn() const;
    void tell(const char* text) const;
    std::optional<QString> deviceRecordId() const;

    ChildBlockerState& m_state;
    ChildBlockerPull& m_pull;
    DeviceRoleState& m_roles;
    platform::Defaults& m_defaults;
    platform::Clock& m_clock;
    RestrictionRepository& m_repository;
    SetLastError m_setLastError;
    std::unique_ptr<platform::Timer> m_debounce;
    std::unique_ptr<platform::Timer> m_retry;
    // A generation whose debounce ended while another push was writing.
    std::optional<qint64> m_queued;
    int m_finished = 0;
};
