#pragma once

#include "blocking/RiskyWords.h"

#include <QSet>
#include <QString>

#include <functional>

// The child side's writers of the parent's restriction for this device, which the guard screens use on
// a family child's Mac that the parent has unlocked. Each write is started at once and reports, later
// and on the GUI thread, whether the restriction was written. The child side installs them; until it
// does, every write is refused and the screens say so with `unreachableMessage`.
struct ChildRestrictionWriters {
    using Done = std::function<void(bool written)>;

    static constexpr const char* unreachableMessage = "Couldn't reach Vesk ID. Try again.";

    // Switches this device's restriction for a guard identifier.
    std::function<void(const QString& featureId, bool enabled, Done done)> setRuzav;
    // Switches one word level of this device's "risky_word_block" restriction.
    std::function<void(RiskyWords::List level, bool enabled, Done done)> setRiskyWordBlock;
    // Applies `transform` to the custom words of this device's "risky_word_block" restriction.
    std::function<void(std::function<QSet<QString>(QSet<QString>)> transform, Done done)> setCustomRiskyWords;
    // Replaces the applications this device's VPN and Tor restriction lets through.
    std::function<void(const QSet<QString>& bundleIDs, Done done)> setVpnAllowedApps;

    // Calls `write` when it is installed; otherwise answers `done(false)` at once.
    template <typename Write, typename... Args>
    static void call(const Write& write, Done done, Args&&... args)
    {
        if (write)
            write(std::forward<Args>(args)..., std::move(done));
        else if (done)
            done(false);
    }
};
