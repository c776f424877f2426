#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/RestrictionRepository.h"

#include "support/FakeAccountServiceTasks.h"
#include "support/FakeOrgService.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <gtest/gtest.h>

// The restriction repository as a parent's copy of the application uses it: signed in with the parent's
// account session, against the account service's world of families.

namespace {

struct ParentContext final : GraphQLAccountContext {
    QString token;
    std::optional<QString> accessToken() override { return token; }
    std::optional<QString> parentUnlockToken() override { return std::nullopt; }
    void endParentUnlock() override {}
    DeviceRole deviceRole() override { return DeviceRole::personal; }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("PARENT-MAC"); }
};

Restriction feature(const QString& featureId, QList<RestrictedItem> items = {}, std::optional<bool> isEnable = true,
                    std::optional<RestrictionMetadata> metadata = std::nullopt)
{
    Restriction restriction;
    restriction.featureId = featureId;
    restriction.isEnable = isEnable;
    restriction.restrictedItems = std::move(items);
    restriction.metadata = std::move(metadata);
    return restriction;
}

RestrictedItem restrictedApp(const QString& package, std::optional<BlockingMode> mode = BlockingMode::always,
                             std::optional<qint64> duration = std::nullopt)
{
    RestrictedItem item;
    item.type = RestrictedItemType::app;
    item.value = package;
    item.blockingMode = mode;
    item.duration = duration;
    return item;
}

RestrictedItem restrictedSite(const QString& site)
{
    RestrictedItem item;
    item.type = RestrictedItemType::web;
    item.value = site;
    return item;
}

class RestrictionRepositoryFamilyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const FakeOrgService::Session parent = fake.addParent("Pat", "pat@example.com");
        context.token = parent.accessToken;
        const QString sam = fake.addChildUser("Sam");
        fake.setSupervision(parent.recordId, sam);
        FakeOrgService::ChildDeviceSetup phone;
        phone.uniqueDeviceId = "sam-phone";
        phone.name = "Sam's Phone";
        device = fake.addSupervisedDevice(sam, phone);
        FakeOrgService::ChildDeviceSetup tablet = phone;
        tablet.uniqueDeviceId = "sam-tablet";
        secondDevice = fake.addSupervisedDevice(sam, tablet);

        const QString stranger = fake.addChildUser("Alex");
        fake.setSupervision(fake.addParent("Lee", "lee@example.com").recordId, stranger);
        FakeOrgService::ChildDeviceSetup strangersPhone = phone;
        strangersPhone.uniqueDeviceId = "alex-phone";
        foreignDevice = fake.addSupervisedDevice(stranger, strangersPhone);
    }

    template <typename T>
    TaskResult<T> run(QCoro::Task<T> task)
    {
        TaskResult<T> result = awaitTask(std::move(task));
        QCoreApplication::processEvents();
        return result;
    }

    // The restrictions of `featureId` on the device, in the service's order.
    QList<Restriction> rowsOf(const QString& featureId, const QString& on = {}) const
    {
        QList<Restriction> rows;
        for (const Restriction& restriction : fake.restrictions(on.isEmpty() ? device : on)) {
            if (restriction.featureId == featureId)
                rows << restriction;
        }
        return rows;
    }

    // The GetDeviceRestrictions requests' offsets, in order.
    QList<int> readOffsets() const
    {
        QList<int> offsets;
        for (const FakeOrgService::Request& request : fake.httpRequests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.value("query").toString() == RestrictionRepository::getDeviceRestrictionsQuery)
                offsets << body.value("variables").toObject().value("offset").toInt(-1);
        }
        return offsets;
    }

    TestPlatform platform;
    ParentContext context;
    FakeOrgService fake;
    GraphQLClient client{context, platform.clock(), nullptr, [this] {
                             EXPECT_TRUE(fake.start());
                             return fake.rootAddress();
                         }()};
    RestrictionRepository repository{client};
    QString device;
    QString secondDevice;
    QString foreignDevice;
};

} // namespace

