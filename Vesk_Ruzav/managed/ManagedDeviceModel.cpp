/*
 * Keeps one selected phone's record in step with the service through QCoro coroutines that run on
 * the GUI thread. Loads go through refresh(), which drops an answer that a new selection or a
 * write has overtaken. Policy edits pass through writePolicy(), which shows the edit first and
 * rolls it back on failure, while row-based rules go to the restriction repository in
 * writeRestriction(); saveRule() decides which store comes first. The loads and writes share
 * m_deviceId, m_savingCount, m_writesEnded and m_reloadAfterSave. After a co_await the model may
 * be gone or follow another phone, so the code tests a QPointer, and where it matters the id,
 * before it touches members.
 */
#include "managed/ManagedDeviceModel.h"

#include "backend/RestrictionRepository.h"
#include "managed/ManagedDeviceService.h"
#include "platform/Clock.h"
#include "platform/ClockSleep.h"

#include <QPointer>

#include <memory>

namespace {

using Answer = ManagedDeviceService::Answer;

// Keeps the rule that a set m_env holds three non-null pointers, so the code below tests m_env
// alone. The `now` function may still be empty.
std::optional<ManagedDeviceModel::Environment> complete(std::optional<ManagedDeviceModel::Environment> env)
{
    if (env && (!env->service || !env->restrictions || !env->clock))
        return std::nullopt;
    return env;
}

// An always rule not made from a restriction row: it lives in the policy's list.
bool isListRule(const std::optional<ManagedRule>& rule)
{
    return rule && rule->mode == ScheduleType::alltime && !rule->fromRow;
}

// Gives a pointer to member, so one edit works on either list of whichever policy copy it is
// applied to.
QStringList ManagedDevice::Policy::*listOf(BlockKind kind)
{
    return kind == BlockKind::websites ? &ManagedDevice::Policy::sites : &ManagedDevice::Policy::blockedApps;
}

} // namespace

ManagedDeviceModel::ManagedDeviceModel(QObject* parent)
    : ManagedDeviceModel(std::nullopt, parent)
{
}

ManagedDeviceModel::ManagedDeviceModel(std::optional<Environment> environment, QObject* parent)
    : QObject(parent)
    , m_env(complete(std::move(environment)))
{
}

ManagedDeviceModel::~ManagedDeviceModel() = default;

// ---- State ----------------------------------------------------------------------------------------------

QVariant ManagedDeviceModel::deviceValue() const
{
    return m_device ? QVariant::fromValue(*m_device) : QVariant();
}

QString ManagedDeviceModel::failureName() const
{
    if (!m_failure)
        return QString();
    return *m_failure == Failure::changed ? QStringLiteral("changed") : QStringLiteral("save");
}

QString ManagedDeviceModel::failureText() const
{
    if (!m_failure)
        return QString();
    if (*m_failure == Failure::changed)
        return qtTrId("This was changed somewhere else. Check it and try again.");
    return qtTrId("Could not save. Please try again.");
}

// Needs m_env to be set; writeRestriction(), its caller, checks that first.
QDateTime ManagedDeviceModel::saveTime() const
{
    return m_env->now ? m_env->now() : m_env->clock->now();
}

// A reload that brings an equal record emits nothing, so handlers of deviceChanged run only for a
// real difference.
void ManagedDeviceModel::setDevice(std::optional<ManagedDevice> device)
{
    if (device == m_device)
        return;
    m_device = std::move(device);
    emit deviceChanged();
}

void ManagedDeviceModel::setIsLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void ManagedDeviceModel::setLoadFailed(bool failed)
{
    if (failed == m_loadFailed)
        return;
    m_loadFailed = failed;
    emit loadFailedChanged();
}

void ManagedDeviceModel::setFailure(std::optional<Failure> failure)
{
    if (failure == m_failure)
        return;
    m_failure = failure;
    emit failureChanged();
}

void ManagedDeviceModel::clearFailure()
{
    setFailure(std::nullopt);
}

// Pairs with exactly one endSaving() on each path where the model survives. The signal goes out on
// the step from 0 to 1 only, so overlapping writes look like one long save.
void ManagedDeviceModel::beginSaving()
{
    if (++m_savingCount == 1)
        emit isSavingChanged();
}

void ManagedDeviceModel::endSaving(bool reloadHere)
{
    Q_ASSERT(m_savingCount > 0);
    // Counted before the early return below, so a write that ends while another still runs also
    // marks earlier loads as outdated.
    ++m_writesEnded;
    if (--m_savingCount > 0)
        return;
    emit isSavingChanged();
    if (!m_reloadAfterSave)
        return;
    // Cleared even when reloadHere is false, because such a caller refreshes by itself and a
    // second load would be redundant.
    m_reloadAfterSave = false;
    if (reloadHere)
        refresh();
}

