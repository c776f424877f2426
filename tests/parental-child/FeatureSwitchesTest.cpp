/*
 * Drives the child's feature switches over the real repository and GraphQL client against a fake
 * account service, then checks what that service has stored. A switch call travels through the
 * repository and client to the scripted store, and afterwards asks the shared check-in link for a
 * forced check-in. A write needs three things in place first: the family-child role, a device
 * record id and a parent unlock, which the fixture sets up before the test body. Besides the
 * stored restrictions, the tests watch two side effects: the error text handed to the callback and
 * the number of forced check-ins.
 */
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/OrgCheckInLink.h"
#include "account/ParentUnlock.h"
#include "account/StorageKeys.h"
#include "backend/GraphQLClient.h"
#include "backend/RestrictionRepository.h"
#include "parental-child/ChildFeatureSwitches.h"

#include "ParentalChildTestHelpers.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/ScriptedRestrictionService.h"
#include "support/TestPlatform.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using Answer = FakeAccountService::Answer;
using Repo = RestrictionRepository;

namespace {

// Taken from the class itself, so rewording the message does not break the failure tests.
const QString switchesUnreachable = QString::fromLatin1(ChildFeatureSwitches::unreachableText);

// A check-in link whose forced check-ins end only when the test says so.
struct HeldCheckIns final : OrgCheckInLink {
    // Empty until a switch asks for a check-in with a callback, so a test can also use it as the
    // sign that the switch has got that far.
    std::function<void()> finish;
    bool isTicking() const override { return false; }
    void requestForcedTick() override {}
    // Keeps the latest callback; a second request would replace the first, whose caller would then
    // never be told.
    void requestForcedTick(std::function<void()> finished) override { finish = std::move(finished); }
    void reportStatus(bool) override {}
};

// Both sides are strings, so a number or a flag travels as text: "45" or "true".
QJsonObject nameValue(const QString& name, const QString& value)
{
    return QJsonObject{{"name", name}, {"value", value}};
}

// The id is built from the value, so two items for "com.a" share the id "server-com.a" and can
// differ by name alone.
QJsonObject wireApp(const QString& value, const QString& name = {})
{
    QJsonObject item{{"id", "server-" + value}, {"type", "APP"}, {"value", value}};
    // Without a name the key is left out altogether instead of being sent as an empty string.
    if (!name.isEmpty())
        item.insert("name", name);
    return item;
}

QJsonObject wireFeature(const QString& featureId, QJsonArray items, std::optional<bool> isEnable,
                        QJsonArray metadata = {})
{
    QJsonObject r{{"id", featureId + "-id"}, {"featureId", featureId}, {"restrictedItems", items}, {"rev", 1},
                  {"metadata", metadata}};
    // With nullopt the key stays absent, which a test can tell apart from a stored false.
    if (isEnable)
        r.insert("isEnable", *isEnable);
    return r;
}

// The metadata of a stored restriction as a map.
QMap<QString, QString> metadataOf(const QJsonObject& restriction)
{
    QMap<QString, QString> map;
    // Entry order is lost and a repeated name keeps its last value, so comparing these maps checks
    // settings and not their layout. A value that is not a string reads as empty.
    for (const QJsonValue& entry : restriction.value("metadata").toArray())
        map.insert(entry.toObject().value("name").toString(), entry.toObject().value("value").toString());
    return map;
}

// Members are built in declaration order and many take references to earlier ones, so moving a
// declaration can hand an object that is not yet built to its user.
class FeatureSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test goes on with the wrong
        // role.
        ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
        platform->standardDefaults().set(StorageKeys::deviceRecordId, device);
        store.setRestrictions(device, {});
        OrgCheckInLink::setShared(&checkIns);
        unlock.adopt(QStringLiteral("parent-token"), 900);
        // The grant asks for its own check-in; the counts below are the writes' own.
        QCoreApplication::processEvents();
        // Must follow the event pass above: a queued check-in delivered after this reset would be
        // counted as a write's.
        checkIns.forced = 0;
    }
    // The link points at a fixture member, so the shared pointer is cleared before that member is
    // destroyed.
    void TearDown() override { OrgCheckInLink::setShared(nullptr); }

    // Separates a switch that answers false from one that never answers: the latter also reads as
    // false but records a failure, so a test expecting false cannot pass by a timeout.
    bool done(QCoro::Task<bool> task)
    {
        const TaskResult<bool> result = awaitTask(std::move(task));
        EXPECT_TRUE(result.ok()) << result.what();
        return result.value.value_or(false);
    }

    TestPlatform platform;
    ParentUnlock unlock;
    DeviceRoleState roles{DeviceRoleStore(platform->keychain()), platform->standardDefaults(), platform->defaultCenter(),
                          unlock};
    Context context{unlock, roles};
    FakeAccountService service;
    // The client needs the address when it is built, so the service is started inside its
    // initializer. EXPECT is used because ASSERT cannot return from a lambda that yields a value.
    GraphQLClient client{context, platform.clock(), nullptr, [this] {
                             EXPECT_TRUE(service.start());
                             return service.rootAddress();
                         }()};
    Repo repository{client};
    // Given the repository's own operation texts, so an edited query reaches the fake as well.
    ScriptedRestrictionService store{service, Repo::getDeviceRestrictionsQuery, Repo::addRestrictionMutation,
                                     Repo::updateRestrictionMutation, Repo::removeRestrictionMutation};
    CheckIns checkIns;
    // The marker tells a callback that was never called from one that cleared the text with
    // nullopt.
    std::optional<QString> lastError = QStringLiteral("(untouched)");
    ChildFeatureSwitches switches{roles, platform->standardDefaults(), repository,
                                  [this](std::optional<QString> text) { lastError = std::move(text); }};
};

} // namespace

