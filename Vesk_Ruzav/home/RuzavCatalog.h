#pragma once

#include "account/DeviceRoleStore.h"
#include "home/RuzavGroup.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DeviceRoleState;
class OrgPolicy;
class PinCodeManager;
class RedavPreferences;
class RiskyWordSettings;
class WebContentRules;
struct ChildRestrictionWriters;

namespace platform {
class AnalyticsClient;
class Defaults;
class NotificationCenter;
} // namespace platform

// What the guard card and the guard sheet read and write through, gathered once by the composition root
// (RuzavCatalog::setEnvironment) or built by a test. Everything outlives the models.
struct RuzavEnvironment {
    platform::Defaults* standardDefaults = nullptr;
    // Carries "veskBlockingPolicyChanged" and the application's return to the front.
    platform::NotificationCenter* defaultCenter = nullptr;
    RedavPreferences* preferences = nullptr;
    const OrgPolicy* orgPolicy = nullptr;
    const WebContentRules* rules = nullptr;
    RiskyWordSettings* riskyWords = nullptr;
    // The stored role, read afresh on every question.
    std::optional<DeviceRoleStore> roleStore;
    // The published role and the parent's unlock.
    DeviceRoleState* roleState = nullptr;
    platform::AnalyticsClient* analytics = nullptr;
    // The PIN the sheet asks for before weakening; the shared one when none.
    PinCodeManager* pins = nullptr;
    // The child side's writers of the parent's restriction; none: every such write is refused.
    const ChildRestrictionWriters* childWriters = nullptr;
    // Whether this Mac enforces the user's guards at all (managed, or an account signed in); none: it does.
    std::function<bool()> isBlockingActive;

    bool isComplete() const { return standardDefaults && defaultCenter && preferences && orgPolicy && rules && riskyWords; }
};

// The rules by which the guard screens derive a guard's state from the stored policy. Nothing is kept:
// every answer reads the stores afresh. GUI thread only.
class RuzavCatalog {
public:
    explicit RuzavCatalog(const RuzavEnvironment& environment);

    // The composition root's environment, read by the models QML creates.
    static void setEnvironment(RuzavEnvironment environment);
    static const RuzavEnvironment& environment();

    // Provided by the organisation (on a child's Mac, the parent): in "org_enabled_guards", else in
    // "org_enabled_content_rules", else among the guards of "org_blocked_apps".
    bool isOrgProvidedRuzav(const QString& id) const;
    // The group's guards in force now: those in the organisation's guards, the user's guards in force, the
    // path rules in force or the organisation's blocked-app guards.
    QSet<QString> activeRuzavIds(RuzavGroup group) const;
    // What the user switched on in the group, in force or not.
    QSet<QString> userChoice(RuzavGroup group) const;
    // The user's guards are enforced here: the Mac is managed or an account is signed in. Without that,
    // a guard the user switched on stays off.
    bool enforcesUserGuards() const;
    // "Family protected" on a family child's Mac (the stored role), else "Set by your organisation".
    QString ruzavLockCaption() const;
    // As the sheet shows the switch: a pending write's value, else on when provided, else chosen.
    bool ruzavIsOn(const QString& id, const QHash<QString, bool>& pending, const QSet<QString>& chosen) const;
    // Never while a parent holds this child's Mac unlocked; otherwise when provided.
    bool ruzavIsLocked(const QString& id) const;

    bool isParentUnlocked() const;
    // False only on a family child's Mac without a parent unlock.
    bool canChangeSettings() const;

private:
    const RuzavEnvironment& m_env;
};
