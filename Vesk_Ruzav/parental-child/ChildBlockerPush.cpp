#include "parental-child/ChildBlockerPush.h"

#include "account/DeviceRoleState.h"
#include "account/OrgCheckInLink.h"
#include "account/StorageKeys.h"
#include "backend/RestrictionRepository.h"
#include "blocking/ChildBlockerLink.h"
#include "parental-child/ChildBlockerPull.h"
#include "parental-child/ChildBlockerState.h"
#include "parental-child/ChildRestrictionHelpers.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "ui-kit/Localization.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcPush, "vesk.parental-child.push", QtInfoMsg)

bool isSwitchedOff(const std::optional<Restriction>& restriction)
{
    return restriction && restriction->isEnable == false;
}

QList<Restriction> listOf(const std::optional<Restriction>& restriction)
{
    return restriction ? QList<Restriction>{*restriction} : QList<Restriction>{};
}

ParentItems sitePart(const ParentItems& items)
{
    return ParentItems{{}, items.siteItems, items.allowedURLs};
}

} // namespace

// What the veto tests and the rewrites of one push found out; they write it, the push reads it after the
// write has returned.
struct ChildBlockerPush::Flags {
    bool appBlockerOff = false;
    bool limitsOff = false;
    bool siteBlockerOff = false;
    bool siteBlockingRefused = false;
    bool changedElsewhere = false;
};

