#pragma once

#include "mindful-pause/MindfulPauseStats.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DeviceRoleState;
class GuardedItemsStore;
class InstalledApps;
class OrgMindfulPause;

namespace platform {
class Clock;
class Defaults;
class NotificationCenter;
} // namespace platform

// What the mindful-pause screens read and change, gathered once by the composition root and handed to
// the view models that the screens create (MindfulScreensContext::shared()).
//
// The statistics, the guarded items and the reset choices are reached through `Core`, a set of
// functions: coreOver() builds it over the application's MindfulPauseStats and GuardedItemsStore, and a
// test builds its own. GUI thread only.
class MindfulPauseSetupModel;

class MindfulScreensContext {
public:
    struct Core {
        // The targets of the apps grid, newest first (MindfulPauseStats::trackedApps).
        std::function<QStringList()> trackedApps;
        // Lifetime totals (no `since`) or those counted from the recent events at or after `since`, of
        // one key or of all keys.
        std::function<MindfulPauseStats::Totals(const std::optional<QString>& key,
                                                const std::optional<QDateTime>& since)>
            totals;
        // Lifetime totals per guard key.
        std::function<QHash<QString, MindfulPauseStats::Totals>()> totalsByApp;
        std::function<MindfulPauseRate::Today()> today;
        // Drops a key's figures and recent events.
        std::function<void(const QString& key)> forget;
        // Takes a key off the guarded list (on a child's Mac: out of the parent's restriction).
        std::function<void(const QString& key)> removeGuarded;
        // The guard-key test: "web:" with a dotted rest, or an installed application's identifier.
        std::function<bool(const QString& key)> isValidKey;
        // The minutes one let-go of the key credits (creditMinutes).
        std::function<int(const QString& key)> creditMinutes;
        // The five reset choices as (seconds, label key), in the sheet's order.
        std::function<QList<QPair<int, QString>>()> resetOptions;
        // The seconds of the reset choice nearest to a grace in force.
        std::function<int(double graceInForce)> nearestReset;
        // Stores a local reset choice (the option's seconds as a double).
        std::function<void(int seconds)> storeReset;
    };

    // On a parent-unlocked child's Mac: sets the grace of the parent's mindful-pause restriction (and
    // syncs), then calls `done` with whether that worked. None until the child side installs it.
    using ParentMindfulPauseWriter = std::function<void(bool enabled, int graceSeconds, std::function<void(bool ok)> done)>;

    MindfulScreensContext(Core core, platform::Defaults& standardDefaults, platform::NotificationCenter& defaultCenter,
                          const platform::Clock& clock, const OrgMindfulPause& org, InstalledApps& installedApps,
                          DeviceRoleState* roleState);
    MindfulScreensContext(const MindfulScreensContext&) = delete;
    MindfulScreensContext& operator=(const MindfulScreensContext&) = delete;

    // The composition root's instance (nullptr until it installs one).
    static MindfulScreensContext* shared();
    static void setShared(MindfulScreensContext* instance);

    // The core over the application's statistics and guarded items.
    static Core coreOver(MindfulPauseStats& stats, GuardedItemsStore& guardedItems,
                         platform::Defaults& standardDefaults);

    void setParentMindfulPauseWriter(ParentMindfulPauseWriter writer) { m_parentWriter = std::move(writer); }
    const ParentMindfulPauseWriter& parentMindfulPauseWriter() const { return m_parentWriter; }

    // Makes the setup card's model (the caller owns it); none until the composition root installs it.
    using SetupModelFactory = std::function<std::unique_ptr<MindfulPauseSetupModel>()>;
    void setSetupModelFactory(SetupModelFactory factory) { m_setupModelFactory = std::move(factory); }
    std::unique_ptr<MindfulPauseSetupModel> makeSetupModel() const;
    bool makesSetupModel() const { return bool(m_setupModelFactory); }

    const Core& core() const { return m_core; }
    platform::Defaults& standardDefaults() const { return m_defaults; }
    platform::NotificationCenter& defaultCenter() const { return m_defaultCenter; }
    const platform::Clock& clock() const { return m_clock; }
    const OrgMindfulPause& org() const { return m_org; }
    InstalledApps& installedApps() const { return m_installedApps; }
    DeviceRoleState* roleState() const { return m_roleState; }

    // The rights the screens' operations check: the local user may change settings (not a child's Mac
    // without a parent unlock); a parent has unlocked this child's Mac; this Mac is a family child's.
    bool canChangeSettings() const;
    bool isParentUnlocked() const;
    bool isFamilyChild() const;

    // A "web:" key's domain; an application's installed name; else the key itself. Shown verbatim.
    QString displayName(const QString& key) const;
    // The icon of an installed application as InstalledApps::Info names it (an empty text for a website
    // or an unknown one), and where a screen loads it from (appicon::url; empty: the placeholder).
    QString iconPath(const QString& key) const;
    QString iconUrl(const QString& key) const;
    double nowSeconds() const;

private:
    Core m_core;
    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    const platform::Clock& m_clock;
    const OrgMindfulPause& m_org;
    InstalledApps& m_installedApps;
    DeviceRoleState* m_roleState;
    ParentMindfulPauseWriter m_parentWriter;
    SetupModelFactory m_setupModelFactory;
};

// The texts the mindful-pause screens compose; none is a localisation key unless said.
namespace MindfulScreenTexts {

// 9 -> "9s", 60 -> "1m", 90 -> "1m 30s", 900 -> "15m". Not localised.
QString pauseSecondsText(qint64 seconds);
// The whole percent of letGo / triggered followed by "%" (2 of 3 -> "66%"); empty when nothing triggered.
QString percentText(int letGo, int triggered);
// The rate is steady (green) without triggers or at letGo / triggered >= 0.7.
bool isSteady(int letGo, int triggered);
// "12×": a count and the multiplication sign, not localised.
QString timesText(qint64 count);
// Minutes as "%lld min" below an hour, else "%lldh" and the rest ("2h", "2h 15 min"), localised:
// The coordinator's durationLabel (the one minutes text of the mindful pause).
QString minutesText(qint64 minutes);
// A localised key whose "%@" / "%lld" placeholders take `values` in order.
QString localizedWith(const QString& key, const QStringList& values);

} // namespace MindfulScreenTexts
