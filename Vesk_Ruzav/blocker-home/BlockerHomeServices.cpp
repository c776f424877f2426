/*
 * Builds the limit HUD, the limit writer and the session services, and hands them to the tab's
 * models through static environments. Callbacks capture the platform, blocking, watcher, editor
 * and role objects by reference, so those must outlive this object and the models. The constructor
 * wires everything except the shared writer, which installShared publishes as a separate step. The
 * destructor withdraws the pointers before it frees what they point to.
 */
#include "blocker-home/BlockerHomeServices.h"

#include "blocker-home/BlockerHomeCardModel.h"
#include "blocker-home/BlockerHomeModel.h"
#include "blocker-home/LimitHUD.h"
#include "blocker-home/LimitWriter.h"
#include "blocker-home/TimeLimitsModel.h"

#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "block-editor/AppPickerViewModel.h"
#include "block-editor/BlockEditorServices.h"
#include "block-editor/EditorControls.h"
#include "blocking/ScheduleStore.h"
#include "block-editor/SessionEditPolicy.h"
#include "blocking/AppLimitStore.h"
#include "lock/PinGate.h"
#include "watchers/AccessibilityGuidePanel.h"
#include "watchers/AccessibilityPermissionManager.h"

#include "blocking/BlockerEngine.h"
#include "blocking/BlockingServices.h"
#include "watchers/BrowserWatcher.h"
#include "watchers/WatcherServices.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

BlockerHomeServices::BlockerHomeServices(platform::Platform& platform, BlockingServices& blocking,
                                         WatcherServices& watchers, BlockEditorServices& editor,
                                         DeviceRoleState& roles, AnalyticsManager& analytics)
    : m_watchers(watchers)
{
    // The engine and the browser watcher are dereferenced without a test, so the watcher services
    // must have created them already.
    BlockerEngine& engine = *watchers.engine;
    BrowserWatcher& browser = *watchers.browserWatcher;
    limitHUD = std::make_unique<LimitHUD>(LimitHUD::Services{
        platform.standardDefaults(), platform.clock(), platform.workspace(), blocking.childBlocker, blocking.orgPolicy,
        &blocking.installedApps, platform.mainBundleIdentifier(),
        [&blocking] { return blocking.blockListManager.isBlockingActive(); },
        [&browser] { return browser.lastHost(); },
        [&engine] {
            // Flushed first, so that the usage returned includes what the engine was still holding
            // back.
            engine.flushUsage();
            return engine.usage();
        }});
    // The engine receives a plain pointer while ownership stays here; the destructor therefore
    // clears it before the HUD is freed.
    engine.setLimitHUD(limitHUD.get());

    // Shares the block editor's policy and PIN gate instead of making its own, so limits and
    // sessions are judged by the same objects.
    limitWriter = std::make_unique<LimitWriter>(LimitWriter::Services{
        *editor.policy, *editor.pinGate, platform.defaultCenter(), analytics, [&engine] {
            engine.flushUsage();
            return engine.usage();
        }});

    AccessibilityPermissionManager& permission = *watchers.accessibilityPermission;
    AccessibilityGuidePanel& guide = *watchers.accessibilityGuide;
    TimeLimitsEnvironment environment;
    // Each call makes a separate store over the same defaults; the home model receives this same
    // factory below.
    environment.makeStore = [&platform, &blocking] {
        return std::make_unique<AppLimitStore>(platform.standardDefaults(), platform.clock(), blocking.childBlocker);
    };
    environment.writer = limitWriter.get();
    environment.analytics = &analytics;
    environment.defaultCenter = &platform.defaultCenter();
    environment.clock = &platform.clock();
    environment.hasPermission = [&permission] { return permission.hasPermission(); };
    environment.checkPermission = [&platform, &permission] {
        const bool trusted = platform.accessibility().isProcessTrusted();
        // hasPermission asks the manager and not the system, so without this step a newly granted
        // trust would not show in the next recompute.
        permission.setPermission(trusted);
        return trusted;
    };
    environment.showAccessibilityGuide = [&guide] { guide.show(); };
    environment.isFamilyChild = [&platform] {
        // The role store is made for each call, so the answer follows the role stored at that
        // time.
        return DeviceRoleStore(platform.keychain()).current() == DeviceRole::familyChild;
    };
    environment.orgUsageLimits = [&blocking] { return blocking.orgPolicy.orgUsageLimits(); };
    environment.appInfo = [&blocking](const QString& bundleId) { return blocking.installedApps.info(bundleId); };
    // Reads the usage without a flush, unlike the writer's callback above.
    environment.usage = [&engine] { return engine.usage(); };
    environment.reloadSharedLimits = [&blocking] { blocking.appLimits.limits(); };
    environment.setup.analytics = &analytics;
    environment.setup.appInfo = environment.appInfo;
    environment.setup.isParentUnlocked = [&roles] { return roles.isParentUnlocked(); };
    environment.setup.makeAppPicker = editor.makeAppPicker;

    // Owned by this object because the home environment and the card model keep only its address.
    // It must exist before both are set, and it has to outlive every source built on it.
    sessions = std::make_unique<ActiveSessionsSource::Services>(ActiveSessionsSource::Services{
        platform.standardDefaults(), platform.defaultCenter(), platform.clock(), blocking.childBlocker,
        blocking.emergencyPassSkips, blocking.orgPolicy, blocking.rules, DeviceRoleStore(platform.keychain()),
        environment.appInfo, [&engine] { return engine.usage(); },
        [&blocking] { return blocking.blockListManager.isBlockingActive(); }});
    BlockerHomeEnvironment home;
    home.source = sessions.get();
    home.clock = &platform.clock();
    home.policy = editor.policy.get();
    home.makeScheduleStore = [&platform, &blocking] {
        return std::make_unique<ScheduleStore>(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                                               blocking.childBlocker);
    };
    // From here to the setup, the home environment copies what the time-limit environment holds,
    // so both screens use the same writer, permission checks and sheet settings. These copies must
    // be made before environment is moved away below.
    home.makeLimitStore = environment.makeStore;
    home.writer = limitWriter.get();
    home.analytics = &analytics;
    home.hasPermission = environment.hasPermission;
    home.checkPermission = environment.checkPermission;
    home.showAccessibilityGuide = environment.showAccessibilityGuide;
    home.locale = [] { return EditorControls::displayLocale(); };
    home.setup = environment.setup;
    // Moved only now, as the last use of environment; reading its functions after this point would
    // find them in an unspecified state.
    TimeLimitsModel::setEnvironment(std::move(environment));
    BlockerHomeModel::setEnvironment(std::move(home));
    BlockerHomeCardModel::setServices(sessions.get());
}

void BlockerHomeServices::installShared()
{
    LimitWriter::setShared(limitWriter.get());
}

// Needs limitWriter to be still set, so it has to run before the writer is released; the
// destructor calls it as well.
void BlockerHomeServices::uninstallShared()
{
    platform::forgetShared(limitWriter);
}

// The order matters: the shared writer and the environments go first, so no new model can pick up
// a pointer to something about to be freed. Models built earlier keep their own copies and must be
// gone by now.
BlockerHomeServices::~BlockerHomeServices()
{
    uninstallShared();
    BlockerHomeCardModel::setServices(nullptr);
    BlockerHomeModel::setEnvironment({});
    TimeLimitsModel::setEnvironment({});
    limitWriter.reset();
    // Cleared before the reset below, or the engine would be left with a pointer to a destroyed
    // HUD.
    m_watchers.engine->setLimitHUD(nullptr);
    limitHUD.reset();
}