TEST_F(FeatureSwitchesTest, WithoutAnUnlockOrARecordIdEverySwitchAnswersFalseAndDoesNothing)
{
    // Runs the five switches in order and gathers their answers; the expected list below must grow
    // with any switch added here.
    const auto everySwitch = [&] {
        return QList<bool>{done(switches.syncMindfulPause(true, "com.a")), done(switches.setMindfulPause(30)),
                           done(switches.setRuzav("block_vpn", true)),
                           done(switches.setRiskyWordBlock(RiskyWords::List::high, true)),
                           done(switches.setCustomRiskyWords([](QSet<QString> s) { return s; }))};
    };
    const QList<bool> none(5, false);

    unlock.lock();
    EXPECT_EQ(everySwitch(), none);
    for (DeviceRole role : {DeviceRole::personal, DeviceRole::fleet}) {
        ASSERT_TRUE(roles.setRole(role));
        // The unlock was ended above, so it is adopted again for this role; otherwise false could
        // simply be the lock's answer.
        unlock.adopt(QStringLiteral("parent-token"), 900);
        EXPECT_EQ(everySwitch(), none);
    }
    ASSERT_TRUE(roles.setRole(DeviceRole::familyChild));
    // The role is right again, and now the record id is the missing piece.
    platform->standardDefaults().remove(StorageKeys::deviceRecordId);
    EXPECT_EQ(everySwitch(), none);

    EXPECT_TRUE(service.graphQLRequests().isEmpty());
    // Still the marker, so the callback was not called even to clear the text.
    EXPECT_EQ(lastError, QStringLiteral("(untouched)"));
    EXPECT_EQ(checkIns.forced, 0);
}

