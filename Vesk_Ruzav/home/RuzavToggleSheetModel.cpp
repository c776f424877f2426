/*
 * Drives the switches of one guard group and decides for each tap who may make the change and
 * where it is written. A parent's unlock is tested first and sends the change to the child
 * restriction writers; otherwise a child's Mac asks for the parent, a provided setting is left
 * alone, and the rest goes to the local stores, with the PIN gate in front of anything that
 * weakens protection. Parent writes finish through a callback, so their values wait in m_pending,
 * which the getters consult before the stores. Local changes end in reload(), which rereads the
 * user's choices and signals.
 */
#include "home/RuzavToggleSheetModel.h"

#include "account/DeviceRoleState.h"
#include "blocking/BlockingPolicyChanged.h"
#include "blocking/RedavPreferences.h"
#include "blocking/RiskyWordSettings.h"
#include "home/ChildRestrictionWriters.h"
#include "platform/Analytics.h"

#include <QPointer>

namespace {

// Keeps identifiers that are not in the guard table from reaching the stores or the writers.
bool inCatalogue(const QString& id)
{
    for (const RuzavSpec& guard : RuzavGroups::catalogue()) {
        if (guard.id == id)
            return true;
    }
    return false;
}

} // namespace

RuzavToggleSheetModel::RuzavToggleSheetModel(QObject* parent)
    : RuzavToggleSheetModel(RuzavCatalog::environment(), parent)
{
}

