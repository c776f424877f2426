/*
 * Builds the edit policy, the PIN gate, the session writer and the detail context, and connects
 * the QML-facing editor models to them. The constructor works from the bottom up, because the
 * writer takes the policy and the gate by reference and the detail context takes the writer. It
 * then installs static environments whose callbacks read the platform and blocking services on
 * demand. The destructor clears those environments before it frees the writer and policy they
 * point to, so the services passed in must outlive this object.
 */
#include "block-editor/BlockEditorServices.h"

#include "block-editor/ActiveSessionDetailModel.h"
#include "block-editor/AppPickerViewModel.h"
#include "block-editor/BlockEditorModel.h"
#include "block-editor/EditorControls.h"
#include "block-editor/SessionEditPolicy.h"
#include "block-editor/SessionWriter.h"

#include "blocking/BlockingServices.h"
#include "blocking/ScheduleStore.h"
#include "lock/PinGate.h"

#include "platform/Platform.h"
#include "platform/SharedInstance.h"

BlockEditorServices::BlockEditorServices(platform::Platform& platform, BlockingServices& blocking,
                                         DeviceRoleState& roles, PinCodeManager& pins, SessionControl& sessions,
                                         AnalyticsManager& analytics)
{
    // Captures the services rather than `this`, so the copy handed to BlockEditorModel's
    // environment below does not depend on this member.
    makeAppPicker = [&platform, &blocking, &analytics](const QSet<QString>& apps,
                                                       std::function<void(const QSet<QString>&)> onSave) {
        return std::make_unique<AppPickerViewModel>(blocking.installedApps, platform.mainBundleIdentifier(), apps,
                                                    std::move(onSave), analytics);
    };
    pinGate = std::make_unique<PinGate>(&pins);
    policy = std::make_unique<SessionEditPolicy>(roles, &pins);
    writer = std::make_unique<SessionWriter>(*policy, sessions, *pinGate);
    EditorControlsQml::setEnvironment(EditorControls::Environment{
        [&platform, &blocking] {
            ScheduleStore store(platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
                                blocking.childBlocker);
            return store.schedules();
        },
        [&platform] { return platform.clock().timeZone(); }});
    BlockEditorModel::setEnvironment(BlockEditorEnvironment{
        [&platform, &blocking] {
            return std::make_unique<ScheduleStore>(platform.standardDefaults(), platform.defaultCenter(),
                                                   platform.clock(), blocking.childBlocker);
        },
        writer.get(), policy.get(), &platform.clock(), [&platform] { return platform.clock().timeZone(); },
        [&platform, &blocking](const PCSchedule& session, const QDateTime& now) {
            // The skips and the zone are looked up on each call, so a change to either counts the
            // next time a session is tested.
            return session.isActive(now, platform.clock().timeZone(), blocking.emergencyPassSkips);
        },
        [&blocking](const QString& bundleId) { return blocking.installedApps.info(bundleId); },
        makeAppPicker});

    // Takes the writer and the gate by reference, so it must be built after both and is reset
    // before either in the destructor.
    detail = std::make_unique<SessionDetailContext>(SessionDetailContext::Services{
        platform.standardDefaults(), platform.defaultCenter(), platform.clock(), blocking.childBlocker,
        blocking.emergencyPassSkips, roles, *writer, *pinGate, analytics});
    detail->setAppInfo([&blocking](const QString& bundleId) { return blocking.installedApps.info(bundleId); });
}

BlockEditorServices::~BlockEditorServices()
{
    uninstallShared();
    detail.reset();
    // The environment holds raw pointers to the writer and the policy; replacing it with an empty
    // one must come before their resets below.
    BlockEditorModel::setEnvironment({});
    EditorControlsQml::setEnvironment({});
    writer.reset();
    policy.reset();
    pinGate.reset();
}

void BlockEditorServices::installShared()
{
    SessionWriter::setShared(writer.get());
    SessionDetailContext::setShared(detail.get());
}

void BlockEditorServices::uninstallShared()
{
    platform::forgetShared(detail);
    platform::forgetShared(writer);
}
