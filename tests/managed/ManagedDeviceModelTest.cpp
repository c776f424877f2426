#include "managed/ManagedDeviceModel.h"

#include "InMemoryManagedDevices.h"
#include "parental/RecordingRestrictionRepository.h"
#include "platform/Clock.h"
#include "ui-kit/UiKitTestSupport.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using Kind = ManagedDeviceService::Answer::Kind;
using Failure = ManagedDeviceModel::Failure;

const QString phoneId = QStringLiteral("ios-1");
const QString otherId = QStringLiteral("ios-2");

// The model over the in-memory service and restriction repository, on a manual clock.
struct ModelFixture {
    ModelFixture()
    {
        service.devices.insert(phoneId, InMemoryManagedDevices::phone());
        service.devices.insert(otherId, InMemoryManagedDevices::phone(7));
        model = std::make_unique<ManagedDeviceModel>(
            ManagedDeviceModel::Environment{&service, &restrictions, &clock, [this] { return trustedNow; }});
    }

    // Selects the phone and lets its first load through.
    void selectLoaded(const QString& id = phoneId)
    {
        model->select(id);
        ASSERT_TRUE(model->hasDevice());
        service.calls.clear();
    }
    // The result of a task that has ended.
    template <typename T>
    T result(QCoro::Task<T>& task)
    {
        EXPECT_TRUE(task.isReady());
        return task.isReady() ? QCoro::waitFor(std::move(task)) : T();
    }
    ManagedDevice::Policy policy() const { return *model->record()->policy; }

    platform::ManualClock clock;
    QDateTime trustedNow = QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());
    InMemoryManagedDevices service;
    RecordingRestrictionRepository restrictions;
    std::unique_ptr<ManagedDeviceModel> model;
};

ManagedRule ruleWith(ScheduleType mode, QStringList items, bool fromRow = false)
{
    ManagedRule made;
    made.mode = mode;
    made.items = std::move(items);
    made.fromRow = fromRow;
    if (mode == ScheduleType::daily) {
        made.from = 9 * 60;
        made.to = 12 * 60;
    }
    return made;
}

QStringList values(const QList<RestrictedItem>& items)
{
    QStringList found;
    for (const RestrictedItem& item : items)
        found << item.value;
    return found;
}

} // namespace

// Without an environment a selection only records the id: nothing loads, nothing is loading, and the
// operations store nothing.
TEST(ManagedDeviceModel, WithoutAnEnvironmentASelectionLoadsNothing)
{
    ManagedDeviceModel model;
    QSignalSpy loading(&model, &ManagedDeviceModel::isLoadingChanged);
    model.select(phoneId);
    EXPECT_EQ(model.deviceId(), phoneId);
    EXPECT_EQ(model.property("deviceId").toString(), phoneId);
    EXPECT_FALSE(model.hasDevice());
    EXPECT_FALSE(model.isLoading());
    auto refresh = model.refresh();
    EXPECT_TRUE(refresh.isReady());
    auto save = model.saveRule(ruleWith(ScheduleType::alltime, {"a.com"}), std::nullopt, BlockKind::websites);
    ASSERT_TRUE(save.isReady());
    EXPECT_FALSE(QCoro::waitFor(std::move(save)));
    model.select(std::nullopt);
    EXPECT_FALSE(model.deviceId());
    EXPECT_EQ(loading.count(), 0);
}

