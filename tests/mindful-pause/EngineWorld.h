#pragma once

// The application-activation pause over the blocking engine's world: a signed-in personal Mac on a
// manual clock with the real blocking engine (not started: its decision is refreshed by hand), a
// recording shield, installed applications, the pause statistics and coordinator, and the pause
// engine. Applications are launched with a focused window in the simulated accessibility.
#include "../blocking/EngineTestSupport.h"

#include "mindful-pause/MacMindfulPauseEngine.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "platform/PropertyList.h"
#include "watchers/WebMindfulPause.h"

#include <QDir>
#include <QFile>

#include <memory>

struct EngineWorld {
    static inline const QRectF windowFrame{80, 40, 1000, 700};

    EngineWorld()
    {
        installApp("com.example.game", "Game");
        installApp("com.example.atlas", "Atlas");
        f.t->simulatedAccessibility().setTrusted(true);
        stats = std::make_unique<MindfulPauseStats>(defaults(), f.t.clock(), std::nullopt, apps(), guarded);
        coordinator = std::make_unique<MindfulPauseCoordinator>(defaults(), f.t.clock(), *stats, org(), apps(),
                                                                f.simulatedWorkspace());
        engine = std::make_unique<MacMindfulPauseEngine>(MacMindfulPauseEngine::Services{
            f.t.clock(), f.simulatedWorkspace(), f.t->workspaceCenter(), f.t->simulatedAccessibility(), defaults(), org(), apps(),
            f.services->emergencyPass, *f.engine, f.shield, *coordinator});
    }

    platform::Defaults& defaults() { return f.defaults(); }
    platform::SimulatedWorkspace& simulatedWorkspace() { return f.simulatedWorkspace(); }
    InstalledApps& apps() { return f.services->installedApps; }
    OrgMindfulPause& org() { return f.services->orgMindfulPause; }
    double now() { return double(f.now().toMSecsSinceEpoch()) / 1000.0; }

    void installApp(const QString& bundleID, const QString& name)
    {
        const QString path = f.t->paths().fixed("/Applications/" + name + ".app");
        QDir().mkpath(path + "/Contents/MacOS");
        QFile info(path + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(*platform::plist::toXml(QVariantMap{{"CFBundleIdentifier", bundleID}, {"CFBundleName", name}}));
    }

    void guard(const QStringList& keys) { defaults().set(GuardedItemsStore::guardedItemsKey, keys); }
    void setPolicy(const OrgMindfulPause::Policy& policy) { defaults().set("org_mindful_pause", policy.toJson()); }
    // Runs the blocking engine's refresh so that its decision blocks `apps` now.
    void block(const QStringList& apps)
    {
        f.storeSessions({f.appSession("session", apps)});
        f.engine->refresh();
    }

    // Launches an application in the background; with `frame`, it has a focused window of that frame.
    qint64 launch(const QString& bundleID, std::optional<QRectF> frame = windowFrame)
    {
        const qint64 pid = simulatedWorkspace().launch({bundleID, bundleID});
        const platform::AXElement app = f.t->simulatedAccessibility().addApplication(pid);
        if (frame) {
            const platform::AXElement window = f.t->simulatedAccessibility().addElement(app, {{"AXRole", QString("AXWindow")}});
            f.t->simulatedAccessibility().setFrame(window, *frame);
            f.t->simulatedAccessibility().setAttribute(app, "AXFocusedWindow", window);
        }
        return pid;
    }
    bool isHidden(qint64 pid) { return simulatedWorkspace().application(pid)->isHidden; }
    bool wasAskedTo(const QString& request, qint64 pid)
    {
        return simulatedWorkspace().requests().contains(request + ' ' + QString::number(pid));
    }

    EngineFixture f;
    GuardedItemsStore guarded{f.t->standardDefaults(), f.t->defaultCenter(), f.services->installedApps,
                              f.services->orgMindfulPause};
    std::unique_ptr<MindfulPauseStats> stats;
    std::unique_ptr<MindfulPauseCoordinator> coordinator;
    std::unique_ptr<MacMindfulPauseEngine> engine;
};
