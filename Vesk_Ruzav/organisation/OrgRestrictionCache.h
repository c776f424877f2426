#pragma once

#include "backend/Restriction.h"
#include "blocking/OrgAppBlocks.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class BlockingServices;
class OrgAppliers;
class OrgMindfulPause;
class RiskyWordSettings;

namespace platform {
class Clock;
}

// The restrictions last downloaded for this Mac (by the organisation on a fleet Mac, by the parent on a
// child's Mac), held in memory only, and their translation into the blocking engine's "org_" keys. Every
// download goes through apply; the writers it calls compare with what their keys hold and post
// "veskBlockingPolicyChanged" only on a difference.
//
// The list is forgotten (clear) when the Mac leaves its organisation or its role changes, so nothing that
// reads the cache (uninstall protection above all) keeps acting on what a former organisation wanted.
// GUI thread only.
class OrgRestrictionCache : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime updatedAt READ updatedAtOrInvalid NOTIFY restrictionsChanged)

public:
    // The toast's text key after a download that changed the list.
    static constexpr const char* settingsUpdatedKey = "Settings updated";

    // The organisation policy writers, called in this order by apply.
    struct Writers {
        OrgAppliers& appliers;
        OrgAppBlocks::Context appBlocks;
        OrgMindfulPause& mindfulPause;
        RiskyWordSettings& riskyWords;
    };
    // The writers of the blocking area's graph.
    static Writers writersOf(BlockingServices& blocking);

    // `clock` dates each apply.
    OrgRestrictionCache(Writers writers, const platform::Clock& clock, QObject* parent = nullptr);

    // The child blocker's pull, run after the organisation writers with the same list (it acts only on a
    // child's Mac). Nothing is called until one is installed.
    void setChildApply(std::function<void(const QList<Restriction>&)> childApply);
    // Shows the sync toast with a text key. Nothing is shown until one is installed.
    void setShowToast(std::function<void(const QString& key)> showToast);

    const QList<Restriction>& restrictions() const { return m_restrictions; }
    // When the list was last applied; none since launch or since the last clear.
    std::optional<QDateTime> updatedAt() const { return m_updatedAt; }

    // Keeps `restrictions` and turns it into policy: the enabled catalogue features to the content
    // rules, guards and application rules; the whole list to the application blocks, the mindful pause,
    // the site rules and the risky words; then to the child blocker. Shows the toast "Settings updated"
    // when an earlier list was held and this one differs from it.
    void apply(const QList<Restriction>& restrictions);

    // Forgets the list: no rows, no date. The "org_" keys are not touched (clearing them is the
    // organisation policy's own work).
    void clear();

    // For uninstall protection: the enabled catalogue features of the held list; none until a list has
    // been applied since launch or since the last clear.
    std::optional<QStringList> restrictionFeatureIds() const;

    // The catalogue features (OrgAppliers::featureCatalog, in its order) that `restrictions` switches on:
    // a feature is on when the first restriction of that feature id (firstRestriction) does not say
    // isEnable false. Pure.
    static QStringList enabledFeatureIds(const QList<Restriction>& restrictions);

public slots:
    // The device role changed: what was downloaded under the old role no longer holds.
    void onRoleChanged() { clear(); }

signals:
    // The list or its date changed (apply or clear); emitted before the writers run.
    void restrictionsChanged();

private:
    QDateTime updatedAtOrInvalid() const { return m_updatedAt.value_or(QDateTime()); }

    Writers m_writers;
    const platform::Clock& m_clock;
    std::function<void(const QList<Restriction>&)> m_childApply;
    std::function<void(const QString&)> m_showToast;
    QList<Restriction> m_restrictions;
    std::optional<QDateTime> m_updatedAt;
};