// A selection loads at once and 8 seconds later on the clock, the second time only while the same phone is
// still selected; the same id again, or none while none, changes nothing; none while one is selected
// empties the record and the failure without a request.
TEST(ManagedDeviceModel, ASelectionLoadsAtOnceAndEightSecondsLater)
{
    ModelFixture f;
    QSignalSpy ids(f.model.get(), &ManagedDeviceModel::deviceIdChanged);
    f.model->select(std::nullopt);
    EXPECT_EQ(ids.count(), 0);

    f.service.hold("fetchDevice");
    f.model->select(phoneId);
    EXPECT_TRUE(f.model->isLoading());
    f.model->select(phoneId);
    EXPECT_EQ(f.service.calls, QStringList({"token", "get ios-1"}));
    f.service.release("fetchDevice");
    EXPECT_FALSE(f.model->isLoading());
    EXPECT_TRUE(f.model->hasDevice());
    EXPECT_EQ(f.model->record()->policyRev, 1);

    f.service.devices[phoneId].policyRev = 2;
    f.clock.advance(7s);
    EXPECT_EQ(f.service.count("get"), 1);
    f.clock.advance(1s);
    EXPECT_EQ(f.service.count("get"), 2);
    EXPECT_EQ(f.model->record()->policyRev, 2);
    f.clock.advance(60s);
    EXPECT_EQ(f.service.count("get"), 2);

    // Another phone within the 8 seconds: the first one's second load does not run.
    f.model->select(otherId);
    f.clock.advance(4s);
    f.model->select(phoneId);
    f.service.calls.clear();
    f.clock.advance(4s);
    EXPECT_TRUE(f.service.calls.isEmpty());
    f.clock.advance(4s);
    EXPECT_EQ(f.service.calls, QStringList({"token", "get ios-1"}));

    // A failure to show, then none selected.
    f.service.script("updatePolicy", Kind::failed);
    auto write = f.model->enableLocation();
    EXPECT_EQ(f.model->property("failure").toString(), "save");
    f.service.calls.clear();
    QSignalSpy devices(f.model.get(), &ManagedDeviceModel::deviceChanged);
    f.model->select(std::nullopt);
    EXPECT_FALSE(f.model->hasDevice());
    EXPECT_FALSE(f.model->failureKind());
    EXPECT_FALSE(f.model->isLoading());
    EXPECT_FALSE(f.model->loadFailed());
    EXPECT_EQ(devices.count(), 1);
    f.clock.advance(30s);
    EXPECT_TRUE(f.service.calls.isEmpty());
}

