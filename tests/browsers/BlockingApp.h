#pragma once

// The application's blocking services around the real browser of a RealBrowserDesktop (Firefox ESR or
// Chromium), for the browser tests and the browser trial.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "account/TokenStorage.h"
#include "blocking/BlockReason.h"
#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "blocking/PCSchedule.h"
#include "platform/AtSpiAccessibility.h"
#include "platform/DesktopEntries.h"
#include "platform/MemoryKeychain.h"
#include "platform/Platform.h"
#include "platform/X11Connection.h"
#include "platform/X11SyntheticEvents.h"
#include "platform/X11Workspace.h"
#include "mindful-pause/MindfulPauseCoordinator.h"
#include "mindful-pause/MindfulPauseStats.h"
#include "mindful-pause/WebPauseBridge.h"
#include "protection/MacRelaunchRuzav.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/WebMindfulPause.h"
#include "web-pages/LocalPageServer.h"
#include "web-pages/WatcherPageServing.h"
#include "websites/WebsiteItem.h"

#include "support/Eventually.h"
#include "support/LocalHttpServer.h"
#include "support/PrivateBus.h"
#include "support/RealBrowser.h"
#include "support/RecordingShield.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace browserdesktop {

using platform::AtSpiAccessibility;
using platform::AXElement;
using platform::AXValue;

