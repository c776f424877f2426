#pragma once

#include "watchers/BrowserWatcher.h"

#include <QUrl>

class LocalPageServer;

namespace platform {
class Defaults;
class Platform;
} // namespace platform

// The browser watcher's page settings with the application's own loopback shield page as the default:
// a blocked-page address that the standard defaults name (and the watcher took) is kept; otherwise
// `loopbackShield` takes the place of the built-in web address, and its host is one of the own hosts
// (the watcher never judges the shield page it steers to).
WatcherPages withLoopbackShield(const WatcherPages& configured, const platform::Defaults& standardDefaults,
                                const QString& mainBundlePath, const QUrl& loopbackShield);

// Serves the bundle's shield and pause pages on loopback for `watcher`, makes the shield page its
// default (above) and the served pause page the one tabs are steered to for the mindful pause. The server is a child of the watcher. Returns nullptr, and leaves the watcher's
// pages as they were, when the bundle lacks the pages or no port can be had (one console line).
LocalPageServer* serveWatcherPages(platform::Platform& platform, BrowserWatcher& watcher);
