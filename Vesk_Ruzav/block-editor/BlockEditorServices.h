#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class AnalyticsManager;
class AppPickerViewModel;
class BlockingServices;
class DeviceRoleState;
class PinCodeManager;
class PinGate;
class SessionControl;
class SessionDetailContext;
class SessionEditPolicy;
class SessionWriter;

namespace platform {
class Platform;
}

// The block session editor's services: the one edit policy (role, parent unlock, organisation, strict
// sessions re-read from the store, the PIN) and the writer every screen saves and stops through, with
// the PIN gate it shows; the controls, the editor sheet and the session detail read through it.
class BlockEditorServices {
public:
    BlockEditorServices(platform::Platform& platform, BlockingServices& blocking, DeviceRoleState& roles,
                        PinCodeManager& pins, SessionControl& sessions, AnalyticsManager& analytics);
    ~BlockEditorServices();
    BlockEditorServices(const BlockEditorServices&) = delete;
    BlockEditorServices& operator=(const BlockEditorServices&) = delete;

    void installShared();
    void uninstallShared();

    std::unique_ptr<PinGate> pinGate;
    std::unique_ptr<SessionEditPolicy> policy;
    std::unique_ptr<SessionWriter> writer;
    // What the session detail screens read and act through, with their one shared tick.
    std::unique_ptr<SessionDetailContext> detail;
    // Makes the app picker card's model over `apps` (this application left out of the list); its Save
    // hands the chosen set to `onSave`. Shared by every sheet that picks applications of this Mac.
    std::function<std::unique_ptr<AppPickerViewModel>(const QSet<QString>& apps,
                                                      std::function<void(const QSet<QString>&)> onSave)>
        makeAppPicker;
};