// ---- Selecting and loading --------------------------------------------------------------------------------

void ManagedDeviceModel::select(std::optional<QString> deviceId)
{
    if (deviceId == m_deviceId)
        return;
    // Set before any load starts: a load still under way for the previous phone compares its own
    // id with this one and drops its answer.
    m_deviceId = std::move(deviceId);
    emit deviceIdChanged();
    setDevice(std::nullopt);
    setFailure(std::nullopt);
    setLoadFailed(false);
    // Without an environment refresh() returns at once and would never clear the flag, so it is
    // raised only when a load will follow.
    setIsLoading(m_deviceId && m_env);
    if (m_deviceId && m_env)
        loadAfterSelection(*m_deviceId);
}

// Takes the id by value, because m_deviceId can change while the coroutine is suspended.
QCoro::Task<void> ManagedDeviceModel::loadAfterSelection(QString deviceId)
{
    QPointer<ManagedDeviceModel> self(this);
    platform::Clock& clock = *m_env->clock;
    co_await refresh();
    if (!self)
        co_return;
    co_await ClockSleep(clock, secondLoadDelay, ClockSleep::continuous);
    if (!self || self->m_deviceId != deviceId)
        co_return;
    co_await self->refresh();
}

void ManagedDeviceModel::requestRefresh()
{
    refresh();
}

// Fetches into a local answer and applies it only after the checks for a destroyed model, another
// phone, a running write and a write that ended meanwhile, in that order.
QCoro::Task<void> ManagedDeviceModel::refresh()
{
    if (!m_env || !m_deviceId)
        co_return;
    const QString deviceId = *m_deviceId;
    const quint64 writesEndedAtStart = m_writesEnded;
    QPointer<ManagedDeviceModel> self(this);
    ManagedDeviceService* service = m_env->service;

    // Starts as failed, so a missing access token ends in the same branch as a failed fetch.
    Answer answer = Answer::of(Answer::Kind::failed);
    const std::optional<QString> token = co_await service->accessToken();
    if (!self)
        co_return;
    if (token) {
        answer = co_await service->fetchDevice(deviceId, *token);
        if (!self)
            co_return;
    }
    // The loading flag is left alone here, since it now belongs to the new selection's own load.
    if (self->m_deviceId != deviceId)
        co_return;
    if (self->isSaving()) {
        // A running write publishes its own result; the record is read again once the last write ends.
        self->m_reloadAfterSave = true;
        co_return;
    }
    // With m_writesEnded at 4 when the load starts and 5 when the answer arrives, the answer is
    // dropped and the load repeated, until no write ends during a load.
    if (self->m_writesEnded != writesEndedAtStart) {
        // A write ended after this load was sent: its answer may predate the write. Read again.
        co_await self->refresh();
        co_return;
    }

    self->setIsLoading(false);
    switch (answer.kind) {
    case Answer::Kind::ok:
        if (answer.device) {
            self->setDevice(std::move(answer.device));
            self->setLoadFailed(false);
            break;
        }
        // An ok answer without a record has nothing to show and is treated as a failure.
        [[fallthrough]];
    case Answer::Kind::stale:
    case Answer::Kind::failed:
        // A failed reload keeps the record on screen without an error.
        self->setLoadFailed(!self->m_device);
        break;
    // Unlike a failure, this raises no load error, even when there is no record; a record already
    // shown stays.
    case Answer::Kind::missing:
        self->setLoadFailed(false);
        break;
    }
}

// ---- Policy writes ----------------------------------------------------------------------------------------

