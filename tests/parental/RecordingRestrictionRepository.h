/*
 * Runs repository calls against a plain list of rows, so a test can seed, steer and inspect what
 * the code under test does. Each overridden call takes the same path: it adds its line to the call
 * log, waits in waitIfHeld if a hold is pending, asks scripted whether to refuse, throw or go on,
 * and then reads or changes the rows without suspending again. The call log therefore also
 * contains calls that were refused, failed or are still waiting. Changes end in switchFeature for
 * a row's switch or in applyEdit for its items and metadata, and switchAppBlocking uses both.
 */
#pragma once

// A restriction repository that keeps one device's restrictions in memory the way the account service
// keeps them (one row per feature, revisions, item ids given on write) and records every call. Feature
// switches keep a row's items and metadata (off writes isEnable false); the application blocks of
// the catalogue put and take only block items, never a daily limit of the same application.
//
// Scripting: `script(operation, Outcome)` queues what the next call of that operation does instead of
// its work (refuse: answers false, writes nothing; fail: throws a service error; cancel: throws a cancelled
// request), judged when the call goes on; `hold(operation)` makes the next call of it wait until
// `release(operation)`, and a held read answers with the rows as they are when it goes on.
#include "backend/ParentalFeatureCatalog.h"
#include "backend/RestrictionRepository.h"
#include "backend/URLError.h"
#include "backend/GraphQLError.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QQueue>
#include <QTimeZone>
#include <QStringList>
#include <QUuid>

#include <coroutine>
#include <memory>
#include <vector>

// Calls that wait until the test lets them go on.
struct RepositoryHold {
    std::vector<std::coroutine_handle<>> waiting;

    // Suspends the awaiting coroutine and leaves its handle with the hold. It has only a raw
    // pointer, so the hold must outlive the suspension.
    struct Awaiter {
        RepositoryHold* hold;
        // Always false, so the caller really suspends and its handle is recorded for release to
        // resume.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> caller) { hold->waiting.push_back(caller); }
        void await_resume() const noexcept {}
    };
};

class RecordingRestrictionRepository : public RestrictionRepositoryProtocol {
public:
    using AppItemKind = RestrictionRepository::AppItemKind;
    enum class Outcome { refuse, fail, cancel };