TEST_F(RestrictionRepositoryFamilyTest, EveryPageIsReadSoARestrictionPastTheFirstHundredIsEditedNotDuplicated)
{
    QList<Restriction> many;
    for (int i = 0; i < 250; ++i)
        many << feature(QStringLiteral("feature_%1").arg(i));
    many[150] = feature("block_vpn", {}, false);
    many[200] = feature("custom_app_blocker", {restrictedApp("com.game")});
    fake.setRestrictions(device, many);

    const auto all = run(repository.fetchRestrictions(device));
    ASSERT_TRUE(all.ok()) << all.what();
    ASSERT_EQ(all.value->size(), 250);
    EXPECT_EQ(all.value->at(249).featureId, "feature_249");
    EXPECT_EQ(readOffsets(), (QList<int>{0, 100, 200}));

    RestrictionRepository::Edit addChat;
    addChat.editItems = [](QList<RestrictedItemInput> items) {
        return RestrictionRepository::putAppItem(std::move(items), "com.chat", BlockingMode::always, std::nullopt,
                                                 std::nullopt, QDateTime::currentDateTimeUtc());
    };
    const auto edited = run(repository.updateRestrictionItems({device}, "custom_app_blocker", true, addChat));
    ASSERT_TRUE(edited.ok()) << edited.what();
    EXPECT_TRUE(*edited.value);
    const auto enabled = run(repository.toggleFeature({device}, "block_vpn", true));
    ASSERT_TRUE(enabled.ok()) << enabled.what();
    EXPECT_TRUE(*enabled.value);

    EXPECT_EQ(fake.restrictions(device).size(), 250);
    ASSERT_EQ(rowsOf("custom_app_blocker").size(), 1);
    EXPECT_EQ(rowsOf("custom_app_blocker").first().restrictedItems.size(), 2);
    ASSERT_EQ(rowsOf("block_vpn").size(), 1);
    EXPECT_EQ(rowsOf("block_vpn").first().isEnable, true);
}

TEST_F(RestrictionRepositoryFamilyTest, AListThatEndsOnAFullPageAsksOnceMoreAndAnEmptyDeviceOnce)
{
    QList<Restriction> hundred;
    for (int i = 0; i < 100; ++i)
        hundred << feature(QStringLiteral("feature_%1").arg(i));
    fake.setRestrictions(device, hundred);
    const auto full = run(repository.fetchRestrictions(device));
    ASSERT_TRUE(full.ok()) << full.what();
    EXPECT_EQ(full.value->size(), 100);
    const auto empty = run(repository.fetchRestrictions(secondDevice));
    ASSERT_TRUE(empty.ok()) << empty.what();
    EXPECT_TRUE(empty.value->isEmpty());
    EXPECT_EQ(readOffsets(), (QList<int>{0, 100, 0}));
}

TEST_F(RestrictionRepositoryFamilyTest, AStaleRevisionOnTheServiceIsReadAgainAndTheEditRepeatedOnce)
{
    fake.setRestrictions(device, {feature("custom_site_blocking", {restrictedSite("a.com")})});
    // The child's Mac writes the same restriction between this read and this write, once.
    bool raced = false;
    fake.onCall([&](const FakeOrgService::Call& call) {
        if (call.operation == "GetDeviceRestrictions" && !raced) {
            raced = true;
            fake.setRestrictions(device, {feature("custom_site_blocking", {restrictedSite("a.com"), restrictedSite("b.com")})});
        }
    });
    const auto added = run(repository.addBlockedUrl({device}, "c.com"));
    ASSERT_TRUE(added.ok()) << added.what();
    EXPECT_TRUE(*added.value);
    EXPECT_EQ(fake.count("UpdateRestriction"), 2);
    EXPECT_EQ(fake.acceptedCount("UpdateRestriction"), 1);
    const QList<Restriction> rows = rowsOf("custom_site_blocking");
    ASSERT_EQ(rows.size(), 1);
    QStringList sites;
    for (const RestrictedItem& item : rows.first().restrictedItems)
        sites << item.value;
    EXPECT_EQ(sites, (QStringList{"a.com", "b.com", "c.com"}));
}