// What a load's answer does, with no record shown and with one shown.
TEST(ManagedDeviceModel, ALoadsAnswerIsAppliedByItsKind)
{
    struct Case {
        const char* name;
        std::optional<Kind> answer; // none: signed out
        bool recordShown;
        bool hasDevice;
        bool loadFailed;
    };
    const Case cases[] = {
        {"ok", Kind::ok, false, true, false},
        {"missing", Kind::missing, false, false, false},
        {"failed", Kind::failed, false, false, true},
        {"stale", Kind::stale, false, false, true},
        {"signed out", std::nullopt, false, false, true},
        {"missing, shown", Kind::missing, true, true, false},
        {"failed, shown", Kind::failed, true, true, false},
        {"signed out, shown", std::nullopt, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        if (c.recordShown)
            f.selectLoaded();
        if (!c.answer)
            f.service.token.reset();
        else if (*c.answer != Kind::ok)
            f.service.everyFetch = *c.answer;
        if (c.recordShown) {
            auto refresh = f.model->refresh();
            EXPECT_TRUE(refresh.isReady());
        } else {
            f.model->select(phoneId);
        }
        EXPECT_EQ(f.model->hasDevice(), c.hasDevice);
        EXPECT_EQ(f.model->loadFailed(), c.loadFailed);
        EXPECT_FALSE(f.model->isLoading());
        EXPECT_FALSE(f.model->failureKind());
        EXPECT_EQ(f.service.count("get"), c.answer ? 1 : 0);
    }
}

// An answer for a phone that is no longer selected is dropped.
TEST(ManagedDeviceModel, AnAnswerForAnotherPhoneIsDropped)
{
    ModelFixture f;
    f.service.hold("fetchDevice");
    f.model->select(phoneId);
    f.service.hold("fetchDevice");
    f.model->select(otherId);
    f.service.release("fetchDevice");
    EXPECT_FALSE(f.model->hasDevice());
    EXPECT_TRUE(f.model->isLoading());
    f.service.release("fetchDevice");
    ASSERT_TRUE(f.model->hasDevice());
    EXPECT_EQ(f.model->record()->policyRev, 7);
}

// A load that ends while a policy write runs changes nothing, not even `isLoading`; it runs again once
// the write has ended.
TEST(ManagedDeviceModel, ALoadDuringAPolicyWriteRunsAgainAfterIt)
{
    ModelFixture f;
    f.selectLoaded();
    f.service.hold("fetchDevice");
    auto refresh = f.model->refresh();
    f.service.hold("updatePolicy");
    auto write = f.model->enableLocation();
    EXPECT_EQ(f.policy().location, true);
    f.service.devices[phoneId].screenTime = true;
    QSignalSpy devices(f.model.get(), &ManagedDeviceModel::deviceChanged);
    f.service.release("fetchDevice");
    EXPECT_TRUE(refresh.isReady());
    EXPECT_EQ(devices.count(), 0);
    EXPECT_FALSE(f.model->record()->screenTime);

    f.service.release("updatePolicy");
    EXPECT_TRUE(f.result(write));
    EXPECT_FALSE(f.model->isSaving());
    EXPECT_EQ(f.service.count("get"), 2);
    EXPECT_EQ(f.model->record()->screenTime, true);
    EXPECT_EQ(f.policy().location, true);
}

// A load sent before a policy write but answered after it has ended does not put the older record back:
// it is dropped and the record is read once more.
TEST(ManagedDeviceModel, ALoadSentBeforeAWriteThatEndedIsReadAgain)
{
    ModelFixture f;
    f.selectLoaded();
    const ManagedDevice before = f.service.devices[phoneId];
    f.service.hold("fetchDevice");
    auto refresh = f.model->refresh();
    auto write = f.model->enableLocation();
    EXPECT_TRUE(f.result(write));
    EXPECT_EQ(f.model->record()->policyRev, 2);
    const ManagedDevice stored = f.service.devices[phoneId];

    // The held read answers what the service held when it was sent.
    f.service.devices[phoneId] = before;
    f.service.hold("fetchDevice");
    f.service.release("fetchDevice");
    EXPECT_EQ(f.model->record()->policyRev, 2);
    EXPECT_EQ(f.policy().location, true);
    EXPECT_EQ(f.service.count("get"), 2);

    f.service.devices[phoneId] = stored;
    f.service.release("fetchDevice");
    EXPECT_TRUE(refresh.isReady());
    EXPECT_EQ(f.model->record()->policyRev, 2);
    EXPECT_EQ(f.policy().location, true);
    EXPECT_FALSE(f.model->isLoading());
    EXPECT_EQ(f.service.count("get"), 2);
}

// A phone whose first load ends while a rule write runs does not stay loading: the load runs again once
// the write has ended.
TEST(ManagedDeviceModel, AFirstLoadDuringARuleWriteDoesNotStayLoading)
{
    ModelFixture f;
    f.service.hold("fetchDevice");
    f.model->select(phoneId);
    f.restrictions.hold("updateRestrictionItems");
    auto save = f.model->saveRule(ruleWith(ScheduleType::daily, {"a.com"}), std::nullopt, BlockKind::websites);
    f.service.release("fetchDevice");
    EXPECT_TRUE(f.model->isLoading());
    EXPECT_FALSE(f.model->hasDevice());

    f.restrictions.release("updateRestrictionItems");
    EXPECT_TRUE(f.result(save));
    EXPECT_FALSE(f.model->isSaving());
    EXPECT_FALSE(f.model->isLoading());
    EXPECT_TRUE(f.model->hasDevice());
    EXPECT_EQ(f.service.count("get"), 2);
}

// A phone selected while a rule write of the one before runs: the write is stored for the phone it was
// made on and reports so, and the newly selected phone loads.
TEST(ManagedDeviceModel, ARuleWriteStoredWhileAnotherPhoneIsSelectedReportsTrue)
{
    ModelFixture f;
    f.selectLoaded();
    f.restrictions.hold("updateRestrictionItems");
    auto save = f.model->saveRule(ruleWith(ScheduleType::daily, {"a.com"}), std::nullopt, BlockKind::websites);
    EXPECT_TRUE(f.model->isSaving());
    f.model->select(otherId);
    EXPECT_TRUE(f.model->isLoading());
    EXPECT_FALSE(f.model->hasDevice());

    f.restrictions.release("updateRestrictionItems");
    EXPECT_TRUE(f.result(save));
    EXPECT_EQ(f.restrictions.calls, QStringList({"updateRestrictionItems ios-1 custom_site_blocking"}));
    EXPECT_EQ(values(f.restrictions.items("custom_site_blocking")), QStringList({"a.com"}));
    EXPECT_FALSE(f.model->isSaving());
    EXPECT_FALSE(f.model->isLoading());
    ASSERT_TRUE(f.model->hasDevice());
    EXPECT_EQ(f.model->record()->policyRev, 7);
    EXPECT_FALSE(f.model->failureKind());
}

// A policy write answered after another phone was selected: whatever it answers, it is not shown on the
// new phone, no failure shows, and the new phone loads.
TEST(ManagedDeviceModel, APolicyWriteAnsweredAfterAnotherPhoneIsSelectedIsNotShown)
{
    for (const std::optional<Kind> answer : {std::optional<Kind>(), std::optional(Kind::failed), std::optional(Kind::stale)}) {
        const int name = answer ? int(*answer) : -1;
        ModelFixture f;
        f.selectLoaded();
        if (answer)
            f.service.script("updatePolicy", *answer);
        f.service.hold("updatePolicy");
        auto write = f.model->enableLocation();
        f.model->select(otherId);
        EXPECT_FALSE(f.model->hasDevice()) << name;

        f.service.release("updatePolicy");
        EXPECT_EQ(f.result(write), !answer) << name;
        EXPECT_FALSE(f.model->isSaving()) << name;
        EXPECT_FALSE(f.model->isLoading()) << name;
        EXPECT_FALSE(f.model->failureKind()) << name;
        ASSERT_TRUE(f.model->hasDevice()) << name;
        EXPECT_EQ(f.model->record()->policyRev, 7) << name;
        EXPECT_EQ(f.policy().location, std::nullopt) << name;
        EXPECT_EQ(f.service.devices[phoneId].policy->location, answer ? std::nullopt : std::optional(true)) << name;
    }
}

// Overlapping writes: `isSaving` holds until the last of them ends.
TEST(ManagedDeviceModel, OverlappingWritesSaveUntilTheLastEnds)
{
    ModelFixture f;
    f.selectLoaded();
    QSignalSpy saving(f.model.get(), &ManagedDeviceModel::isSavingChanged);
    f.service.hold("updatePolicy");
    auto level = f.model->setLevel([](ManagedDevice::Policy& policy) { policy.level = QStringLiteral("high"); });
    f.restrictions.hold("updateRestrictionItems");
    auto rule1 = f.model->saveRule(ruleWith(ScheduleType::daily, {"a.com"}), std::nullopt, BlockKind::websites);
    f.restrictions.hold("updateRestrictionItems");
    auto rule2 = f.model->saveRule(ruleWith(ScheduleType::instant, {"b.com"}), std::nullopt, BlockKind::websites);
    // A second policy write while one runs is refused.
    auto refused = f.model->disableLocation();
    EXPECT_FALSE(f.result(refused));

    f.service.release("updatePolicy");
    EXPECT_TRUE(f.result(level));
    EXPECT_TRUE(f.model->isSaving());
    f.restrictions.release("updateRestrictionItems");
    EXPECT_TRUE(f.result(rule1));
    EXPECT_TRUE(f.model->isSaving());
    f.restrictions.release("updateRestrictionItems");
    EXPECT_TRUE(f.result(rule2));
    EXPECT_FALSE(f.model->isSaving());
    EXPECT_EQ(saving.count(), 2);
    EXPECT_EQ(f.policy().level, "high");
}

// A policy write by the service's answer: shown at once; on `ok` the answered record; otherwise the
// policy as it was, with the failure and its text.
TEST(ManagedDeviceModel, APolicyWriteShowsAtOnceAndPutsBackWhatFails)
{
    struct Case {
        const char* name;
        std::optional<Kind> answer; // none: signed out
        bool stored;
        QString failure;
        QString text;
        int reloads;
    };
    const Case cases[] = {
        {"ok", Kind::ok, true, "", "", 0},
        {"stale", Kind::stale, false, "changed", "This was changed somewhere else. Check it and try again.", 1},
        {"missing", Kind::missing, false, "save", "Could not save. Please try again.", 0},
        {"failed", Kind::failed, false, "save", "Could not save. Please try again.", 0},
        {"signed out", std::nullopt, false, "save", "Could not save. Please try again.", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelFixture f;
        f.selectLoaded();
        if (!c.answer)
            f.service.hold("accessToken");
        else
            f.service.hold("updatePolicy");
        auto write = f.model->setLocationInterval(15);
        EXPECT_EQ(f.policy().locationEvery, 15);
        EXPECT_TRUE(f.model->isSaving());
        if (!c.answer) {
            f.service.token.reset();
            f.service.release("accessToken");
        } else {
            if (*c.answer == Kind::stale)
                f.service.devices[phoneId].policyRev = 2;
            else if (*c.answer != Kind::ok)
                f.service.script("updatePolicy", *c.answer);
            f.service.release("updatePolicy");
        }
        EXPECT_EQ(f.result(write), c.stored);
        EXPECT_FALSE(f.model->isSaving());
        EXPECT_EQ(f.model->property("failure").toString(), c.failure);
        EXPECT_EQ(f.model->property("failureText").toString(), c.text);
        EXPECT_EQ(f.service.count("get"), c.reloads);
        EXPECT_EQ(f.policy().locationEvery, c.stored ? std::optional(15) : std::nullopt);
        EXPECT_EQ(f.model->record()->policyRev, c.stored || c.reloads ? 2 : 1);
        f.model->clearFailure();
        EXPECT_EQ(f.model->property("failureText").toString(), "");
    }
}

// A write with nothing to change answers true without a request; a write without a record, a policy or
// a revision answers false and changes nothing.
TEST(ManagedDeviceModel, APolicyWriteNeedsARecordAndSomethingToChange)
{
    ModelFixture f;
    ManagedDevice located = InMemoryManagedDevices::phone();
    located.policy->location = true;
    f.service.devices[phoneId] = located;
    f.selectLoaded();
    QSignalSpy saving(f.model.get(), &ManagedDeviceModel::isSavingChanged);
    auto same = f.model->enableLocation();
    EXPECT_TRUE(f.result(same));
    EXPECT_EQ(saving.count(), 0);
    EXPECT_TRUE(f.service.calls.isEmpty());

    for (int fault = 0; fault < 3; ++fault) {
        SCOPED_TRACE(fault);
        ModelFixture g;
        ManagedDevice record = InMemoryManagedDevices::phone();
        if (fault == 1)
            record.policy.reset();
        if (fault == 2)
            record.policyRev.reset();
        if (fault == 0)
            g.service.devices.remove(phoneId);
        else
            g.service.devices[phoneId] = record;
        g.model->select(phoneId);
        g.service.calls.clear();
        QSignalSpy devices(g.model.get(), &ManagedDeviceModel::deviceChanged);
        auto write = g.model->disableLocation();
        EXPECT_FALSE(g.result(write));
        EXPECT_TRUE(g.service.calls.isEmpty());
        EXPECT_EQ(devices.count(), 0);
        EXPECT_FALSE(g.model->failureKind());
    }
}

// Saving an always rule not made from a row goes to the policy list: its values are appended (one
// already there moves to the end), nothing is written to the restriction; a stale revision is tried once
// more against the reloaded record without showing a failure, and a second stale answer shows "changed".
TEST(ManagedDeviceModel, AnAlwaysRuleGoesToThePolicyListWithOneRetry)
{
    ModelFixture f;
    ManagedDevice record = InMemoryManagedDevices::phone();
    record.policy->sites = {"a.com", "b.com"};
    f.service.devices[phoneId] = record;
    f.selectLoaded();
    f.service.devices[phoneId].policyRev = 5;
    auto save = f.model->saveRule(ruleWith(ScheduleType::alltime, {"a.com", "c.com"}), std::nullopt, BlockKind::websites);
    EXPECT_TRUE(f.result(save));
    EXPECT_EQ(f.policy().sites, QStringList({"b.com", "a.com", "c.com"}));
    EXPECT_EQ(f.service.calls, QStringList({"token", "put ios-1 1", "token", "get ios-1", "token", "put ios-1 5"}));
    EXPECT_FALSE(f.model->failureKind());
    EXPECT_EQ(f.restrictions.count("updateRestrictionItems"), 0);

    f.service.script("updatePolicy", Kind::stale);
    f.service.script("updatePolicy", Kind::stale);
    auto twice = f.model->saveRule(ruleWith(ScheduleType::alltime, {"d.com"}), std::nullopt, BlockKind::apps);
    EXPECT_FALSE(f.result(twice));
    EXPECT_EQ(f.model->failureKind(), Failure::changed);
    EXPECT_TRUE(f.policy().blockedApps.isEmpty());
}

// The one retry of a list save runs only when the reload after the refused revision brought a newer one;
// a reload that brought the same revision (or failed) keeps "changed" without another write.
TEST(ManagedDeviceModel, AListSaveIsRetriedOnlyAgainstANewerRevision)
{
    for (const bool reloadFails : {false, true}) {
        ModelFixture f;
        f.selectLoaded();
        f.service.script("updatePolicy", Kind::stale);
        if (reloadFails)
            f.service.script("fetchDevice", Kind::failed);
        auto save = f.model->saveRule(ruleWith(ScheduleType::alltime, {"a.com"}), std::nullopt, BlockKind::websites);
        EXPECT_FALSE(f.result(save)) << reloadFails;
        EXPECT_EQ(f.service.calls, QStringList({"token", "put ios-1 1", "token", "get ios-1"})) << reloadFails;
        EXPECT_EQ(f.model->failureKind(), Failure::changed) << reloadFails;
        EXPECT_TRUE(f.policy().sites.isEmpty()) << reloadFails;
    }
}

// A list save refused because another write runs leaves a failure the parent has not dismissed.
TEST(ManagedDeviceModel, AListSaveRefusedDuringAWriteKeepsTheFailure)
{
    ModelFixture f;
    f.selectLoaded();
    f.service.script("updatePolicy", Kind::stale);
    f.service.script("updatePolicy", Kind::stale);
    f.service.devices[phoneId].policyRev = 3;
    auto changed = f.model->saveRule(ruleWith(ScheduleType::alltime, {"a.com"}), std::nullopt, BlockKind::websites);
    EXPECT_FALSE(f.result(changed));
    ASSERT_EQ(f.model->failureKind(), Failure::changed);

    f.service.hold("updatePolicy");
    auto running = f.model->enableLocation();
    auto refused = f.model->saveRule(ruleWith(ScheduleType::alltime, {"b.com"}), std::nullopt, BlockKind::websites);
    EXPECT_FALSE(f.result(refused));
    EXPECT_EQ(f.model->failureKind(), Failure::changed);
    f.service.release("updatePolicy");
    EXPECT_TRUE(f.result(running));
    EXPECT_EQ(f.model->failureKind(), Failure::changed);
}

// Moving a rule between the stores writes the receiving store first and then takes the old values out
// of the other; deleting a rule touches only its own store.
TEST(ManagedDeviceModel, ARuleMovesBetweenTheStoresReceivingStoreFirst)
{
    ModelFixture f;
    ManagedDevice record = InMemoryManagedDevices::phone();
    record.policy->sites = {"a.com", "b.com", "keep.com"};
    f.service.devices[phoneId] = record;
    f.selectLoaded();
    const ManagedRule always = ruleWith(ScheduleType::alltime, {"a.com", "b.com"});
    const ManagedRule daily = ruleWith(ScheduleType::daily, {"a.com", "b.com"});

    // Always (list) to daily: the restriction first, then the list.
    f.restrictions.hold("updateRestrictionItems");
    auto toDaily = f.model->saveRule(daily, always, BlockKind::websites);
    EXPECT_EQ(f.restrictions.count("updateRestrictionItems"), 1);
    EXPECT_EQ(f.service.count("put"), 0);
    f.restrictions.release("updateRestrictionItems");
    EXPECT_TRUE(f.result(toDaily));
    EXPECT_EQ(values(f.restrictions.items("custom_site_blocking")), QStringList({"a.com", "b.com"}));
    EXPECT_EQ(f.restrictions.isEnable("custom_site_blocking"), true);
    EXPECT_EQ(f.policy().sites, QStringList({"keep.com"}));

    // Daily back to always: the list first, then the restriction.
    f.service.hold("updatePolicy");
    auto toAlways = f.model->saveRule(always, daily, BlockKind::websites);
    EXPECT_EQ(f.restrictions.count("updateRestrictionItems"), 1);
    f.service.release("updatePolicy");
    EXPECT_TRUE(f.result(toAlways));
    EXPECT_EQ(f.restrictions.count("updateRestrictionItems"), 2);
    EXPECT_TRUE(values(f.restrictions.items("custom_site_blocking")).isEmpty());
    EXPECT_EQ(f.policy().sites, QStringList({"keep.com", "a.com", "b.com"}));

    // Deleting the list rule: no restriction write.
    f.service.calls.clear();
    auto deleteAlways = f.model->saveRule(std::nullopt, always, BlockKind::websites);
    EXPECT_TRUE(f.result(deleteAlways));
    EXPECT_EQ(f.policy().sites, QStringList({"keep.com"}));
    EXPECT_EQ(f.restrictions.count("updateRestrictionItems"), 2);
    EXPECT_EQ(f.service.count("put"), 1);

    // Deleting a restriction rule: the restriction only, no policy request.
    const ManagedRule app = ruleWith(ScheduleType::daily, {"com.game"});
    auto addApp = f.model->saveRule(app, std::nullopt, BlockKind::apps);
    EXPECT_TRUE(f.result(addApp));
    EXPECT_EQ(values(f.restrictions.items("custom_app_blocker")), QStringList({"com.game"}));
    f.service.calls.clear();
    auto deleteApp = f.model->saveRule(std::nullopt, app, BlockKind::apps);
    EXPECT_TRUE(f.result(deleteApp));
    EXPECT_TRUE(values(f.restrictions.items("custom_app_blocker")).isEmpty());
    EXPECT_TRUE(f.service.calls.isEmpty());
}

// A restriction write that is refused or throws ends with the failure "save" and nothing saving; one
// that is stored is true even when the phone's record has no revision to write a list with.
TEST(ManagedDeviceModel, ARestrictionWriteReportsWhatWasStored)
{
    for (const auto outcome : {RecordingRestrictionRepository::Outcome::refuse,
                               RecordingRestrictionRepository::Outcome::fail,
                               RecordingRestrictionRepository::Outcome::cancel}) {
        SCOPED_TRACE(int(outcome));
        ModelFixture f;
        f.selectLoaded();
        f.restrictions.script("updateRestrictionItems", outcome);
        auto save = f.model->saveRule(ruleWith(ScheduleType::daily, {"a.com"}), std::nullopt, BlockKind::websites);
        EXPECT_FALSE(f.result(save));
        EXPECT_EQ(f.model->failureKind(), Failure::save);
        EXPECT_FALSE(f.model->isSaving());
        EXPECT_EQ(f.model->property("failure").toString(), "save");
    }

    ModelFixture f;
    ManagedDevice unrevised = InMemoryManagedDevices::phone();
    unrevised.policyRev.reset();
    f.service.devices[phoneId] = unrevised;
    f.selectLoaded();
    auto save = f.model->saveRule(ruleWith(ScheduleType::instant, {"com.game"}), std::nullopt, BlockKind::apps);
    EXPECT_TRUE(f.result(save));
    EXPECT_EQ(values(f.restrictions.items("custom_app_blocker")), QStringList({"com.game"}));
    EXPECT_FALSE(f.model->failureKind());
}

// A rule edit is judged at the trusted time, not the clock's: a quick block that has run out by the
// trusted time leaves the restriction with the edit.
TEST(ManagedDeviceModel, ARuleIsSavedAtTheTrustedTime)
{
    ModelFixture f;
    ASSERT_LT(f.clock.now(), f.trustedNow.addSecs(-3600));
    const QString start = f.trustedNow.addSecs(-3600).toString(Qt::ISODate);
    f.restrictions.rows = {RecordingRestrictionRepository::restriction(
        "custom_app_blocker", true,
        {RecordingRestrictionRepository::item("q", "com.old", BlockingMode::quick, 30, start)})};
    f.selectLoaded();
    auto save = f.model->saveRule(ruleWith(ScheduleType::daily, {"com.game"}), std::nullopt, BlockKind::apps);
    EXPECT_TRUE(f.result(save));
    EXPECT_EQ(values(f.restrictions.items("custom_app_blocker")), QStringList({"com.game"}));
}

// The failure's message follows the interface language.
TEST(ManagedDeviceModel, TheFailureTextIsTranslated)
{
    KitTestEnvironment kit;
    kit.language->setSelectedLanguage(QStringLiteral("ar"));
    ModelFixture f;
    f.selectLoaded();
    f.service.script("updatePolicy", Kind::failed);
    auto failed = f.model->enableLocation();
    EXPECT_FALSE(f.result(failed));
    EXPECT_EQ(f.model->failureText(), QStringLiteral("تعذّر الحفظ. يُرجى المحاولة مرة أخرى."));
    f.service.devices[phoneId].policyRev = 3;
    auto stale = f.model->disableLocation();
    EXPECT_FALSE(f.result(stale));
    EXPECT_EQ(f.model->failureText(), QStringLiteral("تم تغيير هذا في مكان آخر. تحقّق منه وحاول مرة أخرى."));
}
