#pragma once

#include "parental-child/ChildBlockerPull.h"
#include "parental-child/ChildBlockerPush.h"
#include "parental-child/ChildBlockerState.h"
#include "parental-child/ChildFeatureSwitches.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class ChildBlockerLink;
class DeviceRoleState;
class RestrictionRepository;

namespace platform {
class Platform;
}

// The child's side of parental control as one graph: the blocker's shared state, the pull of the
// parent's restrictions, the push of local edits (installed as the stores' link's push) and the feature
// switches. Built by the composition root after blocking and the account area; tests build their own.
class ChildServices {
public:
    // `setLastError` reports (a localised text) or clears (none) the parent unlock's last error.
    ChildServices(platform::Platform& platform, DeviceRoleState& roleState, ChildBlockerLink& childBlocker,
                  RestrictionRepository& repository, std::function<void(std::optional<QString>)> setLastError,
                  ChildBlockerPull::InstalledAppsSource installedApps = {});
    ~ChildServices();
    ChildServices(const ChildServices&) = delete;
    ChildServices& operator=(const ChildServices&) = delete;

    // Makes the state the process-wide instance, or forgets it again.
    void installShared();
    void uninstallShared();

    // What the organisation restriction cache calls after every download (ChildBlockerPull::apply).
    std::function<void(const QList<Restriction>&)> childApply();

    ChildBlockerState state;
    ChildBlockerPull pull;
    ChildBlockerPush push;
    ChildFeatureSwitches switches;
};