// The application's blocking on the test's desktop: a signed-in personal computer whose platform has the
// real workspace and XTest input of this display, the real accessibility on the browser's bus and a
// manual clock; the bundle's shield and pause pages served on loopback as the application serves them.
struct BlockingApp {
    explicit BlockingApp(RealBrowserDesktop& desktop)
    {
        const QString resources = root.filePath(QStringLiteral("Vesk Redav.app/Contents/Resources/"));
        QDir().mkpath(resources);
        const QString source = QDir(QStringLiteral(VESK_SOURCE_DIR)).filePath(QStringLiteral("Vesk_Ruzav/resources/"));
        for (const char* page : {"shield.html", "pause.html"})
            QFile::copy(source + QLatin1String(page), resources + QLatin1String(page));

        auto manual = std::make_unique<platform::ManualClock>();
        clock = manual.get();
        platform::Platform::Parts parts;
        parts.clock = std::move(manual);
        parts.keychain = std::make_unique<platform::MemoryKeychain>();
        parts.paths = platform::Paths::underRoot(root.filePath(QStringLiteral("home")));
        parts.mainBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
        parts.mainBundlePath = root.filePath(QStringLiteral("Vesk Redav.app"));
        // The browser is this program's child: only an entry of its own makes it an application apart.
        const QString applications = root.filePath(QStringLiteral("applications"));
        QDir().mkpath(applications);
        const RealBrowser& browser = *desktop.browser;
        QFile entry(applications + QLatin1Char('/') + browser.desktopEntryName() + QStringLiteral(".desktop"));
        entry.open(QIODevice::WriteOnly);
        entry.write("[Desktop Entry]\nType=Application\nName=" + browser.name().toUtf8() + "\nExec="
                    + QFile::encodeName(browser.program()) + " %u\nStartupWMClass=" + browser.windowClass().toUtf8() + "\n");
        entry.close();
        parts.desktop = [applications](platform::NotificationCenter& center, const platform::Clock& clock) {
            platform::X11Workspace::Options options;
            options.entries = [applications] { return platform::readDesktopEntries({applications}, {}); };
            options.applicationFolders = {applications};
            options.ownBundleIdentifier = QStringLiteral("com.quorle.veskruzav.mac");
            options.ownName = QStringLiteral("Vesk Redav");
            platform::Platform::Desktop desktop;
            auto workspace = std::make_unique<platform::X11Workspace>(platform::X11Connection::open(), center, clock,
                                                                      std::move(options));
            platform::Workspace* front = workspace.get();
            desktop.syntheticEvents = std::make_unique<platform::X11SyntheticEvents>(
                platform::X11Connection::open(), [front] {
                    const std::optional<platform::RunningApplication> app = front->frontmostApplication();
                    return app ? app->processIdentifier : qint64(0);
                });
            desktop.workspace = std::move(workspace);
            return desktop;
        };
        PrivateBus* bus = desktop.session.get();
        parts.accessibility = [bus](const platform::Clock& clock) -> std::unique_ptr<platform::Accessibility> {
            platform::AtSpiAccessibility::Options options;
            options.callTimeout = std::chrono::milliseconds(2000);
            return std::make_unique<platform::AtSpiAccessibility>(bus->connect(QStringLiteral("vesk-blocking")), clock,
                                                                  options);
        };
        platform = std::make_unique<platform::Platform>(std::move(parts));

        DeviceRoleStore(platform->keychain()).write(DeviceRole::personal);
        TokenStorage(platform->keychain()).storeAccessToken(QStringLiteral("token"));
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(platform->keychain()), platform->standardDefaults(),
                                                  platform->defaultCenter(), unlock);
        services = std::make_unique<BlockingServices>(*platform, *roles);
        relaunch = std::make_unique<MacRelaunchRuzav>(*platform);
        shield = std::make_unique<RecordingShield>(*clock);
        engine = std::make_unique<BlockerEngine>(*services, *relaunch, *shield);
        watcher = std::make_unique<BrowserWatcher>(*platform, *services, *engine, *shield);
        engine->setBrowserWatcher(watcher.get());
        // The mindful pause's side of the website pause, as the application installs it.
        guarded = std::make_unique<GuardedItemsStore>(platform->standardDefaults(), platform->defaultCenter(),
                                                      services->installedApps, services->orgMindfulPause);
        stats = std::make_unique<MindfulPauseStats>(platform->standardDefaults(), *clock, std::nullopt,
                                                    services->installedApps, *guarded);
        coordinator = std::make_unique<MindfulPauseCoordinator>(platform->standardDefaults(), *clock, *stats,
                                                                services->orgMindfulPause, services->installedApps,
                                                                platform->workspace());
        bridge = std::make_unique<WebPauseBridge>(*coordinator, *stats, services->installedApps);
        watcher->setMindfulPause(bridge.get());
        pages = serveWatcherPages(*platform, *watcher);
    }
    ~BlockingApp()
    {
        watcher->setMindfulPause(nullptr);
        engine->setBrowserWatcher(nullptr);
    }

    // One session that blocks `host` at every moment.
    void blockAllTheTime(const QString& host)
    {
        PCSchedule session;
        session.id = QStringLiteral("browser");
        session.name = QStringLiteral("Browser");
        session.type = ScheduleType::alltime;
        session.startTime = clock->now().addDays(-1);
        session.endTime = clock->now().addDays(1);
        session.kind = BlockKind::websites;
        session.targets.sites = {WebsiteItem::create(host)};
        platform->standardDefaults().set(QStringLiteral("schedules"), PCSchedule::encodeList({session}));
    }

    // Lets the watcher scan, on the manual clock, until the address field of the front window satisfies
    // `done` (the field, not a document: earlier tests left tabs with the same title behind). Once the
    // watcher has steered the tab the clock goes no faster than the browser's own time: ahead of it, the
    // watcher would take a steer the browser is still loading for a lost one and write it again, into
    // whatever tab is in front by then.
    bool scanUntil(RealBrowser& browser, AtSpiAccessibility& ax, const std::function<bool(const QUrl&)>& done)
    {
        QElapsedTimer real;
        real.start();
        bool paced = false;
        return eventually(
            [&] {
                const qint64 elapsed = real.restart();
                clock->advance(paced ? std::chrono::milliseconds(std::max<qint64>(1, elapsed))
                                     : std::chrono::milliseconds(BrowserWatcher::scanInterval));
                QCoreApplication::processEvents();
                paced = paced || watcher->steeredShield() || watcher->pending();
                const std::optional<QUrl> shown = browser.fieldAddress(browser.readFrontPage(ax));
                return shown && done(*shown);
            },
            std::chrono::seconds(30));
    }

    // Scans until the front window shows the shield page for `subject`, titled `title`: its field holds the whole address
    // (it shows each character as it is typed, so the page's own address alone is only a prefix of what
    // comes) and the shield page has loaded; then once more, so that the watcher has read the page too
    // (until it has, the watcher takes the steer as lost and writes the shield into the next page read).
    bool scanUntilShielded(RealBrowser& browser, AtSpiAccessibility& ax, const QString& subject,
                           const QString& title = QStringLiteral("This site is blocked"))
    {
        const auto isShield = [&](const QUrl& shown) {
            return shown.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment) == pages->shieldPageAddress()
                && QUrlQuery(shown.fragment(QUrl::FullyEncoded)).queryItemValue(QString::fromLatin1(ShieldPage::subjectItem),
                                                                               QUrl::FullyDecoded)
                == subject;
        };
        // The page is known by its title: earlier tests left tabs with the shield's address behind.
        const bool shown = scanUntil(browser, ax, [&](const QUrl& field) {
            return isShield(field)
                && browser.readFrontPage(ax).windowTitle == browser.windowTitle(title);
        });
        if (shown) {
            clock->advance(BrowserWatcher::scanInterval);
            QCoreApplication::processEvents();
        }
        return shown;
    }

    // Waits (serving the pages, the clock standing) until the front window shows the page titled `title`.
    static bool loads(RealBrowser& browser, AtSpiAccessibility& ax, const QString& title)
    {
        return eventually([&] { return browser.readFrontPage(ax).windowTitle == browser.windowTitle(title); },
                          std::chrono::seconds(20));
    }

    // What the watcher sees, for a failure's message.
    std::string state()
    {
        const std::optional<platform::RunningApplication> front = platform->workspace().frontmostApplication();
        return "; in front: " + (front ? front->bundleIdentifier.value_or(QString()).toStdString() + " " + std::to_string(front->processIdentifier)
                                       : std::string("nothing"))
            + (watcher->isScanning() ? ", scanning" : ", not scanning") + (watcher->policy() ? ", a policy" : ", no policy")
            + (platform->accessibility().isProcessTrusted() ? ", trusted" : ", not trusted");
    }

    QTemporaryDir root;
    platform::ManualClock* clock = nullptr;
    std::unique_ptr<platform::Platform> platform;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<BlockingServices> services;
    std::unique_ptr<MacRelaunchRuzav> relaunch;
    std::unique_ptr<RecordingShield> shield;
    std::unique_ptr<BlockerEngine> engine;
    std::unique_ptr<BrowserWatcher> watcher;
    std::unique_ptr<GuardedItemsStore> guarded;
    std::unique_ptr<MindfulPauseStats> stats;
    std::unique_ptr<MindfulPauseCoordinator> coordinator;
    std::unique_ptr<WebPauseBridge> bridge;
    LocalPageServer* pages = nullptr;
};

