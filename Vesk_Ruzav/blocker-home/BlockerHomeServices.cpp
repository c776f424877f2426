#include "blocker-home/BlockerHomeServices.h"

#include "blocker-home/LimitHUD.h"

#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/WatcherServices.h"

#include "platform/Platform.h"

BlockerHomeServices::BlockerHomeServices(platform::Platform& platform, BlockingServices& blocking,
                                         WatcherServices& watchers)
    : m_watchers(watchers)
{
    BlockerEngine& engine = *watchers.engine;
    BrowserWatcher& browser = *watchers.browserWatcher;
    limitHUD = std::make_unique<LimitHUD>(LimitHUD::Services{
        platform.standardDefaults(), platform.clock(), platform.workspace(), blocking.childBlocker, blocking.orgPolicy,
        &blocking.installedApps, platform.mainBundleIdentifier(),
        [&blocking] { return blocking.blockListManager.isBlockingActive(); },
        [&browser] { return browser.lastHost(); },
        [&engine] {
            engine.flushUsage();
            return engine.usage();
        }});
    engine.setLimitHUD(limitHUD.get());
}

BlockerHomeServices::~BlockerHomeServices()
{
    m_watchers.engine->setLimitHUD(nullptr);
    limitHUD.reset();
}