TEST_F(FeatureSwitchesTest, TheMindfulPauseListKeepsOneItemPerKey)
{
    // No restriction yet: adding creates it switched on with just that item.
    EXPECT_TRUE(done(switches.syncMindfulPause(true, "web:news.com")));
    QJsonObject pause = store.restriction(device, "mindful_pause");
    EXPECT_EQ(pause.value("isEnable"), true);
    EXPECT_EQ(valuesOf(pause), QStringList{"web:news.com"});
    EXPECT_EQ(pause.value("restrictedItems").toArray().first().toObject().value("type"), "APP");

    // Adding a key already held keeps that item with its fields, moved last; its duplicates go.
    store.setRestrictions(device, {wireFeature("mindful_pause",
                                               {wireApp("com.a", "Named"), wireApp("com.b"), wireApp("com.a")},
                                               false)});
    // Traced: com.a "Named", com.b, com.a becomes com.b, com.a. The surviving com.a is the first
    // one, as its name shows, and the feature that was stored off is now on.
    EXPECT_TRUE(done(switches.syncMindfulPause(true, "com.a")));
    pause = store.restriction(device, "mindful_pause");
    EXPECT_EQ(valuesOf(pause), (QStringList{"com.b", "com.a"}));
    EXPECT_EQ(pause.value("restrictedItems").toArray().last().toObject().value("name"), "Named");
    EXPECT_EQ(pause.value("isEnable"), true);

    // Removing keeps the switch as it was; removing the last item removes the restriction.
    store.setRestrictions(device, {wireFeature("mindful_pause", {wireApp("com.a"), wireApp("com.b")}, false)});
    EXPECT_TRUE(done(switches.syncMindfulPause(false, "com.a")));
    // Adding switches the feature on, but removing leaves it off here, with com.b still listed.
    EXPECT_EQ(store.restriction(device, "mindful_pause").value("isEnable"), false);
    EXPECT_TRUE(done(switches.syncMindfulPause(false, "com.b")));
    EXPECT_TRUE(store.restriction(device, "mindful_pause").isEmpty());
    EXPECT_EQ(lastError, std::nullopt);
    // Two adds and two removals make four writes with one check-in each; seeding the store
    // directly adds none.
    EXPECT_EQ(checkIns.forced, 4);
}

TEST_F(FeatureSwitchesTest, SettingsLandInTheirMetadataAndLeaveTheRestAlone)
{
    EXPECT_TRUE(done(switches.setMindfulPause(45)));
    const QJsonObject pause = store.restriction(device, "mindful_pause");
    // Setting the seconds creates the restriction without deciding whether it is on, so the test
    // asks for a missing key and not for false.
    EXPECT_FALSE(pause.contains("isEnable"));
    EXPECT_EQ(metadataOf(pause), (QMap<QString, QString>{{"switch_grace_seconds", "45"}}));
    EXPECT_TRUE(valuesOf(pause).isEmpty());

    store.setRestrictions(device, {wireFeature("risky_word_block", {}, true,
                                               {nameValue("block_high_risk", "true"),
                                                nameValue("custom_words", R"(["Alpha "," beta"])")})});
    EXPECT_TRUE(done(switches.setRiskyWordBlock(RiskyWords::List::high, false)));
    // The words keep their capitals and spaces: changing one setting must not tidy up its
    // neighbours.
    EXPECT_EQ(metadataOf(store.restriction(device, "risky_word_block")),
              (QMap<QString, QString>{{"block_high_risk", "false"}, {"custom_words", R"(["Alpha "," beta"])"}}));

    // Removing a word that is not there still rewrites the words from what is stored.
    EXPECT_TRUE(done(switches.setCustomRiskyWords([](QSet<QString> words) {
        words.remove("gamma");
        return words;
    })));
    // "Alpha " and " beta" come back trimmed and in lower case. The alphabetical order matters to
    // this text comparison, since the set passed to the edit has no order of its own.
    EXPECT_EQ(metadataOf(store.restriction(device, "risky_word_block")).value("custom_words"), R"(["alpha","beta"])");
    EXPECT_EQ(store.restriction(device, "risky_word_block").value("isEnable"), true);
}

