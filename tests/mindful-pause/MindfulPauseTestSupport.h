/*
 * Builds everything a pause test needs on a simulated platform, so tests share no state and time
 * moves only when a test advances the clock. The statistics and the coordinator use the same
 * defaults and clock, so a pause presented through the coordinator shows up in stats.
 */
#pragma once

// A private world for the mindful pause: a platform on a manual clock, three installed applications,
// the organisation policy, the guarded items, the statistics (archive in the app group's container)
// and the coordinator.
#include "blocking/InstalledApps.h"
#include "blocking/OrgMindfulPause.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "platform/PropertyList.h"
#include "watchers/WebMindfulPause.h"

#include "support/TestPlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

struct PauseWorld {
    explicit PauseWorld(qint64 archiveLimitBytes = MindfulPauseStats::defaultArchiveLimitBytes)
    {
        installApp("com.netflix.Netflix", "Netflix");
        installApp("com.example.game", "Game");
        installApp("com.example.atlas", "Atlas");
        // The coordinator takes a reference to the statistics, so they are built first; being
        // declared first, they are also destroyed last.
        stats = std::make_unique<MindfulPauseStats>(defaults(), t.clock(), container(), apps, guarded,
                                                    archiveLimitBytes);
        coordinator = std::make_unique<MindfulPauseCoordinator>(defaults(), t.clock(), *stats, org, apps,
                                                                t->simulatedWorkspace());
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    std::optional<QString> container() { return t->paths().appGroupContainer(MindfulPauseStats::appGroup); }
    // Needs stats to be built and to have an archive path.
    QString archive() { return *stats->archivePath(); }
    // Seconds since the epoch with a millisecond fraction, the unit of an event's time and of
    // lastSeen.
    double now() { return double(t.clock().now().toMSecsSinceEpoch()) / 1000.0; }

    void installApp(const QString& bundleID, const QString& name)
    {
        const QString path = t->paths().fixed("/Applications/" + name + ".app");
        // Also creates Contents, without which the property list below could not be opened for
        // writing.
        QDir().mkpath(path + "/Contents/MacOS");
        QFile info(path + "/Contents/Info.plist");
        info.open(QIODevice::WriteOnly);
        info.write(*platform::plist::toXml(QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}}));
    }

    void setPolicy(const OrgMindfulPause::Policy& policy) { defaults().set("org_mindful_pause", policy.toJson()); }

    // Declared first because the members below are initialised from it, in order.
    TestPlatform t;
    InstalledApps apps{InstalledApps::searchRoots(t->paths()), t->simulatedWorkspace(), t.clock()};
    OrgMindfulPause org{t->standardDefaults(), t.clock(), t->defaultCenter()};
    bool familyChild = false;
    QList<QPair<QString, bool>> childSyncs;
    // The callbacks capture this, so the world must stay where it was built. familyChild is read
    // at each call, so a test can change it later.
    GuardedItemsStore guarded{t->standardDefaults(), t->defaultCenter(), apps, org,
                              GuardedItemsStore::ChildSide{[this] { return familyChild; },
                                                           [this](const QString& key, bool add) {
                                                               childSyncs << qMakePair(key, add);
                                                           }}};
    std::unique_ptr<MindfulPauseStats> stats;
    std::unique_ptr<MindfulPauseCoordinator> coordinator;
};
