/*
 * Builds the child-side objects in member order, so that the pull can hold the state and the push
 * can hold both, and installs the push only once every member exists.
 */
#include "parental-child/ChildServices.h"

#include "platform/Platform.h"

ChildServices::ChildServices(platform::Platform& platform, DeviceRoleState& roleState, ChildBlockerLink& childBlocker,
                             RestrictionRepository& repository, std::function<void(std::optional<QString>)> setLastError,
                             ChildBlockerPull::InstalledAppsSource installedApps)
    : state(childBlocker)
    , pull(state, roleState, platform.standardDefaults(), platform.defaultCenter(), platform.clock(),
           std::move(installedApps))
    , push(state, pull, roleState, platform.standardDefaults(), platform.clock(), repository, setLastError)
    , switches(roleState, platform.standardDefaults(), repository, setLastError)
{
    push.install();
}

ChildServices::~ChildServices()
{
    uninstallShared();
}

void ChildServices::installShared()
{
    ChildBlockerState::setShared(&state);
}

void ChildServices::uninstallShared()
{
    // Clears the shared pointer only while it still points at this object's state, so destroying
    // one graph leaves alone a state that another graph has installed since.
    if (ChildBlockerState::shared() == &state)
        ChildBlockerState::setShared(nullptr);
}

std::function<void(const QList<Restriction>&)> ChildServices::childApply()
{
    // Captures this, so the function must not be called after this object is destroyed.
    return [this](const QList<Restriction>& restrictions) { pull.apply(restrictions); };
}