// A site of its own under every name: Firefox takes every name under "localhost" to loopback, so
// "<name>.localhost:<port>" reaches this server while the application's own pages (127.0.0.1 itself)
// are never judged.
inline bool serveSite(LocalHttpServer& site)
{
    site.routePrefix("GET", QStringLiteral("/"), [](const LocalHttpServer::Request&) {
        LocalHttpServer::Response response;
        response.contentType = "text/html; charset=utf-8";
        response.body = "<!DOCTYPE html><html><head><title>A site</title></head><body><p>A site.</p></body></html>\n";
        return response;
    });
    return site.start();
}

inline QUrl siteAddress(const LocalHttpServer& server, const char* name)
{
    return QUrl(QStringLiteral("http://%1.localhost:%2/").arg(QLatin1String(name)).arg(server.port()));
}

// The first text of the page's tree that contains `needle`, once the page has shown it.
inline std::optional<QString> pageTextContaining(AtSpiAccessibility& ax, const AXElement& document, const QString& needle)
{
    std::optional<QString> found;
    eventually([&] {
        ax.walk(document, {}, [&](const AXElement& element, int) {
            const AXValue value = ax.copyAttributeValue(element, QStringLiteral("AXValue")).value;
            const auto* text = std::get_if<QString>(&value);
            if (text && text->contains(needle)) {
                found = *text;
                return AtSpiAccessibility::WalkStep::stop;
            }
            return AtSpiAccessibility::WalkStep::descend;
        });
        return found.has_value();
    });
    return found;
}

} // namespace browserdesktop
