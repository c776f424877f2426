#pragma once

#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "backend/DeviceRole.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

// The one observable holder of this Mac's device role, and the two questions nearly every part of the
// application asks of it: whether a parent has unlocked this child's Mac, and whether the local user may
// change settings now. The role is read from the Keychain once, at construction; afterwards it changes
// only through setRole. GUI thread only.
class DeviceRoleState : public QObject {
    Q_OBJECT
    // The role's raw value: "personal", "family_child" or "fleet".
    Q_PROPERTY(QString role READ roleRawValue NOTIFY roleChanged)
    Q_PROPERTY(bool isParentUnlocked READ isParentUnlocked NOTIFY isParentUnlockedChanged)
    Q_PROPERTY(bool canChangeSettings READ canChangeSettings NOTIFY canChangeSettingsChanged)

public:
    // `standardDefaults` is the application's own domain; `defaultCenter` the default notification centre.
    DeviceRoleState(DeviceRoleStore store, platform::Defaults& standardDefaults,
                    platform::NotificationCenter& defaultCenter, ParentUnlock& parentUnlock, QObject* parent = nullptr);

    // The composition root's instance (nullptr until it installs one).
    static DeviceRoleState* shared();
    static void setShared(DeviceRoleState* instance);

    // The blocking area's reactions to a role change, installed by the composition root (the blocking
    // area sits above this one): recomputing whether blocking is active, and clearing the organisation's
    // content rules.
    void setBlockingActiveRefresher(std::function<void()> refresher);
    void setOrgContentRulesClearer(std::function<void()> clearer);

    DeviceRole role() const { return m_role; }
    QString roleRawValue() const { return deviceRoleRawValue(m_role); }
    // True only on a family-child Mac while a parent unlock is held. Computed on every read.
    bool isParentUnlocked() const;
    // On a family-child Mac, isParentUnlocked; on personal and fleet Macs, always true.
    bool canChangeSettings() const;

    // Changes the role: stores it in the Keychain, has blocking recompute its active flag, publishes it,
    // clears the settings that belong to the old role and posts "veskBlockingPolicyChanged". Setting the
    // current role does nothing. When the Keychain refuses the new role, nothing changes at all and the
    // answer is false (the stored and the published role must never disagree).
    bool setRole(DeviceRole role);

signals:
    void roleChanged();
    void isParentUnlockedChanged();
    void canChangeSettingsChanged();
    // The parent unlock's end or its last error changed (the sidebar's count-down and failure text).
    void unlockDetailsChanged();

private:
    // Announces the derived values that differ from what was last announced.
    void announceDerived();

    DeviceRoleStore m_store;
    platform::Defaults& m_defaults;
    platform::NotificationCenter& m_defaultCenter;
    QPointer<ParentUnlock> m_parentUnlock;
    std::function<void()> m_refreshBlockingActive;
    std::function<void()> m_clearOrgContentRules;
    DeviceRole m_role;
    bool m_announcedParentUnlocked;
    bool m_announcedCanChangeSettings;
};