TEST_F(RestrictionRepositoryFamilyTest, EveryDeviceIsEditedWithItsOwnRestrictionAndAForeignDeviceIsNotReportedWritten)
{
    // The two devices hold the feature under different ids and revisions.
    fake.setRestrictions(device, {feature("feature_x"), feature("custom_site_blocking", {restrictedSite("a.com")})});
    fake.setRestrictions(secondDevice, {feature("custom_site_blocking", {restrictedSite("z.com")})});
    fake.setRestrictions(secondDevice, {feature("custom_site_blocking", {restrictedSite("y.com")})});
    ASSERT_NE(rowsOf("custom_site_blocking").first().id, rowsOf("custom_site_blocking", secondDevice).first().id);
    ASSERT_NE(rowsOf("custom_site_blocking").first().rev, rowsOf("custom_site_blocking", secondDevice).first().rev);

    const auto both = run(repository.addBlockedUrl({device, secondDevice}, "c.com"));
    ASSERT_TRUE(both.ok()) << both.what();
    EXPECT_TRUE(*both.value);
    EXPECT_EQ(rowsOf("custom_site_blocking").first().restrictedItems.size(), 2);
    EXPECT_EQ(rowsOf("custom_site_blocking", secondDevice).first().restrictedItems.size(), 2);
    EXPECT_EQ(rowsOf("custom_site_blocking", secondDevice).first().restrictedItems.first().value, "y.com");

    const struct {
        const char* name;
        std::function<QCoro::Task<bool>(QStringList)> write;
    } writes[] = {
        {"an item edit", [this](QStringList ids) { return repository.addBlockedUrl(ids, "d.com"); }},
        {"a feature switch", [this](QStringList ids) { return repository.toggleFeature(ids, "block_vpn", true); }},
        {"an application block", [this](QStringList ids) { return repository.toggleFeature(ids, "block_youtube_app", true); }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        const QList<Restriction> foreignBefore = fake.restrictions(foreignDevice);
        const auto mixed = run(w.write({device, foreignDevice}));
        ASSERT_TRUE(mixed.ok() || mixed.errorAs<GraphQLError>()) << mixed.what();
        EXPECT_FALSE(mixed.ok() && *mixed.value);
        EXPECT_EQ(fake.restrictions(foreignDevice), foreignBefore);
    }
}

TEST_F(RestrictionRepositoryFamilyTest, EachSwitchOffKeepsTheFeaturesDataAndSwitchingOnBringsItBack)
{
    RestrictedItem limit = restrictedApp("com.whatsapp", BlockingMode::always, 45);
    fake.setRestrictions(device, {feature("risky_word_block", {}, true, RestrictionMetadata{{"custom_words", "[\"x\"]"}}),
                                  feature("uninstall_prevention", {}, true, RestrictionMetadata{{"k", "v"}}),
                                  feature("custom_app_blocker", {restrictedApp("com.game"), limit})});
    const auto stateOf = [this] {
        QStringList state;
        for (const Restriction& restriction : fake.restrictions(device)) {
            QStringList items;
            for (const RestrictedItem& item : restriction.restrictedItems)
                items << item.value + (item.isUsageLimit() ? "(limit)" : "");
            QStringList metadata;
            const RestrictionMetadata entries = restriction.metadata.value_or(RestrictionMetadata{});
            for (auto it = entries.cbegin(); it != entries.cend(); ++it)
                metadata << it.key() + "=" + it.value();
            state << QStringLiteral("%1 %2 [%3] {%4}")
                         .arg(*restriction.featureId, restriction.isEnable == false ? "off" : "on", items.join(','),
                              metadata.join(','));
        }
        return state;
    };
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "block_whatsapp_app", true)).value);
    EXPECT_EQ(stateOf(), (QStringList{"risky_word_block on [] {custom_words=[\"x\"]}", "uninstall_prevention on [] {k=v}",
                                      "custom_app_blocker on [com.game,com.whatsapp(limit),com.whatsapp,com.whatsapp.w4b] {}",
                                      "block_whatsapp_app on [] {}"}));

    for (const char* featureId : {"risky_word_block", "uninstall_prevention", "block_whatsapp_app"})
        ASSERT_TRUE(*run(repository.toggleFeature({device}, featureId, false)).value) << featureId;
    EXPECT_EQ(stateOf(), (QStringList{"risky_word_block off [] {custom_words=[\"x\"]}", "uninstall_prevention off [] {k=v}",
                                      "custom_app_blocker on [com.game,com.whatsapp(limit)] {}",
                                      "block_whatsapp_app off [] {}"}));

    for (const char* featureId : {"risky_word_block", "uninstall_prevention", "block_whatsapp_app"})
        ASSERT_TRUE(*run(repository.toggleFeature({device}, featureId, true)).value) << featureId;
    EXPECT_EQ(stateOf(), (QStringList{"risky_word_block on [] {custom_words=[\"x\"]}", "uninstall_prevention on [] {k=v}",
                                      "custom_app_blocker on [com.game,com.whatsapp(limit),com.whatsapp,com.whatsapp.w4b] {}",
                                      "block_whatsapp_app on [] {}"}));
}