    // The stored rows, in the service's order.
    QList<Restriction> rows;
    // One line per call: "<operation> <argument>...".
    QStringList calls;
    // The number of writes that changed the stored rows.
    int writes = 0;
    // The now the item edits are given.
    QDateTime editNow = QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone::utc());

    // Outcomes queue per operation and are used up first in, first out: after scripting fail and
    // then refuse, the first call throws, the second answers false and the third does its work.
    void script(const QString& operation, Outcome outcome) { m_scripts[operation].enqueue(outcome); }
    // Holds add up: calling this twice makes the next two calls of the operation wait, each on its
    // own gate, so they can be released one at a time.
    void hold(const QString& operation) { m_pendingHolds[operation] += 1; }
    // Lets the oldest held call of the operation go on; false when none waits.
    bool release(const QString& operation)
    {
        auto it = m_held.find(operation);
        if (it == m_held.end() || it->isEmpty())
            return false;
        // The gate leaves the list before anything resumes, and the iterator is not used
        // afterwards, because the resumed code may call the repository again and change m_held.
        // The local pointer keeps the gate alive during the loop.
        std::shared_ptr<RepositoryHold> gate = it->takeFirst();
        for (std::coroutine_handle<> caller : gate->waiting)
            caller.resume();
        return true;
    }

    const Restriction* row(const QString& featureId) const { return firstRestriction(rows, featureId); }
    QList<RestrictedItem> items(const QString& featureId) const
    {
        const Restriction* found = row(featureId);
        return found ? found->restrictedItems : QList<RestrictedItem>();
    }
    // Null means either that the feature has no row or that its row has no switch value; use row()
    // to tell the two apart.
    std::optional<bool> isEnable(const QString& featureId) const
    {
        const Restriction* found = row(featureId);
        return found ? found->isEnable : std::nullopt;
    }
    int count(const QString& operation) const
    {
        // Compares the whole first word of each line, so "toggleFeature d1 x on" counts for
        // toggleFeature and not for an operation that merely begins with the same letters.
        int n = 0;
        for (const QString& call : calls)
            n += call.section(QLatin1Char(' '), 0, 0) == operation ? 1 : 0;
        return n;
    }

    QCoro::Task<QList<Restriction>> fetchRestrictions(QString deviceId) override
    {
        calls << QStringLiteral("fetchRestrictions ") + deviceId;
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("fetchRestrictions"));
        co_await std::move(held);
        // The script is consulted after the wait, so an outcome queued while the call is held
        // still applies to it. A refused read gives an empty list, which looks the same as a
        // device without rows.
        if (!scripted(QStringLiteral("fetchRestrictions")))
            co_return QList<Restriction>();
        // A copy: the service keeps its rows.
        const QList<Restriction> answer = rows;
        co_return answer;
    }

    QCoro::Task<bool> toggleFeature(QStringList deviceIds, QString featureId, bool enable) override
    {
        // The device ids only go into the log, joined by commas; the same single set of rows is
        // changed whichever devices are named.
        calls << QStringLiteral("toggleFeature %1 %2 %3").arg(deviceIds.join(QLatin1Char(',')), featureId,
                                                              enable ? "on" : "off");
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("toggleFeature"));
        co_await std::move(held);
        if (!scripted(QStringLiteral("toggleFeature")))
            co_return false;
        // A feature that the catalogue lists as app blocking also has its packages put into or
        // taken out of the application blocker row. Any other id, including one the catalogue
        // doesn't know, just has its row switched.
        const std::optional<FeatureConfig> feature = ParentalFeatureCatalog::feature(featureId);
        if (feature && feature->isAppBlocking())
            co_return switchAppBlocking(*feature, enable);
        co_return switchFeature(featureId, enable);
    }

    QCoro::Task<bool> toggleAppBlocking(QStringList deviceIds, FeatureConfig feature, bool enable) override
    {
        calls << QStringLiteral("toggleAppBlocking %1 %2 %3").arg(deviceIds.join(QLatin1Char(',')), feature.featureId,
                                                                  enable ? "on" : "off");
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("toggleAppBlocking"));
        co_await std::move(held);
        if (!scripted(QStringLiteral("toggleAppBlocking")))
            co_return false;
        // Works from the feature it is handed, without a catalogue lookup, so a test can pass a
        // configuration of its own. It also has its own script and hold queues, apart from those
        // of toggleFeature.
        co_return switchAppBlocking(feature, enable);
    }

    QCoro::Task<bool> setFeatureEnabled(QStringList deviceIds, QString featureId, bool enable,
                                        std::optional<QList<RestrictedItemInput>>) override
    {
        calls << QStringLiteral("setFeatureEnabled %1 %2 %3").arg(deviceIds.join(QLatin1Char(',')), featureId,
                                                                  enable ? "on" : "off");
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("setFeatureEnabled"));
        co_await std::move(held);
        if (!scripted(QStringLiteral("setFeatureEnabled")))
            co_return false;
        // Switches just the feature's own row, even for an app blocking feature, and ignores the
        // item list argument.
        co_return switchFeature(featureId, enable);
    }

    QCoro::Task<bool> addBlockedUrl(QStringList deviceIds, QString url) override
    {
        // Both arguments are filled in by one arg call, so a percent sequence inside the address
        // is not taken for a placeholder.
        calls << QStringLiteral("addBlockedUrl %1 %2").arg(deviceIds.join(QLatin1Char(',')), url);
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("addBlockedUrl"));
        co_await std::move(held);
        if (!scripted(QStringLiteral("addBlockedUrl")))
            co_return false;
        RestrictionEdit edit;
        edit.editItems = [url](QList<RestrictedItemInput> items) {
            return RestrictionRepository::addWebItem(items, url);
        };
        // Passing true switches the site row on along with the edit, even if it was off before.
        co_return applyEdit(QStringLiteral("custom_site_blocking"), true, edit);
    }

    QCoro::Task<bool> updateRestrictionItems(QStringList deviceIds, QString featureId, std::optional<bool> isEnable,
                                             RestrictionEdit edit) override
    {
        calls << QStringLiteral("updateRestrictionItems %1 %2").arg(deviceIds.join(QLatin1Char(',')), featureId);
        QCoro::Task<void> held = waitIfHeld(QStringLiteral("updateRestrictionItems"));
        co_await std::move(held);
        if (!scripted(QStringLiteral("updateRestrictionItems")))
            co_return false;
        co_return applyEdit(featureId, isEnable, edit);
    }

    // The service's side of a read-modify-write: veto, edits, then create, update or remove.
    bool applyEdit(const QString& featureId, std::optional<bool> isEnable, const RestrictionEdit& edit)
    {
        // Found before the callbacks run and used again after them to remove or update the row, so
        // the callbacks must not change the rows themselves. Calling applyEdit directly bypasses
        // the log, holds and scripts.
        const qsizetype index = indexOf(featureId);
        const std::optional<Restriction> existing =
            index < 0 ? std::nullopt : std::optional<Restriction>(rows.at(index));
        // The veto sees a copy of the row, or null when there is none, and comes before the edits.
        // A veto answers false and leaves rows, revision and write count alone.
        if (edit.shouldSkip && edit.shouldSkip(existing))
            return false;
        QList<RestrictedItemInput> inputs = existing ? RestrictedItemInput::from(existing->restrictedItems)
                                                     : QList<RestrictedItemInput>();
        if (edit.editItems)
            inputs = edit.editItems(inputs);
        RestrictionMetadata metadata =
            existing ? existing->metadata.value_or(RestrictionMetadata()) : RestrictionMetadata();
        if (edit.editMetadata)
            metadata = edit.editMetadata(metadata);
        if (!existing) {
            // Nothing to store and no row to remove counts as success, but not as a write.
            if (inputs.isEmpty() && metadata.isEmpty())
                return true;
            Restriction created;
            created.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            created.featureId = featureId;
            // Null compares unequal to true, so a row created without a given switch value starts
            // switched off.
            created.isEnable = isEnable == true;
            created.restrictedItems = stored(inputs);
            if (!metadata.isEmpty())
                created.metadata = metadata;
            created.rev = 1;
            rows << created;
            ++writes;
            return true;
        }
        // A row left with neither items nor metadata is removed whatever switch value was passed;
        // metadata alone is enough to keep it.
        if (inputs.isEmpty() && metadata.isEmpty()) {
            rows.removeAt(index);
            ++writes;
            return true;
        }
        Restriction& updated = rows[index];
        updated.restrictedItems = stored(inputs);
        // Emptied metadata replaces metadata the row already had, while a row that never had any
        // keeps null.
        if (!metadata.isEmpty() || updated.metadata)
            updated.metadata = metadata;
        // Null leaves the present switch value as it is.
        if (isEnable)
            updated.isEnable = *isEnable;
        // A missing revision counts as 0, so the first update gives 1; a row created at 1 goes to
        // 2.
        updated.rev = updated.rev.value_or(0) + 1;
        ++writes;
        return true;
    }

    // Builds an item for seeding rows. The id is used as given and not checked against the
    // generated "item-N" ids.
    static RestrictedItem item(const QString& id, const QString& package, std::optional<BlockingMode> mode,
                               std::optional<qint64> duration = std::nullopt,
                               std::optional<QString> start = std::nullopt,
                               RestrictedItemType type = RestrictedItemType::app)
    {
        RestrictedItem made;
        made.id = id;
        made.type = type;
        made.value = package;
        made.blockingMode = mode;
        made.duration = duration;
        made.startTimestamp = start;
        return made;
    }
    static Restriction restriction(const QString& featureId, std::optional<bool> isEnable,
                                   QList<RestrictedItem> items = {})
    {
        Restriction made;
        // The id follows from the feature, for example "r-custom_site_blocking", so tests can
        // predict it; rows created by applyEdit get a random one.
        made.id = QStringLiteral("r-") + featureId;
        made.featureId = featureId;
        made.isEnable = isEnable;
        made.restrictedItems = std::move(items);
        made.rev = 1;
        return made;
    }