QCoro::Task<bool> ManagedDeviceModel::writePolicy(std::function<void(ManagedDevice::Policy&)> edit)
{
    // A refusal here sets no failure and leaves m_writesEnded unchanged. saveList() relies on that
    // to tell a write that never ran from one that was rejected.
    if (!m_env || isSaving() || !m_deviceId || !m_device || !m_device->policy || !m_device->policyRev)
        co_return false;
    const QString deviceId = *m_deviceId;
    const qint64 rev = *m_device->policyRev;
    // A full copy to roll back to, since m_device holds the edited record while the request runs.
    const ManagedDevice saved = *m_device;

    ManagedDevice::Policy edited = *saved.policy;
    if (edit)
        edit(edited);
    // An edit that changes nothing succeeds without a request and without a saving signal.
    if (edited == *saved.policy)
        co_return true;

    ManagedDevice optimistic = saved;
    optimistic.policy = edited;
    setDevice(optimistic);
    beginSaving();

    QPointer<ManagedDeviceModel> self(this);
    ManagedDeviceService* service = m_env->service;
    const std::optional<QString> token = co_await service->accessToken();
    if (!self)
        co_return false;
    if (!token) {
        if (self->m_deviceId == deviceId) {
            self->setDevice(saved);
            self->setFailure(Failure::save);
        }
        self->endSaving();
        co_return false;
    }

    const Answer answer = co_await service->updatePolicy(deviceId, *token, edited, rev);
    if (!self)
        co_return answer.kind == Answer::Kind::ok;
    // The old phone's record must not be put back here, because m_device now belongs to the new
    // selection.
    if (self->m_deviceId != deviceId) {
        // Another phone is selected now: load it; this answer is not shown.
        self->endSaving(false);
        co_await self->refresh();
        co_return answer.kind == Answer::Kind::ok;
    }

    switch (answer.kind) {
    case Answer::Kind::ok:
        if (answer.device) {
            // Replaces the optimistic record with the service's own, including the revision it
            // carries, which the next policy write will send.
            self->setDevice(answer.device);
            self->endSaving();
            co_return true;
        }
        break;
    case Answer::Kind::stale:
        // The policy changed on the service since it was loaded: show it as it was and read it anew.
        self->setDevice(saved);
        self->setFailure(Failure::changed);
        self->endSaving(false);
        // Awaited rather than just started, because saveList() compares revisions as soon as this
        // coroutine returns.
        co_await self->refresh();
        co_return false;
    case Answer::Kind::missing:
    case Answer::Kind::failed:
        break;
    }
    // Reached for missing, for failed, and for an ok answer that carries no record.
    self->setDevice(saved);
    self->setFailure(Failure::save);
    self->endSaving();
    co_return false;
}

QCoro::Task<bool> ManagedDeviceModel::enableLocation()
{
    return writePolicy([](ManagedDevice::Policy& policy) { policy.location = true; });
}

QCoro::Task<bool> ManagedDeviceModel::disableLocation()
{
    return writePolicy([](ManagedDevice::Policy& policy) { policy.location = false; });
}

QCoro::Task<bool> ManagedDeviceModel::setLocationInterval(int minutes)
{
    return writePolicy([minutes](ManagedDevice::Policy& policy) { policy.locationEvery = minutes; });
}

QCoro::Task<bool> ManagedDeviceModel::setLevel(std::function<void(ManagedDevice::Policy&)> edit)
{
    return writePolicy(std::move(edit));
}

QCoro::Task<bool> ManagedDeviceModel::writeList(QStringList remove, QStringList add, BlockKind kind)
{
    return writePolicy([remove, add, kind](ManagedDevice::Policy& policy) {
        QStringList& list = policy.*listOf(kind);
        // Added values are taken out first so that one already listed does not appear twice; it
        // moves to the end instead. With [a, b, c], remove [a] and add [c, d], the result is [b,
        // c, d].
        list.removeIf([&](const QString& value) { return remove.contains(value) || add.contains(value); });
        list << add;
    });
}

QCoro::Task<bool> ManagedDeviceModel::saveList(QStringList remove, QStringList add, BlockKind kind)
{
    QPointer<ManagedDeviceModel> self(this);
    const std::optional<QString> deviceId = m_deviceId;
    // Remembered before the write, because the reload after a stale answer replaces the record and
    // its revision.
    const std::optional<qint64> rev = m_device ? m_device->policyRev : std::nullopt;
    const quint64 writesEnded = m_writesEnded;
    const bool written = co_await writeList(remove, add, kind);
    // A write that never ran (another one runs, nothing loaded) leaves the failure shown as it is.
    if (written || !self || self->m_writesEnded == writesEnded || self->m_failure != Failure::changed)
        co_return written;
    // Once more, only for the same phone and against a newer revision the refused write's reload brought.
    const std::optional<qint64> reloaded = self->m_device ? self->m_device->policyRev : std::nullopt;
    // If the write was sent at revision 7 and the reload brings 9, it is retried at 9. If the
    // reload failed, the record still says 7, and the "changed" failure stays on screen.
    if (self->m_deviceId != deviceId || !rev || !reloaded || *reloaded <= *rev)
        co_return false;
    self->setFailure(std::nullopt);
    // The list is worked out again from the reloaded policy, so entries added elsewhere are kept.
    // There is no third attempt: a second stale answer sets the failure again.
    co_return co_await self->writeList(remove, add, kind);
}

// ---- Rules ------------------------------------------------------------------------------------------------

