#include "web-pages/WatcherPageServing.h"

#include "blocking/HostNormalization.h"
#include "platform/Defaults.h"
#include "platform/Platform.h"
#include "web-pages/LocalPageServer.h"

#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcWebPages, "vesk.web-pages", QtInfoMsg)
} // namespace

WatcherPages withLoopbackShield(const WatcherPages& configured, const platform::Defaults& standardDefaults,
                                const QString& mainBundlePath, const QUrl& loopbackShield)
{
    const std::optional<QString> stored = standardDefaults.string(QString::fromLatin1(WatcherPages::blockedPageAddressKey));
    if (stored && configured.remoteShieldPageURL() == QUrl(*stored, QUrl::StrictMode))
        return configured;
    if (!loopbackShield.isValid() || loopbackShield.isEmpty())
        return configured;
    const QString builtInHost = normalizeHost(QUrl(QString::fromLatin1(WatcherPages::defaultBlockedPageAddress)).host());
    QStringList hosts;
    for (const QString& host : configured.ownServiceHosts()) {
        if (host != builtInHost)
            hosts << host;
    }
    // The loopback address is not made an own host: only the served pages' exact origin goes unjudged
    // (WatcherPages::isServedPage), so a site reached through a local forwarder is judged as any other.
    return WatcherPages(mainBundlePath, loopbackShield, hosts);
}

LocalPageServer* serveWatcherPages(platform::Platform& platform, BrowserWatcher& watcher)
{
    auto* server = new LocalPageServer(platform.clock(), &watcher);
    if (!server->addBundlePages(platform.mainBundlePath())) {
        qCInfo(lcWebPages, "The bundle has no shield and pause pages to serve; tabs are steered to the web copy.");
        delete server;
        return nullptr;
    }
    if (!server->listen()) {
        qCInfo(lcWebPages, "No loopback port for the shield and pause pages; tabs are steered to the web copy.");
        delete server;
        return nullptr;
    }
    WatcherPages pages = withLoopbackShield(watcher.pages(), platform.standardDefaults(), platform.mainBundlePath(),
                                            server->shieldPageAddress());
    pages.setServedPausePage(server->pausePageAddress());
    watcher.setPages(pages);
    return server;
}
