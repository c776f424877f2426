#pragma once

#include "block-editor/SessionEditPolicy.h"
#include "blocking/AppLimit.h"
#include "blocking/UsageTracker.h"

#include <QString>

#include <functional>
#include <optional>

class AnalyticsManager;
class AppLimitStore;
class PinGate;

namespace platform {
class NotificationCenter;
} // namespace platform

// The one way the time-limit screens store and remove daily time limits. Every write asks the edit
// policy itself (role, parent unlock, strictness read again from the stored limits, and the application
// PIN for edits and removals), whatever the screen showed:
//   - `request` is the screens' way in: it answers the policy's decision and, when allowed, runs the
//     screen's next step (opening the sheet, removing) behind the PIN when the policy asks for it. A PIN
//     entered there lets the following write of that limit through; a new request replaces it.
//   - `save` stores a limit: an edit when a limit with its id is stored (in its place in the list),
//     else a new one (last). A new limit's usage baseline is today's usage of its keys. An edit that
//     changes what the limit covers keeps the time already counted today, capped by what its new targets
//     recorded today, so adding a target does not give back the day's allowance; any other edit keeps
//     the stored baseline, as a rename does. Only a new limit records "app_limit_created".
//   - `remove` deletes a limit and records "app_limit_deleted".
// Both post "veskBlockingPolicyChanged" on the default centre after writing. GUI thread only.
class LimitWriter {
public:
    using Operation = SessionEditPolicy::Operation;
    using Decision = SessionEditPolicy::Decision;

    struct Services {
        SessionEditPolicy& policy;
        PinGate& pinGate;
        platform::NotificationCenter& defaultCenter;
        AnalyticsManager& analytics;
        // Books use up to now and gives a copy of today's usage (the engine's flushUsage and usage).
        std::function<UsageTracker()> flushedUsage;
    };

    explicit LimitWriter(Services services);

    // The composition root's instance (nullptr until it installs one).
    static LimitWriter* shared();
    static void setShared(LimitWriter* instance);

    PinGate& pinGate() { return m_services.pinGate; }

    Decision request(Operation operation, const QString& limitId, AppLimitStore& store, std::function<void()> perform);
    Decision save(AppLimit limit, AppLimitStore& store);
    Decision remove(const QString& limitId, AppLimitStore& store);

    // Whether an edit changes what the limit is measured over (its applications or sites).
    static bool targetsChanged(const AppLimit& stored, const AppLimit& edited);

private:
    Decision requirePin(Decision decision, const QString& limitId) const;

    Services m_services;
    // The limit the PIN was last entered for.
    std::optional<QString> m_pinPassed;
};
