#pragma once

#include <QPointer>
#include <QtGlobal>

#include <chrono>
#include <functional>

class DeviceRoleState;

// Where the blocking stores meet the child side's push of local changes to the parent. On a child's Mac
// whose parent has unlocked it, every save of the schedule store and of the time-limit store counts as one
// local change: the change generation goes up by one, a push is marked pending, and the new generation is
// handed to the push the child side installs. The child side sits above blocking; until it installs its
// push, a change is only counted.
//
// One instance for the process, made by the composition root. GUI thread only.
class ChildBlockerLink {
public:
    // Starts the push of the given generation. It must only start the work (a task of its own that waits
    // out its debounce) and return at once: the saving store does not wait for it and ignores its outcome.
    using PushLocalChanges = std::function<void(qint64 generation)>;

    // `roleState` answers whether a parent has unlocked this Mac; without one, no change is ever pushed.
    explicit ChildBlockerLink(DeviceRoleState* roleState);
    ChildBlockerLink(const ChildBlockerLink&) = delete;
    ChildBlockerLink& operator=(const ChildBlockerLink&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static ChildBlockerLink* shared();
    static void setShared(ChildBlockerLink* instance);

    void setPushLocalChanges(PushLocalChanges push);

    // The number of local changes counted so far; 0 at start.
    qint64 localChangeGeneration() const { return m_generation; }
    // True from a counted change until the push of the latest generation has finished. While it holds,
    // the child side must not overwrite the local stores with the parent's restrictions.
    bool localPushPending() const { return m_pending; }
    // The push of `generation` has finished: clears the pending mark when no newer change was counted
    // meanwhile (a newer change keeps it for its own push). The edit is no longer unsent.
    void finishPush(qint64 generation);

    // The push of `generation` could not write the edit (no answer, a server error, a refused write):
    // the edit stays pending, so no pull overwrites it, and is unsent until a push writes it or it is
    // given up. Counts one more failed attempt; an older generation's failure changes nothing.
    void markUnsent(qint64 generation);
    // True while a local edit waits to be sent again after a failed push.
    bool hasUnsentEdit() const { return m_unsent; }
    // Failed attempts since the edit was last written or given up.
    int failedAttempts() const { return m_failedAttempts; }
    // How long to wait before the next attempt: 5 s after the first failure, then twice as long each
    // time, at most 60 s.
    std::chrono::seconds retryDelay() const;
    // Gives the unsent edit up (the parent's unlock ended before it could be written): it is no longer
    // pending, so the next pull shows the parent's settings. True when there was one.
    bool dropUnsentEdit();

    // Called by a store after it wrote its list. When a parent has unlocked this Mac: counts the change,
    // marks it pending and starts the push with the new generation; returns true. Otherwise nothing
    // happens and the answer is false.
    bool localStoreSaved();

private:
    QPointer<DeviceRoleState> m_roleState;
    PushLocalChanges m_push;
    qint64 m_generation = 0;
    bool m_pending = false;
    bool m_unsent = false;
    int m_failedAttempts = 0;
};
