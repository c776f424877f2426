#pragma once

// A private world for the browser watcher: a signed-in Mac with the blocking services and engine, a
// granted accessibility permission, an application bundle holding the shield and pause pages, browsers
// to launch with a window (an address field and a web area) in the simulated accessibility, and a
// shield that records what it was asked to show.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/PCSchedule.h"
#include "blocking/ShieldPresenter.h"
#include "protection/MacRelaunchRuzav.h"
#include "watchers/BrowserWatcher.h"
#include "websites/WebsiteItem.h"

#include "support/RecordingShield.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace browsertest {

// One browser process with a focused window holding an address field and a web area.
struct Browser {
    QString bundleID;
    qint64 pid = 0;
    platform::AXElement app, window, field, web;
};

inline const QRectF windowFrame(100, 50, 1200, 800);
inline const QUrl remoteShield(QString::fromLatin1(WatcherPages::defaultBlockedPageAddress));

// An application bundle with the two pages the watcher writes into tabs.
inline QString makeBundle(const QString& root)
{
    const QString bundle = root + QStringLiteral("/Vesk Redav.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    for (const char* page : {"shield.html", "pause.html"}) {
        QFile file(bundle + QStringLiteral("/Contents/Resources/") + QLatin1String(page));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<html></html>");
    }
    return bundle;
}