private:
    // The operation name is a reference to the caller's temporary. QCoro tasks start running at
    // once, so it is read while still valid; it must not be used after the co_await below.
    QCoro::Task<void> waitIfHeld(const QString& operation)
    {
        if (m_pendingHolds.value(operation) == 0)
            co_return;
        // Used up before suspending, so a later call of the same operation passes straight through
        // unless another hold was requested.
        m_pendingHolds[operation] -= 1;
        auto gate = std::make_shared<RepositoryHold>();
        m_held[operation] << gate;
        // The local gate pointer lives in this coroutine's frame, so the awaiter's raw pointer
        // stays valid after release has taken the gate out of m_held.
        co_await RepositoryHold::Awaiter{gate.get()};
    }

    // False when a refusal is scripted; throws a scripted failure; true when the work is to be done.
    bool scripted(const QString& operation)
    {
        auto it = m_scripts.find(operation);
        if (it == m_scripts.end() || it->isEmpty())
            return true;
        switch (it->dequeue()) {
        case Outcome::refuse:
            return false;
        case Outcome::fail:
            // The text mentions cancelling, but the type is GraphQLError; the exception type is
            // what separates this outcome from cancel.
            throw GraphQLError::graphQLError(QStringLiteral("The request was cancelled by the server"));
        case Outcome::cancel:
            throw URLError(URLError::Code::cancelled);
        }
        return true;
    }

    qsizetype indexOf(const QString& featureId) const
    {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows.at(i).featureId == featureId)
                return i;
        }
        return -1;
    }

    // Turns inputs into stored items and numbers all of them afresh on every write, unchanged ones
    // included: two items stored as item-1 and item-2 become item-3 and item-4 after the next
    // edit. Item ids must not be expected to survive an edit.
    QList<RestrictedItem> stored(const QList<RestrictedItemInput>& inputs)
    {
        QList<RestrictedItem> items;
        for (const RestrictedItemInput& input : inputs) {
            RestrictedItem made;
            made.id = QStringLiteral("item-%1").arg(++m_nextItem);
            made.type = input.type;
            made.value = input.value;
            made.blockingMode = input.blockingMode;
            made.startTimestamp = input.startTimestamp;
            made.duration = input.duration;
            // Missing schedules count as an empty list; within a schedule, missing days become no
            // days and a missing switch becomes off.
            for (const BlockScheduleInput& schedule : input.schedules.value_or(QList<BlockScheduleInput>())) {
                BlockSchedule kept;
                kept.name = schedule.name;
                kept.startTime = schedule.startTime;
                kept.endTime = schedule.endTime;
                kept.daysOfWeek = schedule.daysOfWeek.value_or(QList<DayOfWeek>());
                kept.isEnabled = schedule.isEnabled.value_or(false);
                made.schedules << kept;
            }
            made.metadata = input.metadata;
            made.name = input.name;
            items << made;
        }
        return items;
    }

    // On: isEnable true (the row made when missing); off: isEnable false. Items and metadata stay.
    bool switchFeature(const QString& featureId, bool enable)
    {
        const qsizetype index = indexOf(featureId);
        if (index < 0) {
            // Switching off a feature without a row succeeds without creating one, and counts no
            // write.
            if (!enable)
                return true;
            rows << restriction(featureId, true);
        } else {
            // Setting the value the row already has still raises the revision and counts as a
            // write.
            rows[index].isEnable = enable;
            rows[index].rev = rows[index].rev.value_or(0) + 1;
        }
        ++writes;
        return true;
    }

    // The feature's row switched, and one block item per package put or taken; limits stay.
    bool switchAppBlocking(const FeatureConfig& feature, bool enable)
    {
        // This write is counted separately from the edit below, so one call can add two to the
        // write count: one for the feature's row and one for the blocker row.
        switchFeature(feature.featureId, enable);
        RestrictionEdit edit;
        const QDateTime now = editNow;
        edit.editItems = [feature, enable, now](QList<RestrictedItemInput> items) {
            // Each step works on the list the previous one returned, so all packages end up in a
            // single edit and a single revision step.
            for (const QString& package : feature.packageNames) {
                items = enable ? RestrictionRepository::putAppItem(items, package, BlockingMode::always, std::nullopt,
                                                       std::nullopt, now)
                               : RestrictionRepository::removeAppItems(items, package, AppItemKind::block);
            }
            return items;
        };
        // Switching on also enables the shared blocker row. Switching off passes null, so a row
        // that still holds other items or metadata keeps its own switch value.
        return applyEdit(QStringLiteral("custom_app_blocker"), enable ? std::optional<bool>(true) : std::nullopt,
                         edit);
    }

    QHash<QString, QQueue<Outcome>> m_scripts;
    QHash<QString, int> m_pendingHolds;
    QHash<QString, QList<std::shared_ptr<RepositoryHold>>> m_held;
    int m_nextItem = 0;
};
