#pragma once

#include "blocking/InstalledApps.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AppPickerViewModel;
class DeviceRoleState;
class PinGate;
class RedavPreferences;
class RiskyWordSettings;
struct ChildRestrictionWriters;

namespace platform {
class NotificationCenter;
}

// What the two guard editors (the VPN exemptions and the risky words) read and write through, installed
// once by the composition root (VpnAllowedAppsEditorModel::setEnvironment and
// RiskyWordEditorModel::setEnvironment) or built by a test. Everything outlives the editors.
struct GuardEditorEnvironment {
    RedavPreferences* preferences = nullptr;
    RiskyWordSettings* riskyWords = nullptr;
    DeviceRoleState* roles = nullptr;
    // The PIN in front of a weakening change.
    PinGate* pinGate = nullptr;
    // Where "veskBlockingPolicyChanged" is posted.
    platform::NotificationCenter* defaultCenter = nullptr;
    // The child side's writers of the parent's restriction; read at each write, so the child side may
    // fill them in later. None: every such write is refused.
    const ChildRestrictionWriters* childWriters = nullptr;
    // An installed application's name and icon; none when it is not installed.
    std::function<std::optional<InstalledApps::Info>(const QString& bundleID)> appInfo;
    // The shared app picker card's model over `apps`; its Save hands the chosen set to `onSave`.
    std::function<std::unique_ptr<AppPickerViewModel>(const QSet<QString>& apps,
                                                      std::function<void(const QSet<QString>&)> onSave)>
        makeAppPicker;
    // The caption of what the organisation or the parent provides ("Family protected" on a family
    // child's Mac, else "Set by your organisation"), localised.
    std::function<QString()> lockCaption;
};
