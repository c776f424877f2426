#pragma once

#include <memory>

class AnalyticsManager;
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
};