QCoro::Task<bool> ManagedDeviceModel::saveRule(std::optional<ManagedRule> newRule, std::optional<ManagedRule> oldRule,
                                               BlockKind kind)
{
    if (!m_env || !m_deviceId)
        co_return false;
    const QString deviceId = *m_deviceId;
    const QStringList removed = oldRule ? oldRule->addedItems(newRule) : QStringList();
    // The old values leave the store the old rule lived in.
    const QStringList removedFromList = isListRule(oldRule) ? removed : QStringList();
    // The removed values go into exactly one of the two lists, and the other stays empty, which
    // lets the second step be skipped when both rules share a store.
    const QStringList removedFromRestriction = isListRule(oldRule) ? QStringList() : removed;
    QPointer<ManagedDeviceModel> self(this);

    if (isListRule(newRule)) {
        // Failing here leaves the restriction untouched, so the old rule's values are not lost
        // before the new rule is stored.
        if (!co_await saveList(removedFromList, newRule->items, kind))
            co_return false;
        // The rule is stored; what is left is taking its old values out of the restriction.
        if (removedFromRestriction.isEmpty())
            co_return true;
        if (!self || self->m_deviceId != deviceId)
            co_return false;
        // Passes no new rule, since the policy list already holds it; only the old values are to
        // be taken out.
        co_return co_await self->writeRestriction(removedFromRestriction, std::nullopt, deviceId, kind, oldRule);
    }

    // Deleting a list rule also comes this way: with no new rule and nothing to remove from the
    // restriction, this call answers true without a write, and the list is cleaned below.
    if (!co_await writeRestriction(removedFromRestriction, newRule, deviceId, kind, oldRule))
        co_return false;
    // The rule is stored; what is left is taking its old values out of the policy list.
    if (removedFromList.isEmpty())
        co_return true;
    // saveList() edits whichever phone is selected, so without this check the old values would be
    // taken out of another phone's list.
    if (!self || self->m_deviceId != deviceId)
        co_return false;
    co_return co_await self->saveList(removedFromList, {}, kind);
}

QCoro::Task<bool> ManagedDeviceModel::writeRestriction(QStringList removed, std::optional<ManagedRule> newRule,
                                                       QString deviceId, BlockKind kind,
                                                       std::optional<ManagedRule> oldRule)
{
    if (removed.isEmpty() && !newRule)
        co_return true;
    if (!m_env)
        co_return false;
    // Unlike writePolicy(), this does not refuse when another write is running, which is why saves
    // are counted rather than flagged.
    beginSaving();
    // Fixed once, so a repeated edit carries the same time as the first.
    const QDateTime savedAt = saveTime();
    const bool isWebsite = kind == BlockKind::websites;

    // The restriction's items as the service holds them when the edit is made (again on a retry).
    auto existing = std::make_shared<QList<RestrictedItem>>();
    RestrictionEdit edit;
    // Used to observe, not to skip: it notes the current items and lets the update go on. It has
    // to run before editItems, which reads them through the shared pointer.
    edit.shouldSkip = [existing](const std::optional<Restriction>& restriction) {
        *existing = restriction ? restriction->restrictedItems : QList<RestrictedItem>();
        return false;
    };
    edit.editItems = [existing, removed, oldRule, newRule, isWebsite, savedAt](QList<RestrictedItemInput> inputs) {
        return ManagedRule::updatedItems(*existing, inputs, removed, oldRule, newRule, isWebsite, savedAt);
    };
    const QString featureId = isWebsite ? QStringLiteral("custom_site_blocking") : QStringLiteral("custom_app_blocker");

    QPointer<ManagedDeviceModel> self(this);
    RestrictionRepositoryProtocol* repository = m_env->restrictions;
    const QStringList deviceIds{deviceId};
    bool stored = false;
    // An exception leaving this coroutine would bypass endSaving() and keep isSaving true, so it
    // is turned into a plain failure.
    try {
        stored = co_await repository->updateRestrictionItems(deviceIds, featureId, true, edit);
    } catch (...) {
        // A refused revision the repository's own retry did not resolve ends here too: it is a failed
        // save, not a changed policy.
        stored = false;
    }
    if (!self)
        co_return stored;
    if (self->m_deviceId == deviceId) {
        if (!stored)
            self->setFailure(Failure::save);
        self->endSaving();
        co_return stored;
    }
    // Another phone is selected now: load it.
    self->endSaving(false);
    // A failed save is not shown here, because the failure would appear against the wrong phone;
    // the caller still gets the result.
    co_await self->refresh();
    co_return stored;
}
