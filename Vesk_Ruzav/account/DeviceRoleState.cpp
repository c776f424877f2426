/*
 * Holds this Mac's role and derives from it whether a parent has unlocked the Mac and whether
 * settings may be changed. setRole stores a new role, refreshes blocking, signals the change,
 * clears settings that do not go with the role and then posts the policy notification. Token
 * changes in ParentUnlock arrive as signals and share announceDerived with setRole, so both paths
 * report derived values the same way.
 */
#include "account/DeviceRoleState.h"

#include "platform/Console.h"

namespace {

const QString blockingPolicyChanged = QStringLiteral("veskBlockingPolicyChanged");

// The user's own guard and word settings, which a parent manages on a child's Mac.
const QLatin1String userGuardKeys[] = {
    QLatin1String("user_enabled_guards"),
    QLatin1String("user_vpn_allowed_apps"),
    QLatin1String("user_custom_risky_words"),
    QLatin1String("user_risky_word_lists"),
};

QPointer<DeviceRoleState>& sharedDeviceRoleState()
{
    // A QPointer becomes null by itself when the instance is destroyed, so shared() then returns
    // nullptr.
    static QPointer<DeviceRoleState> instance;
    return instance;
}

} // namespace

DeviceRoleState::DeviceRoleState(DeviceRoleStore store, platform::Defaults& standardDefaults,
                                 platform::NotificationCenter& defaultCenter, ParentUnlock& parentUnlock,
                                 QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(standardDefaults)
    , m_defaultCenter(defaultCenter)
    , m_parentUnlock(&parentUnlock)
    , m_role(m_store.current())
{
    // The announced values are seeded before the signals are connected, so that announceDerived
    // has a true starting point to compare with.
    m_announcedParentUnlocked = isParentUnlocked();
    m_announcedCanChangeSettings = canChangeSettings();
    connect(&parentUnlock, &ParentUnlock::tokenChanged, this, &DeviceRoleState::announceDerived);
    connect(&parentUnlock, &ParentUnlock::expiresAtChanged, this, &DeviceRoleState::unlockDetailsChanged);
    connect(&parentUnlock, &ParentUnlock::lastErrorChanged, this, &DeviceRoleState::unlockDetailsChanged);
}

DeviceRoleState* DeviceRoleState::shared()
{
    return sharedDeviceRoleState().data();
}

void DeviceRoleState::setShared(DeviceRoleState* instance)
{
    sharedDeviceRoleState() = instance;
}

void DeviceRoleState::setBlockingActiveRefresher(std::function<void()> refresher)
{
    m_refreshBlockingActive = std::move(refresher);
}

void DeviceRoleState::setOrgContentRulesClearer(std::function<void()> clearer)
{
    m_clearOrgContentRules = std::move(clearer);
}

bool DeviceRoleState::isParentUnlocked() const
{
    return m_role == DeviceRole::familyChild && m_parentUnlock && m_parentUnlock->isUnlocked();
}

bool DeviceRoleState::canChangeSettings() const
{
    return m_role == DeviceRole::familyChild ? isParentUnlocked() : true;
}

bool DeviceRoleState::setRole(DeviceRole role)
{
    if (role == m_role)
        return true;
    // The store is written first: after a refusal nothing else has changed, and no signal or
    // notification goes out.
    if (!m_store.write(role)) {
        platform::consoleLine(QStringLiteral("[DeviceRoleState] the Keychain refused the role \"%1\"; the role stays \"%2\"")
                                  .arg(deviceRoleRawValue(role), deviceRoleRawValue(m_role)));
        return false;
    }
    // Blocking re-reads the role from the Keychain, so it already sees the new one.
    if (m_refreshBlockingActive)
        m_refreshBlockingActive();

    // Set before the signals, because their slots and announceDerived read the role from this
    // member.
    m_role = role;
    emit roleChanged();
    announceDerived();

    switch (role) {
    case DeviceRole::familyChild:
        // Removed, not set aside: a later change back to personal does not restore these values
        // here.
        for (QLatin1String key : userGuardKeys)
            m_defaults.remove(key);
        break;
    case DeviceRole::personal:
        if (m_clearOrgContentRules)
            m_clearOrgContentRules();
        break;
    case DeviceRole::fleet:
        break;
    }
    // Comes last, so observers find the role and the cleared settings already in their new state.
    m_defaultCenter.post(blockingPolicyChanged);
    return true;
}

void DeviceRoleState::announceDerived()
{
    // Going from personal to a locked familyChild changes only canChange, from true to false, so
    // one signal is emitted; a later unlock turns both values true and emits both.
    const bool unlocked = isParentUnlocked();
    const bool canChange = canChangeSettings();
    if (unlocked != m_announcedParentUnlocked) {
        // Stored before the signal, so a slot that leads back here does not announce the same
        // change again.
        m_announcedParentUnlocked = unlocked;
        emit isParentUnlockedChanged();
    }
    if (canChange != m_announcedCanChangeSettings) {
        m_announcedCanChangeSettings = canChange;
        emit canChangeSettingsChanged();
    }
}