struct World {
    explicit World(bool withPages = true)
        : t(withPages ? makeBundle(bundleRoot.path()) : QString())
    {
        DeviceRoleStore(t->keychain()).write(DeviceRole::personal);
        // Signed in: blocking is active and the user's guards count.
        TokenStorage(t->keychain()).storeAccessToken(QStringLiteral("token"));
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), t->standardDefaults(),
                                                  t->defaultCenter(), unlock);
        services = std::make_unique<BlockingServices>(t.platform(), *roles);
        relaunch = std::make_unique<MacRelaunchRuzav>(t.platform());
        engine = std::make_unique<BlockerEngine>(*services, *relaunch, shield);
        watcher = std::make_unique<BrowserWatcher>(t.platform(), *services, *engine, shield);
        engine->setBrowserWatcher(watcher.get());
        t->simulatedAccessibility().setTrusted(true);
    }
    ~World() { engine->setBrowserWatcher(nullptr); }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    platform::SimulatedAccessibility& ax() { return t->simulatedAccessibility(); }
    QDateTime now() { return t.clock().now(); }
    // Stores one session `id` that blocks `host` at every moment.
    void storeWebsitesSession(const QString& id, const QString& host)
    {
        PCSchedule session;
        session.id = id;
        session.name = id;
        session.type = ScheduleType::alltime;
        session.startTime = now().addDays(-1);
        session.endTime = now().addDays(1);
        session.kind = BlockKind::websites;
        session.targets.sites = {WebsiteItem::create(host)};
        defaults().set("schedules", PCSchedule::encodeList({session}));
    }
    void drain() { QCoreApplication::processEvents(); }
    void advance(std::chrono::milliseconds by)
    {
        t.clock().advance(by);
        drain();
    }

    // Launches a browser, brings it to the front and gives it a window. `fieldRole` empty: no field.
    Browser launch(const QString& bundleID = QStringLiteral("com.google.Chrome"),
                   const QString& fieldRole = QStringLiteral("AXTextField"), bool confirms = true)
    {
        Browser b;
        b.bundleID = bundleID;
        b.pid = t->simulatedWorkspace().launch({bundleID, bundleID + QStringLiteral(" Browser")});
        t->simulatedWorkspace().activate(b.pid);
        b.app = ax().addApplication(b.pid);
        b.window = ax().addElement(b.app, {{"AXRole", QString("AXWindow")}});
        ax().setFrame(b.window, windowFrame);
        ax().setAttribute(b.app, "AXFocusedWindow", b.window);
        if (!fieldRole.isEmpty()) {
            const auto toolbar = ax().addElement(b.window, {{"AXRole", QString("AXToolbar")}});
            b.field = ax().addElement(toolbar, {{"AXRole", fieldRole}});
            ax().setAttribute(b.field, "AXValue", QString(), platform::SimulatedAccessibility::Settable::yes);
            ax().setAttribute(b.field, "AXFocused", false, platform::SimulatedAccessibility::Settable::yes);
            if (confirms)
                ax().setActions(b.field, {QStringLiteral("AXConfirm")});
        }
        b.web = ax().addElement(b.window, {{"AXRole", QString("AXWebArea")}});
        return b;
    }

    // The tab shows `url`: the web area's address and the field's text.
    void show(const Browser& b, const QUrl& url)
    {
        ax().setAttribute(b.web, "AXURL", url);
        if (!b.field.isNull())
            ax().setAttribute(b.field, "AXValue", url.toString(), platform::SimulatedAccessibility::Settable::yes);
    }
    void show(const Browser& b, const QString& url) { show(b, QUrl(url)); }

    // The addresses written into the browser's address field, in order, without the tab tokens of
    // shield pages (each is random): see rawSteers.
    QStringList steers(const Browser& b)
    {
        QStringList written = rawSteers(b);
        for (QString& address : written)
            address.remove(QRegularExpression(QStringLiteral("&tab=[0-9a-f]{32}")));
        return written;
    }
    // The tab token of a written shield address; empty when it has none.
    static QString tabToken(const QString& address)
    {
        const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("[?&]tab=([0-9a-f]{32})")).match(address);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The addresses exactly as written.
    QStringList rawSteers(const Browser& b)
    {
        const QString prefix =
            QStringLiteral("set %1:%2 AXValue \"").arg(b.field.processIdentifier()).arg(b.field.token());
        QStringList written;
        for (const QString& request : ax().requests()) {
            if (request.startsWith(prefix))
                written << request.mid(prefix.size()).chopped(1);
        }
        return written;
    }
    // The key presses and texts sent to the browser: "cmd-w", "cmd-l", "return", "escape", "type <text>".
    QStringList keys(const Browser& b)
    {
        QStringList names;
        for (const platform::SyntheticEvent& e : t->simulatedSyntheticEvents().keyPresses(b.pid)) {
            if (e.kind == platform::SyntheticEvent::Kind::text)
                names << QStringLiteral("type ") + e.text;
            else if (e.virtualKey == platform::keys::w && e.flags == platform::commandFlag)
                names << QStringLiteral("cmd-w");
            else if (e.virtualKey == platform::keys::l && e.flags == platform::commandFlag)
                names << QStringLiteral("cmd-l");
            else if (e.virtualKey == platform::keys::returnKey)
                names << QStringLiteral("return");
            else if (e.virtualKey == platform::keys::escape)
                names << QStringLiteral("escape");
            else
                names << QStringLiteral("key %1").arg(e.virtualKey);
        }
        return names;
    }

    static WebContentSettings::FilterPolicy blocking(const QStringList& hosts)
    {
        WebContentSettings::FilterPolicy policy;
        for (const QString& host : hosts)
            policy.blocked.insert(WebDomain{host});
        return policy;
    }
    // Starts the watcher; with a policy, hands it that policy and re-arms, as the engine would.
    void start(std::optional<WebContentSettings::FilterPolicy> policy)
    {
        watcher->start();
        if (policy) {
            watcher->setPolicy(std::move(policy));
            watcher->rearm();
        }
    }
    void setUserGuard(const char* guard, bool on) { services->preferences.setRuzavEnabled(QString::fromLatin1(guard), on); }
    // Blocks recorded today for the host.
    int blockedToday(const QString& host)
    {
        int blocked = 0;
        for (const auto& hour : engine->usage().sites.value(host))
            blocked += hour.blocked;
        return blocked;
    }

    QTemporaryDir bundleRoot;
    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<BlockingServices> services;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    RecordingShield shield{t.clock()};
    std::unique_ptr<BlockerEngine> engine;
    std::unique_ptr<BrowserWatcher> watcher;
};

} // namespace browsertest
