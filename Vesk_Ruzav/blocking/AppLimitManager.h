#pragma once

#include "blocking/AppLimitStore.h"

#include <QList>
#include <QSet>
#include <QString>

class ChildBlockerLink;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// Answers from the daily time limits which applications and website hosts they block now, whether a
// strict limit or a limit with sites applies today, and starts and lifts the block of one limit. Every
// operation reads the stored limits first, so changes made through other stores are seen.
//
// A limit blocks now when it is enabled, applies today (its weekdays, in the clock's time zone) and its
// block end lies after now. trip, clearBlock and refreshPolicy post "veskBlockingPolicyChanged" (no
// sender) on the default centre when they act. GUI thread only.
class AppLimitManager {
public:
    // `defaults` are the standard defaults, `defaultCenter` the default notification centre.
    AppLimitManager(platform::Defaults& defaults, platform::NotificationCenter& defaultCenter,
                    const platform::Clock& clock, ChildBlockerLink& childBlocker);
    AppLimitManager(const AppLimitManager&) = delete;
    AppLimitManager& operator=(const AppLimitManager&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static AppLimitManager* shared();
    static void setShared(AppLimitManager* instance);

    AppLimitStore& limitStore() { return m_store; }

    // The stored limits, read afresh.
    QList<AppLimit> limits();

    // The bundle identifiers of every limit that blocks now.
    QSet<QString> blockedBundleIDs();
    // The sites of every limit that blocks now, as stored.
    QSet<QString> blockedSiteHosts();
    // Some enabled strict limit applies today, blocked or not.
    bool hasStrictLimitToday();
    // Some enabled limit that applies today has a site.
    bool hasSiteLimitToday();

    // Starts the block of the limit `id`: until the start of the next day, or for its duration (at least
    // 15 minutes, never past the start of the next day). A missing or disabled limit, or one that does
    // not apply today, is left alone and nothing is posted. True when the block was set.
    bool trip(const QString& id);
    // Lifts the block of the limit `id` once its end has passed. A block still running, a limit without
    // a block and a missing limit are left alone and nothing is posted. True when a block was lifted.
    bool clearBlock(const QString& id);
    // Rereads the limits and posts "veskBlockingPolicyChanged", so that enforcement looks again.
    void refreshPolicy();

private:
    // The limits that block at the clock's current time.
    QList<AppLimit> blockingNow();
    void postPolicyChanged();

    platform::NotificationCenter& m_defaultCenter;
    const platform::Clock& m_clock;
    AppLimitStore m_store;
};