// A whole-application block is in force only while the application blocker is on. Switching it on
// switches the blocker on unless the parent switched that off keeping other blocks, which would come
// back with it: then nothing is written.
TEST_F(RestrictionRepositoryFamilyTest, AnApplicationBlockSwitchesOnNoBlockerThatKeepsOtherBlocksSwitchedOff)
{
    const RestrictedItem limit = restrictedApp("com.game", BlockingMode::always, 30);
    struct Case {
        const char* name;
        QList<RestrictedItem> kept;
        bool written;
        QStringList items;
    };
    const QString youtube = "com.google.android.youtube";
    const Case cases[] = {
        {"another block kept", {restrictedApp("com.chat"), limit}, false, {"com.chat", "com.game"}},
        {"a website kept", {restrictedSite("news.example")}, false, {"news.example"}},
        {"only a daily limit kept", {limit}, true, {"com.game", youtube}},
        {"only the application's own block kept", {restrictedApp(youtube)}, true, {youtube}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setRestrictions(device, {feature("custom_app_blocker", c.kept, false)});
        const auto on = run(repository.toggleFeature({device}, "block_youtube_app", true));
        ASSERT_TRUE(on.ok()) << on.what();
        EXPECT_EQ(*on.value, c.written);
        EXPECT_EQ(rowsOf("block_youtube_app").size(), c.written ? 1 : 0);
        const Restriction blocker = rowsOf("custom_app_blocker").first();
        EXPECT_EQ(blocker.isEnable, c.written);
        QStringList apps;
        for (const RestrictedItem& item : blocker.restrictedItems)
            apps << item.value;
        EXPECT_EQ(apps, c.items);
    }
}

TEST_F(RestrictionRepositoryFamilyTest, AnApplicationBlockWhoseItemsAreNotWrittenTakesItsSwitchBack)
{
    // Switching on: the feature's restriction is created, the item edit fails on the service.
    fake.setRestrictions(device, {feature("custom_app_blocker", {restrictedApp("com.game")})});
    fake.failNext("UpdateRestriction");
    const auto on = run(repository.toggleFeature({device}, "block_youtube_app", true));
    const auto error = on.errorAs<GraphQLError>();
    ASSERT_TRUE(error.has_value()) << on.what();
    EXPECT_EQ(error->kind(), GraphQLError::Kind::httpError);
    EXPECT_TRUE(rowsOf("block_youtube_app").isEmpty());
    EXPECT_EQ(rowsOf("custom_app_blocker").first().restrictedItems.size(), 1);

    // Switching off: the feature's restriction is switched off, then the item edit is refused.
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "block_youtube_app", true)).value);
    int updates = 0;
    fake.onCall([&](const FakeOrgService::Call& call) {
        if (call.operation == "UpdateRestriction" && ++updates == 1)
            fake.answerNext("UpdateRestriction", 200,
                            R"({"data": {"updateRestriction": [{"deviceId": "x", "success": false}]}})");
    });
    const auto off = run(repository.toggleFeature({device}, "block_youtube_app", false));
    ASSERT_TRUE(off.ok()) << off.what();
    EXPECT_FALSE(*off.value);
    ASSERT_EQ(rowsOf("block_youtube_app").size(), 1);
    EXPECT_EQ(rowsOf("block_youtube_app").first().isEnable, true);
    QStringList apps;
    const QList<Restriction> blockers = rowsOf("custom_app_blocker");
    for (const RestrictedItem& item : blockers.first().restrictedItems)
        apps << item.value;
    EXPECT_EQ(apps, (QStringList{"com.game", "com.google.android.youtube"}));

    // A refused first step sends nothing more.
    fake.onCall({});
    fake.answerNext("UpdateRestriction", 200, R"({"data": {"updateRestriction": [{"deviceId": "x", "success": false}]}})");
    const int before = fake.count("UpdateRestriction");
    const auto refused = run(repository.toggleFeature({device}, "block_youtube_app", false));
    ASSERT_TRUE(refused.ok()) << refused.what();
    EXPECT_FALSE(*refused.value);
    EXPECT_EQ(fake.count("UpdateRestriction"), before + 1);
}
