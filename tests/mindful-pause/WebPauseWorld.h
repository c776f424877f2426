#pragma once

// The website pause end to end: the browser watcher's world (a signed-in Mac, the blocking engine, an
// application bundle with the shield and pause pages, browsers with a window in the simulated
// accessibility) with the real pause statistics, coordinator and website-pause bridge installed in the
// watcher, and the application-activation pause engine beside it.
#include "../watchers/BrowserWorld.h"

#include "mindful-pause/MacMindfulPauseEngine.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "mindful-pause/WebPauseBridge.h"
#include "watchers/WebMindfulPause.h"

#include <memory>

struct WebPauseWorld : browsertest::World {
    explicit WebPauseWorld(bool withPages = true)
        : browsertest::World(withPages)
    {
        stats = std::make_unique<MindfulPauseStats>(defaults(), t.clock(), std::nullopt, services->installedApps,
                                                    guarded);
        coordinator = std::make_unique<MindfulPauseCoordinator>(defaults(), t.clock(), *stats,
                                                                services->orgMindfulPause, services->installedApps,
                                                                t->simulatedWorkspace());
        bridge = std::make_unique<WebPauseBridge>(*coordinator, *stats, services->installedApps);
        watcher->setMindfulPause(bridge.get());
        appPause = std::make_unique<MacMindfulPauseEngine>(MacMindfulPauseEngine::Services{
            t.clock(), t->simulatedWorkspace(), t->workspaceCenter(), t->simulatedAccessibility(), defaults(),
            services->orgMindfulPause, services->installedApps, services->emergencyPass, *engine, shield,
            *coordinator});
    }
    ~WebPauseWorld() { watcher->setMindfulPause(nullptr); }

    void guard(const QStringList& keys) { defaults().set(GuardedItemsStore::guardedItemsKey, keys); }
    double nowSeconds() { return double(now().toMSecsSinceEpoch()) / 1000.0; }
    // The kinds of the recent events of `key`, in order.
    using Kind = MindfulPauseStats::Event::Kind;
    QList<Kind> events(const QString& key)
    {
        QList<Kind> kinds;
        for (const MindfulPauseStats::Event& event : stats->events()) {
            if (event.app == key)
                kinds << event.kind;
        }
        return kinds;
    }

    GuardedItemsStore guarded{t->standardDefaults(), t->defaultCenter(), services->installedApps,
                              services->orgMindfulPause};
    std::unique_ptr<MindfulPauseStats> stats;
    std::unique_ptr<MindfulPauseCoordinator> coordinator;
    std::unique_ptr<WebPauseBridge> bridge;
    std::unique_ptr<MacMindfulPauseEngine> appPause;
};
