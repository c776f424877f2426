/*
 * Holds the last downloaded restriction list with its date and turns each new list into blocking
 * policy. A download enters through apply, which stores it, signals the change, then runs the
 * organisation writers, the child hook and the toast in turn. The list and its date are set and
 * forgotten together, and the date alone tells an empty download from no download.
 */
#include "organisation/OrgRestrictionCache.h"

#include "blocking/BlockingServices.h"
#include "blocking/OrgAppliers.h"
#include "blocking/OrgMindfulPause.h"
#include "blocking/RiskyWordSettings.h"
#include "platform/Clock.h"
#include "platform/Platform.h"

OrgRestrictionCache::Writers OrgRestrictionCache::writersOf(BlockingServices& blocking)
{
    platform::Platform& platform = blocking.platform;
    return Writers{
        blocking.orgAppliers,
        OrgAppBlocks::Context{platform.standardDefaults(), blocking.orgPolicy, platform.clock(), platform.defaultCenter()},
        blocking.orgMindfulPause,
        blocking.riskyWordSettings,
    };
}

OrgRestrictionCache::OrgRestrictionCache(Writers writers, const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_writers(writers)
    , m_clock(clock)
{
}

void OrgRestrictionCache::setChildApply(std::function<void(const QList<Restriction>&)> childApply)
{
    m_childApply = std::move(childApply);
}

void OrgRestrictionCache::setShowToast(std::function<void(const QString&)> showToast)
{
    m_showToast = std::move(showToast);
}

void OrgRestrictionCache::apply(const QList<Restriction>& restrictions)
{
    // Compared before the list is overwritten, or the two would be equal. The first list after
    // launch or clear gives no toast, as no date is held yet.
    const bool toastDue = m_updatedAt.has_value() && restrictions != m_restrictions;
    m_restrictions = restrictions;
    m_updatedAt = m_clock.now();
    emit restrictionsChanged();

    const QStringList enabled = enabledFeatureIds(restrictions);
    m_writers.appliers.applyOrgContentRules(enabled);
    m_writers.appliers.applyOrgEnabledGuards(enabled);
    m_writers.appliers.applyOrgBlockedApps(enabled);

    OrgAppBlocks::apply(m_writers.appBlocks, restrictions);
    m_writers.mindfulPause.apply(restrictions);
    m_writers.appliers.applyOrgSiteRules(restrictions);
    m_writers.riskyWords.applyOrgRiskyWords(restrictions);

    if (m_childApply)
        m_childApply(restrictions);

    if (toastDue && m_showToast)
        m_showToast(QString::fromLatin1(settingsUpdatedKey));
}

void OrgRestrictionCache::clear()
{
    // A second clear emits nothing. An empty list that was applied still has its date, so it is
    // cleared and signalled.
    if (m_restrictions.isEmpty() && !m_updatedAt)
        return;
    m_restrictions.clear();
    m_updatedAt.reset();
    emit restrictionsChanged();
}

std::optional<QStringList> OrgRestrictionCache::restrictionFeatureIds() const
{
    if (!m_updatedAt)
        return std::nullopt;
    return enabledFeatureIds(m_restrictions);
}

QStringList OrgRestrictionCache::enabledFeatureIds(const QList<Restriction>& restrictions)
{
    QStringList enabled;
    for (const QString& featureId : OrgAppliers::featureCatalog()) {
        // The first row of a feature decides: rows false then true leave it off, and a row without
        // isEnable counts as on.
        const Restriction* first = firstRestriction(restrictions, featureId);
        if (first && first->isEnable.value_or(true))
            enabled.append(featureId);
    }
    return enabled;
}
