/*
 * Answers questions about a guard by combining the organisation's policy, the user's preferences
 * and the active path rules. The set-valued answers gather identifiers from those stores and cut
 * them down to the group's own guards from the fixed table. With an incomplete environment these
 * lookups answer empty or false instead of touching a null store. One shared environment sits in a
 * function-local static; the models copy it when constructed, so it has to be installed before
 * they are created.
 */
#include "home/RuzavCatalog.h"

#include "account/DeviceRoleState.h"
#include "blocking/OrgPolicy.h"
#include "blocking/RedavPreferences.h"
#include "blocking/WebContentSettings.h"
#include "platform/Defaults.h"

namespace {

RuzavEnvironment& sharedRuzavCatalogEnvironment()
{
    static RuzavEnvironment environment;
    return environment;
}

QSet<QString> groupIds(RuzavGroup group)
{
    QSet<QString> ids;
    for (const RuzavSpec& guard : RuzavGroups::specs(group))
        ids << guard.id;
    return ids;
}

} // namespace

// Keeps a reference, not a copy, so the environment must outlive the catalog; the models declare
// their own copy before their catalog for this reason.
RuzavCatalog::RuzavCatalog(const RuzavEnvironment& environment)
    : m_env(environment)
{
}

void RuzavCatalog::setEnvironment(RuzavEnvironment environment)
{
    sharedRuzavCatalogEnvironment() = std::move(environment);
}

const RuzavEnvironment& RuzavCatalog::environment()
{
    return sharedRuzavCatalogEnvironment();
}

bool RuzavCatalog::isOrgProvidedRuzav(const QString& id) const
{
    if (!m_env.isComplete())
        return false;
    if (m_env.orgPolicy->orgEnabledGuards().contains(id))
        return true;
    // An absent array counts as an empty one.
    if (m_env.standardDefaults->stringArray(QString::fromLatin1(OrgPolicy::enabledContentRulesKey))
            .value_or(QStringList{})
            .contains(id))
        return true;
    return m_env.orgPolicy->orgBlockedAppGuards().contains(id);
}

QSet<QString> RuzavCatalog::activeRuzavIds(RuzavGroup group) const
{
    if (!m_env.isComplete())
        return {};
    QSet<QString> inForce = m_env.orgPolicy->orgEnabledGuards();
    inForce.unite(m_env.preferences->enabledGuards());
    for (const URLPathRule& rule : m_env.rules->activePathRules())
        inForce << rule.id;
    inForce.unite(m_env.orgPolicy->orgBlockedAppGuards());
    // The intersection drops identifiers of other groups, such as a path rule that belongs to no
    // guard here.
    return groupIds(group).intersect(inForce);
}

QSet<QString> RuzavCatalog::userChoice(RuzavGroup group) const
{
    if (!m_env.isComplete())
        return {};
    return groupIds(group).intersect(m_env.preferences->userEnabledGuards());
}

bool RuzavCatalog::enforcesUserGuards() const
{
    return !m_env.isBlockingActive || m_env.isBlockingActive();
}

QString RuzavCatalog::ruzavLockCaption() const
{
    const bool child = m_env.roleStore && m_env.roleStore->current() == DeviceRole::familyChild;
    return child ? QStringLiteral("Family protected") : QStringLiteral("Set by your organisation");
}

bool RuzavCatalog::ruzavIsOn(const QString& id, const QHash<QString, bool>& pending, const QSet<QString>& chosen) const
{
    // A pending value wins even over a provided guard, so a parent's switch-off shows at once,
    // before the write has finished.
    if (const auto it = pending.constFind(id); it != pending.constEnd())
        return *it;
    return isOrgProvidedRuzav(id) || chosen.contains(id);
}

bool RuzavCatalog::ruzavIsLocked(const QString& id) const
{
    return !isParentUnlocked() && isOrgProvidedRuzav(id);
}

bool RuzavCatalog::isParentUnlocked() const
{
    return m_env.roleState && m_env.roleState->isParentUnlocked();
}

bool RuzavCatalog::canChangeSettings() const
{
    // The published state decides when there is one; otherwise the stored role does, and a family
    // child then counts as not unlocked.
    if (m_env.roleState)
        return m_env.roleState->canChangeSettings();
    return !(m_env.roleStore && m_env.roleStore->current() == DeviceRole::familyChild);
}