TEST_F(FeatureSwitchesTest, SwitchingAFeatureOffKeepsItsWordsAndSettingsForTheNextSwitchOn)
{
    const QJsonArray words{nameValue("custom_words", R"(["alpha"])"), nameValue("block_medium_risk", "true")};
    store.setRestrictions(device, {wireFeature("risky_word_block", {}, true, words),
                                   wireFeature("block_vpn", {}, true, {nameValue("k", "v")})});
    // Switching off must be an update of isEnable; removing the restriction would lose the words
    // and the setting with it.
    EXPECT_TRUE(done(switches.setRuzav("risky_word_block", false)));
    const QJsonObject risky = store.restriction(device, "risky_word_block");
    EXPECT_EQ(risky.value("isEnable"), false);
    EXPECT_EQ(risky.value("metadata").toArray().size(), 2);

    EXPECT_TRUE(done(switches.setRuzav("block_vpn", false)));
    EXPECT_EQ(store.restriction(device, "block_vpn").value("isEnable"), false);
    EXPECT_EQ(store.restriction(device, "block_vpn").value("metadata").toArray(), QJsonArray{nameValue("k", "v")});
    EXPECT_TRUE(done(switches.setRuzav("block_vpn", true)));
    EXPECT_EQ(store.restriction(device, "block_vpn").value("isEnable"), true);
    EXPECT_EQ(store.restriction(device, "block_vpn").value("metadata").toArray(), QJsonArray{nameValue("k", "v")});
}

TEST_F(FeatureSwitchesTest, AFailedWriteSaysSoAndStillChecksIn)
{
    // The queued answer is used up by the next mutation, so each failure is queued just before its
    // call.
    store.queueMutationAnswer(Answer::raw(503, "{}"));
    EXPECT_FALSE(done(switches.setRuzav("uninstall_prevention", true)));
    EXPECT_EQ(lastError, switchesUnreachable);
    EXPECT_EQ(checkIns.forced, 1);

    // A refused unlock token ends the unlock before the text is set; the check-in still runs (and the
    // ended unlock asks for one of its own).
    store.queueMutationAnswer(Answer::raw(401, "{}"));
    EXPECT_FALSE(done(switches.setRuzav("uninstall_prevention", true)));
    EXPECT_FALSE(unlock.isUnlocked());
    EXPECT_EQ(lastError, switchesUnreachable);
    QCoreApplication::processEvents();
    // One check-in from the first failure, one from the second and one from the ended unlock make
    // three; the event pass lets the last one arrive.
    EXPECT_EQ(checkIns.forced, 3);

    // The 401 ended the unlock, so a new one is needed before the write can succeed and clear the
    // old text.
    unlock.adopt(QStringLiteral("parent-token"), 900);
    EXPECT_TRUE(done(switches.setRuzav("uninstall_prevention", true)));
    EXPECT_EQ(lastError, std::nullopt);
}

TEST_F(FeatureSwitchesTest, UninstallPreventionIsEnsuredOnlyWhenTheDeviceHasNone)
{
    store.setRestrictions(device, {wireFeature("uninstall_prevention", {}, false)});
    EXPECT_TRUE(done(switches.ensureUninstallPrevention({device})));
    // A restriction that exists but is off counts as present: the answer is true without a write,
    // and a parent's choice to switch it off stands.
    EXPECT_EQ(store.writes(), 0);
    EXPECT_EQ(store.restriction(device, "uninstall_prevention").value("isEnable"), false);

    store.setRestrictions(device, {});
    EXPECT_TRUE(done(switches.ensureUninstallPrevention({device})));
    EXPECT_EQ(store.restriction(device, "uninstall_prevention").value("isEnable"), true);
}

TEST_F(FeatureSwitchesTest, DeliverHandsTheAnswerToACallback)
{
    // Empty means the callback has not run, which a plain bool could not tell from an answer of
    // false.
    std::optional<bool> answer;
    ChildFeatureSwitches::deliver(switches.setRuzav("block_vpn", true), [&](bool written) { answer = written; });
    ASSERT_TRUE(eventually([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}

// The screens read the local setting again when a switch answers: the answer waits for the check-in that
// brings the written restriction back.
TEST_F(FeatureSwitchesTest, ASwitchAnswersOnlyOnceItsCheckInHasEnded)
{
    // Takes the place of the fixture's link, so this test decides when the check-in ends.
    HeldCheckIns held;
    OrgCheckInLink::setShared(&held);
    std::optional<bool> answer;
    ChildFeatureSwitches::deliver(switches.setRuzav("block_vpn", true), [&](bool written) { answer = written; });
    ASSERT_TRUE(eventually([&] { return bool(held.finish); }));
    // Gives an answer sent too early the chance to arrive before the test checks that there is
    // none.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answer.has_value());
    held.finish();
    ASSERT_TRUE(eventually([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
}