ChildBlockerPush::ChildBlockerPush(ChildBlockerState& state, ChildBlockerPull& pull, DeviceRoleState& roles,
                                   platform::Defaults& defaults, platform::Clock& clock,
                                   RestrictionRepository& repository, SetLastError setLastError, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_pull(pull)
    , m_roles(roles)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_repository(repository)
    , m_setLastError(std::move(setLastError))
{
    connect(&m_roles, &DeviceRoleState::isParentUnlockedChanged, this, &ChildBlockerPush::unlockChanged);
}

ChildBlockerPush::~ChildBlockerPush() = default;

void ChildBlockerPush::install()
{
    m_state.link().setPushLocalChanges([self = QPointer<ChildBlockerPush>(this)](qint64 generation) {
        if (self)
            self->schedulePush(generation);
    });
}

void ChildBlockerPush::schedulePush(qint64 generation)
{
    // A later save replaces the earlier one's wait: only the newest generation of a burst writes. Its
    // push carries any edit still waiting to be sent again, so that wait ends too.
    m_retry.reset();
    m_debounce = m_clock.singleShot(debounce, [this, generation] { debounced(generation); });
}

bool ChildBlockerPush::isIdle() const
{
    return !(m_debounce && m_debounce->isActive()) && !(m_retry && m_retry->isActive()) && !m_state.pushInFlight()
        && !m_queued;
}

void ChildBlockerPush::debounced(qint64 generation)
{
    if (m_state.pushInFlight()) {
        m_queued = generation;
        return;
    }
    start(generation);
}

void ChildBlockerPush::start(qint64 generation)
{
    // A later save owns the push; it leaves every mark as it is.
    if (generation != m_state.pushGeneration())
        return;
    m_retry.reset();
    m_state.setPushInFlight(true);
    const ChildBlocker::Model local = m_pull.localModel();
    const QString fingerprint = ChildBlocker::fingerprint(local, m_clock.now(), m_clock.timeZone());
    if (m_state.lastFingerprint() == fingerprint) {
        // The parent already holds this: nothing to write and no check-in.
        m_state.link().finishPush(generation);
        end();
        return;
    }
    write(generation, local, fingerprint);
}

QCoro::Task<void> ChildBlockerPush::write(qint64 generation, ChildBlocker::Model local, QString fingerprint)
{
    QPointer<ChildBlockerPush> self(this);
    const QDateTime now = m_clock.now();
    const QTimeZone zone = m_clock.timeZone();
    const ParentItems items = ChildBlocker::itemsFromModel(local, now, zone);
    const QString json = ChildBlocker::modelJSON(local);
    const std::optional<QString> recordId = deviceRecordId();

    if (!m_roles.isParentUnlocked() || !recordId) {
        // The edit cannot reach the parent any more: the parent's settings come back with the check-in,
        // and the user learns why.
        m_state.link().finishPush(generation);
        tell(notSentText);
        endAfterCheckIn();
        co_return;
    }

    const QStringList deviceIds{*recordId};
    const auto flags = std::make_shared<Flags>();
    bool pushSucceeded = false;

    // Each veto compares with a copy of what this Mac last knew, taken here on the GUI thread just
    // before its write: whatever changes the state meanwhile, the test sees this push's view. The app
    // blocker's test judges the items this Mac was given, which the switches of the blocks (the app
    // blocker's own) and of the daily limits (a restriction of their own) decide.
    const ParentItems appSnapshot = m_state.lastParentItems();
    RestrictionRepository::Edit appEdit;
    appEdit.shouldSkipAmong = [flags, appSnapshot, now](const std::optional<Restriction>& current,
                                                        const QList<Restriction>& all) {
        flags->appBlockerOff = isSwitchedOff(current);
        flags->limitsOff = false;
        QList<Restriction> given = listOf(current);
        if (const Restriction* limits = firstRestriction(all, ChildBlocker::usageLimitFeature)) {
            flags->limitsOff = limits->isEnable == false;
            given << *limits;
        }
        const ParentItems server = ChildBlocker::parentItems(given);
        flags->changedElsewhere = ChildBlocker::sortedItemKeys(server.appItems, now)
            != ChildBlocker::sortedItemKeys(appSnapshot.appItems, now);
        return flags->changedElsewhere;
    };
    appEdit.editItems = [flags, mine = items.appItems](QList<RestrictedItemInput> current) {
        return ChildBlocker::itemsForAppBlocker(current, {flags->appBlockerOff, flags->limitsOff}, mine);
    };
    appEdit.editMetadata = [json](RestrictionMetadata metadata) {
        return ChildBlocker::withModelMetadata(std::move(metadata), json);
    };
    // The parent's switch stays as the parent left it: a restriction switched off keeps its blocks out of
    // force whatever this Mac holds. Only a restriction made here for this Mac's blocks is made on.
    const bool hasBlocks =
        std::any_of(items.appItems.cbegin(), items.appItems.cend(),
                    [](const RestrictedItemInput& item) { return !RestrictionRepository::isUsageLimit(item); });
    appEdit.editEnable = [hasBlocks](const std::optional<Restriction>& current) -> std::optional<bool> {
        if (!current && hasBlocks)
            return true;
        return std::nullopt;
    };

    const QString appFeature = ChildBlocker::appBlockerFeature;
    bool appWritten = false;
    try {
        appWritten = co_await m_repository.updateRestrictionItems(deviceIds, appFeature, std::nullopt, appEdit);
    } catch (const std::exception& error) {
        qCInfo(lcPush, "The app blocker was not written: %s", error.what());
    }
    if (!self)
        co_return;

    if (appWritten) {
        m_state.setLastParentAppItems(items.appItems);
        const ParentItems siteSnapshot = m_state.lastParentItems();
        RestrictionRepository::Edit siteEdit;
        siteEdit.shouldSkip = [flags, siteSnapshot, items, now](const std::optional<Restriction>& current) {
            if (isSwitchedOff(current)) {
                flags->siteBlockerOff = true;
                flags->siteBlockingRefused = items.allowedURLs.has_value() || !items.siteItems.isEmpty();
                return true;
            }
            const ParentItems server = ChildBlocker::parentItems(listOf(current));
            flags->changedElsewhere = ChildBlocker::comparisonKeys(sitePart(server), now)
                != ChildBlocker::comparisonKeys(sitePart(siteSnapshot), now);
            return flags->changedElsewhere;
        };
        siteEdit.editItems = [items](QList<RestrictedItemInput> current) {
            return ChildBlocker::itemsForSiteMode(current, items.siteItems, items.allowedURLs);
        };
        siteEdit.editMetadata = [items, siteSnapshot](RestrictionMetadata metadata) {
            return ChildBlocker::withAllowList(std::move(metadata), items.allowedURLs, siteSnapshot);
        };
        const QString siteFeature = ChildBlocker::siteBlockerFeature;
        const std::optional<bool> siteEnable = true;
        bool siteWritten = false;
        try {
            siteWritten = co_await m_repository.updateRestrictionItems(deviceIds, siteFeature, siteEnable, siteEdit);
        } catch (const std::exception& error) {
            qCInfo(lcPush, "The site blocker was not written: %s", error.what());
        }
        if (!self)
            co_return;
        pushSucceeded = siteWritten || (flags->siteBlockerOff && !flags->siteBlockingRefused);
    }

    if (flags->changedElsewhere) {
        // The parent's version wins; the check-in's pull brings it.
        m_state.link().finishPush(generation);
        tell(changedElsewhereText);
    } else if (flags->siteBlockingRefused) {
        m_state.link().finishPush(generation);
        tell(siteBlockingOffText);
    } else if (pushSucceeded) {
        m_state.setLastFingerprint(fingerprint);
        m_state.setLastParentItems(items);
        m_state.link().finishPush(generation);
        if (m_setLastError)
            m_setLastError(std::nullopt);
    } else if (!m_roles.isParentUnlocked()) {
        // The unlock ended while writing: the edit is given up, and the user told.
        m_state.link().finishPush(generation);
        tell(notSentText);
    } else {
        // Kept pending and unsent (no pull overwrites it) and tried again later. A newer save has a push
        // of its own coming and needs no retry.
        tell(unreachableText);
        if (generation == m_state.pushGeneration()) {
            m_state.link().markUnsent(generation);
            const auto delay = m_state.link().retryDelay();
            qCInfo(lcPush, "The local edit stays unsent; next try in %lld s", static_cast<long long>(delay.count()));
            m_retry = m_clock.singleShot(delay, [this] {
                if (m_state.link().hasUnsentEdit() && m_roles.isParentUnlocked())
                    debounced(m_state.pushGeneration());
            });
        }
    }
    endAfterCheckIn();
}

void ChildBlockerPush::endAfterCheckIn()
{
    // The push is in flight until the check-in that brings its outcome back has ended, so that a push
    // queued meanwhile starts from the state that check-in left.
    OrgCheckInLink* link = OrgCheckInLink::shared();
    if (!link) {
        end();
        return;
    }
    link->requestForcedTick([self = QPointer<ChildBlockerPush>(this)] {
        if (self)
            self->end();
    });
}

void ChildBlockerPush::end()
{
    m_state.setPushInFlight(false);
    ++m_finished;
    emit pushFinished();
    if (m_queued) {
        const qint64 next = *m_queued;
        m_queued.reset();
        start(next);
    }
}

void ChildBlockerPush::unlockChanged()
{
    if (m_roles.isParentUnlocked() || m_state.pushInFlight())
        return;
    // The edit waiting for its next try cannot be written any more.
    if (!m_state.link().hasUnsentEdit())
        return;
    m_retry.reset();
    m_state.link().dropUnsentEdit();
    tell(notSentText);
    requestForcedCheckIn();
}

void ChildBlockerPush::requestForcedCheckIn() const
{
    if (OrgCheckInLink* link = OrgCheckInLink::shared())
        link->requestForcedTick();
}

void ChildBlockerPush::tell(const char* text) const
{
    if (m_setLastError)
        m_setLastError(appLocalized(QString::fromLatin1(text)));
}

std::optional<QString> ChildBlockerPush::deviceRecordId() const
{
    std::optional<QString> id = m_defaults.string(StorageKeys::deviceRecordId);
    if (id && id->isEmpty())
        return std::nullopt;
    return id;
}
