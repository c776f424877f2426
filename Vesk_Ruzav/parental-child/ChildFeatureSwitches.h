#pragma once

#include "backend/Restriction.h"
#include "blocking/RiskyWords.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DeviceRoleState;
class RestrictionRepository;

namespace platform {
class Defaults;
} // namespace platform

// The settings a parent governs on a family child's Mac (guards, risky words, the mindful pause,
// uninstall protection), switched from this Mac while a parent unlock holds: each switch edits one
// restriction of this device on the account service, never a local setting, reports its outcome in the
// parent unlock's last error and asks for a forced check-in, whose download applies the edit the same
// way as a change the parent made. Without an unlock, or without this Mac's device record id, a switch
// answers false at once and does nothing else.
//
// The switches answer whether the write went through and never throw. GUI thread only.
class ChildFeatureSwitches : public QObject {
    Q_OBJECT

public:
    static constexpr const char* unreachableText = "Couldn't reach Vesk ID. Try again.";

    // Sets (a localised text) or clears (none) the parent unlock's last error.
    using SetLastError = std::function<void(std::optional<QString>)>;

    // `defaults` are the standard defaults (the device record id).
    ChildFeatureSwitches(DeviceRoleState& roles, platform::Defaults& defaults, RestrictionRepository& repository,
                         SetLastError setLastError, QObject* parent = nullptr);

    // Adds (switched on) or removes one guarded key ("web:" and a domain, or a bundle identifier) as an
    // application item of "mindful_pause".
    QCoro::Task<bool> syncMindfulPause(bool add, QString key);
    // "switch_grace_seconds" of "mindful_pause".
    QCoro::Task<bool> setMindfulPause(qint64 graceSeconds);
    // Switches a guard's or protection's feature.
    QCoro::Task<bool> setRuzav(QString featureId, bool enabled);
    // "block_medium_risk" or "block_high_risk" of "risky_word_block".
    QCoro::Task<bool> setRiskyWordBlock(RiskyWords::List list, bool enabled);
    // The custom words of "risky_word_block", rewritten by `transform`.
    QCoro::Task<bool> setCustomRiskyWords(std::function<QSet<QString>(QSet<QString>)> transform);

    // Switching "risky_word_block" off only switches its restriction off (its words and levels stay);
    // every other feature goes through the repository's toggle. Throws the repository's errors.
    QCoro::Task<bool> switchFeature(QStringList deviceIds, QString featureId, bool enabled);
    // Makes sure the device has an "uninstall_prevention" restriction: one that exists, on or off, is
    // left alone; otherwise it is created switched on. Throws the repository's errors.
    QCoro::Task<bool> ensureUninstallPrevention(QStringList deviceIds);

    // Runs a switch's task and hands its answer to `done` on the GUI thread (for callers that take a
    // callback, such as the guard screens' writers).
    static void deliver(QCoro::Task<bool> task, std::function<void(bool)> done);

private:
    // The common frame of every switch: the unlock and record-id gates, the write, the outcome text and
    // the forced check-in.
    using Write = std::function<QCoro::Task<bool>(QStringList deviceIds)>;
    QCoro::Task<bool> run(Write write);
    // Clears the last error after a write that went through, else sets the unreachable text.
    void report(bool written) const;
    std::optional<QString> deviceRecordId() const;

    DeviceRoleState& m_roles;
    platform::Defaults& m_defaults;
    RestrictionRepository& m_repository;
    SetLastError m_setLastError;
};