RuzavToggleSheetModel::RuzavToggleSheetModel(RuzavEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_env(std::move(environment))
    , m_pinGate(m_env.pins ? new PinGate(m_env.pins, this) : new PinGate(this))
{
    // Fills the cached choices before QML reads them, since rows() and strict() use the cache for
    // the user's part.
    refreshChoices();
    if (m_env.defaultCenter) {
        m_policyObserver = m_env.defaultCenter->addObserver(blockingPolicyChanged,
                                                            [this](const platform::Notification&) { reload(); });
    }
    if (m_env.roleState) {
        // Role and unlock changes alter locks and enabled controls but not the user's choices, so
        // they only signal and skip the reread.
        connect(m_env.roleState, &DeviceRoleState::roleChanged, this, &RuzavToggleSheetModel::changed);
        connect(m_env.roleState, &DeviceRoleState::isParentUnlockedChanged, this, &RuzavToggleSheetModel::changed);
        connect(m_env.roleState, &DeviceRoleState::canChangeSettingsChanged, this, &RuzavToggleSheetModel::changed);
    }
}

QString RuzavToggleSheetModel::group() const
{
    return m_group ? RuzavGroups::rawValue(*m_group) : QString();
}

void RuzavToggleSheetModel::setGroup(const QString& raw)
{
    const std::optional<RuzavGroup> group = RuzavGroups::fromRawValue(raw);
    if (group == m_group)
        return;
    m_group = group;
    emit groupChanged();
    // The rows belong to the group, so its change has to refresh them as well as the titles.
    emit changed();
}

QString RuzavToggleSheetModel::title() const
{
    return m_group ? RuzavGroups::title(*m_group) : QString();
}

QString RuzavToggleSheetModel::subtitle() const
{
    return m_group ? RuzavGroups::subtitle(*m_group) : QString();
}

QString RuzavToggleSheetModel::backdropImageName() const
{
    return m_group ? RuzavGroups::backdropImageName(*m_group) : QString();
}

bool RuzavToggleSheetModel::isOn(const QString& id) const
{
    return m_catalog.ruzavIsOn(id, m_pending, m_chosen);
}

QVariantList RuzavToggleSheetModel::rows() const
{
    QVariantList rows;
    if (!m_group)
        return rows;
    for (const RuzavSpec& guard : RuzavGroups::specs(*m_group)) {
        QVariantMap row = guard.toVariant();
        row.insert(QStringLiteral("isOn"), isOn(guard.id));
        row.insert(QStringLiteral("isLocked"), m_catalog.ruzavIsLocked(guard.id));
        rows << row;
    }
    return rows;
}

bool RuzavToggleSheetModel::showsLevelRows() const
{
    return m_group == RuzavGroup::riskyWords && isOn(QString::fromLatin1(RiskyWords::guardId));
}

bool RuzavToggleSheetModel::strict() const
{
    // selectLevel stores its pending value under this same key. If a parent turns the level off,
    // strict() is false at once although the organisation's levels still contain it; if the write
    // fails, the entry goes and strict() is true again.
    const QString key = RiskyWords::rawValue(RiskyWords::List::medium);
    if (const auto it = m_pending.constFind(key); it != m_pending.constEnd())
        return *it;
    if (m_env.riskyWords && m_env.riskyWords->orgRiskyWordLevels().contains(RiskyWords::List::medium))
        return true;
    return m_chosenLists.contains(RiskyWords::List::medium);
}

bool RuzavToggleSheetModel::standardLocked() const
{
    // Standard is the weaker choice, so it is locked while the organisation demands the medium
    // list, unless a parent has unlocked this Mac.
    return m_env.riskyWords && m_env.riskyWords->orgRiskyWordLevels().contains(RiskyWords::List::medium)
        && !m_catalog.isParentUnlocked();
}

bool RuzavToggleSheetModel::showsWordEditor() const
{
    return m_group == RuzavGroup::riskyWords;
}

bool RuzavToggleSheetModel::showsVpnEditor() const
{
    if (m_group != RuzavGroup::vpnAndTor || !isOn(QString::fromLatin1(RedavPreferences::vpnTorGuard)))
        return false;
    // The published role comes first, then the stored one, and personal when neither is available;
    // only a fleet Mac hides the editor.
    const DeviceRole role = m_env.roleState ? m_env.roleState->role()
                          : m_env.roleStore ? m_env.roleStore->current()
                                            : DeviceRole::personal;
    return role != DeviceRole::fleet;
}

bool RuzavToggleSheetModel::controlsEnabled() const
{
    return m_catalog.canChangeSettings();
}

void RuzavToggleSheetModel::setMessage(const QString& message)
{
    if (message == m_message)
        return;
    m_message = message;
    emit messageChanged();
}

void RuzavToggleSheetModel::refreshChoices()
{
    m_chosen = m_env.preferences ? m_env.preferences->userEnabledGuards() : QSet<QString>{};
    m_chosenLists = m_env.riskyWords ? m_env.riskyWords->userRiskyWordLevels() : QSet<RiskyWords::List>{};
}

void RuzavToggleSheetModel::reload()
{
    refreshChoices();
    emit changed();
}

void RuzavToggleSheetModel::capture(const QString& id, bool on)
{
    if (m_env.analytics)
        m_env.analytics->capture(QString::fromLatin1(toggledEvent),
                                 {{QStringLiteral("ruzav"), id}, {QStringLiteral("on"), on}});
}

void RuzavToggleSheetModel::childWriteDone(const QString& key, bool written)
{
    // The entry must go before the reload, otherwise the row would keep showing the requested
    // value after a failed write.
    m_pending.remove(key);
    setMessage(written ? QString() : QString::fromLatin1(ChildRestrictionWriters::unreachableMessage));
    reload();
}

void RuzavToggleSheetModel::requestParent()
{
    if (!m_catalog.canChangeSettings())
        emit parentGateRequested();
}

void RuzavToggleSheetModel::setRuzav(const QString& id, bool on)
{
    if (!inCatalogue(id) || !m_env.isComplete())
        return;
    refreshChoices();

    // Tested before the provided check below, because a parent may change exactly those guards
    // that are locked for the child.
    if (m_catalog.isParentUnlocked()) {
        // A second tap on the same guard is ignored until its write is done, so two writes for one
        // identifier cannot overlap.
        if (m_pending.contains(id))
            return;
        m_pending.insert(id, on);
        emit changed();
        // The write may finish after the sheet is gone; the guarded pointer is then null and the
        // result is dropped.
        const QPointer<RuzavToggleSheetModel> self(this);
        const ChildRestrictionWriters* writers = m_env.childWriters;
        ChildRestrictionWriters::Done done = [self, writers, id, on](bool written) {
            // Switching on the risky-word guard takes two writes, the guard first and its level
            // second. The row stays pending until the second has ended, and that write is started
            // even if the sheet has closed meanwhile.
            if (written && on && id == QLatin1String(RiskyWords::guardId) && writers) {
                // The parent's word level starts at "Standard", as a newly switched-on guard does here.
                ChildRestrictionWriters::call(writers->setRiskyWordBlock, [self, id](bool) {
                    if (self)
                        self->childWriteDone(id, true);
                }, RiskyWords::List::medium, false);
                return;
            }
            if (self)
                self->childWriteDone(id, written);
        };
        // Without writers the callback runs at once with false, so the entry is removed and the
        // message shown just as after a failed write.
        if (writers)
            ChildRestrictionWriters::call(writers->setRuzav, std::move(done), id, on);
        else
            done(false);
        return;
    }
    if (!m_catalog.canChangeSettings()) {
        emit parentGateRequested();
        return;
    }
    if (m_catalog.isOrgProvidedRuzav(id))
        return;

    if (on) {
        capture(id, true);
        // The level is reset before the guard is enabled, so a medium choice left from earlier is
        // not in effect when the guard comes on.
        if (id == QLatin1String(RiskyWords::guardId))
            m_env.riskyWords->setUserRiskyWordLevel(RiskyWords::List::medium, false);
        m_env.preferences->setRuzavEnabled(id, true);
        reload();
        return;
    }
    // Nothing is captured or written until the gate runs this function, so the switch still reads
    // on while the PIN is awaited.
    m_pinGate->run([this, id] {
        capture(id, false);
        m_env.preferences->setRuzavEnabled(id, false);
        reload();
    });
}

void RuzavToggleSheetModel::selectLevel(const QString& levelKey, bool enabled)
{
    // A key that names no list is ignored.
    if (const std::optional<RiskyWords::List> level = RiskyWords::fromRawValue(levelKey))
        selectLevel(*level, enabled);
}

void RuzavToggleSheetModel::selectLevel(RiskyWords::List level, bool enabled)
{
    if (!m_env.isComplete())
        return;
    refreshChoices();

    if (m_catalog.isParentUnlocked()) {
        const QString key = RiskyWords::rawValue(level);
        // Guards and levels share m_pending under different keys, so a waiting guard switch does
        // not hold back a level change.
        if (m_pending.contains(key))
            return;
        m_pending.insert(key, enabled);
        emit changed();
        const QPointer<RuzavToggleSheetModel> self(this);
        ChildRestrictionWriters::Done done = [self, key](bool written) {
            if (self)
                self->childWriteDone(key, written);
        };
        if (m_env.childWriters)
            ChildRestrictionWriters::call(m_env.childWriters->setRiskyWordBlock, std::move(done), level, enabled);
        else
            done(false);
        return;
    }
    if (!m_catalog.canChangeSettings()) {
        emit parentGateRequested();
        return;
    }
    // A level the organisation sets cannot be changed locally in either direction.
    if (m_env.riskyWords->orgRiskyWordLevels().contains(level))
        return;

    // Adding a list strengthens the guard and needs no PIN; removing one goes through the gate
    // below.
    if (enabled) {
        m_env.riskyWords->setUserRiskyWordLevel(level, true);
        reload();
        return;
    }
    m_pinGate->run([this, level] {
        m_env.riskyWords->setUserRiskyWordLevel(level, false);
        reload();
    });
}
