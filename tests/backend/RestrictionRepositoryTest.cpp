/*
 * Runs the restriction repository through a GraphQLClient against a fake account service and
 * checks both the requests sent and the rows left behind. An edit reads the restrictions of the
 * device, takes the one that belongs to the feature, lets the edit's functions change its parts
 * and then sends an add, an update, a removal or nothing. The revision that was read goes along as
 * ifRev, so a stale write is refused and the edit is repeated once. A scripted store answers from
 * its rows unless a test has queued an answer for the next mutation. The last two tests work on
 * item lists alone and send no requests.
 */
#include "backend/GraphQLClient.h"
#include "backend/GraphQLError.h"
#include "backend/ParentGatedMutation.h"
#include "backend/RestrictionRepository.h"

#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/ScriptedRestrictionService.h"
#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>
#include <QJsonArray>

#include <gtest/gtest.h>

using Answer = FakeAccountService::Answer;
using Repo = RestrictionRepository;

namespace {

const QString device = QStringLiteral("dev-1");

// Gives the client a session with a fixed access token. There is no parent unlock until a test
// sets parentToken, and ending the unlock clears it again. No refresh token exists, and a refresh
// that is asked for nevertheless ends as transient.
struct Context final : GraphQLAccountContext {
    std::optional<QString> parentToken;
    DeviceRole role = DeviceRole::personal;
    std::optional<QString> accessToken() override { return QStringLiteral("session"); }
    std::optional<QString> parentUnlockToken() override { return parentToken; }
    void endParentUnlock() override { parentToken.reset(); }
    DeviceRole deviceRole() override { return role; }
    bool hasRefreshToken() override { return false; }
    QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
    QString deviceId() override { return QStringLiteral("UNIQUE-1"); }
};

// On the wire, metadata is a list of such name and value pairs, whereas the records' own JSON
// keeps it as one object.
QJsonObject nameValue(const QString& name, const QString& value)
{
    return QJsonObject{{"name", name}, {"value", value}};
}

// The item has no schedules member, which Restriction::fromJson insists on in the records' own
// JSON. A missing mode is left out and not sent as null.
QJsonObject wireItem(const QString& id, const QString& type, const QString& value,
                     std::optional<QString> mode = std::nullopt)
{
    QJsonObject item{{"id", id}, {"type", type}, {"value", value}};
    if (mode)
        item.insert("blockingMode", *mode);
    return item;
}

// The optional arguments separate a member that is missing from one that is empty: without
// metadata the key is left out, while an empty QJsonArray puts an empty list into the row.
QJsonObject wireRestriction(const QString& id, const QString& featureId, std::optional<qint64> rev,
                            QJsonArray items = {}, std::optional<QJsonArray> metadata = std::nullopt,
                            std::optional<bool> isEnable = std::nullopt)
{
    QJsonObject restriction{{"id", id}, {"featureId", featureId}, {"restrictedItems", items}};
    if (rev)
        restriction.insert("rev", *rev);
    if (metadata)
        restriction.insert("metadata", *metadata);
    if (isEnable)
        restriction.insert("isEnable", *isEnable);
    return restriction;
}

// Mode, duration, start and metadata stay unset, so a test that needs a block or a usage limit has
// to fill them in itself.
RestrictedItemInput appInput(const QString& value)
{
    RestrictedItemInput item;
    item.type = RestrictedItemType::app;
    item.value = value;
    return item;
}

class RestrictionRepositoryTest : public ::testing::Test {
protected:
    template <typename T>
    TaskResult<T> run(QCoro::Task<T> task)
    {
        TaskResult<T> result = awaitTask(std::move(task));
        // Events still pending when the task ends are handled here, before the test looks at the
        // results or starts the next task.
        QCoreApplication::processEvents();
        return result;
    }

    // The three functions of an edit are, in order, a veto that sees the restriction found and
    // stops the write by returning true, a change of the items and a change of the metadata. An
    // empty function leaves its part as it was read.
    TaskResult<bool> edit(std::optional<bool> isEnable, Repo::Edit edit, const QString& feature = "mindful_pause",
                          QStringList ids = {device})
    {
        return run(repository.updateRestrictionItems(ids, feature, isEnable, std::move(edit)));
    }

    // The members are constructed in the order they are declared, and that order matters: the
    // client uses the context, the clock and the service, the repository uses the client, and the
    // store is attached to the service. Moving one above something it uses would hand over an
    // object that is not constructed yet.
    TestPlatform platform;
    Context context;
    FakeAccountService service;
    // The service is started while the client is being constructed, because the client needs its
    // root address at that point. The check is an EXPECT since the lambda returns a value, and a
    // fatal gtest assertion compiles only in a function that returns void.
    GraphQLClient client{context, platform.clock(), nullptr, [this] {
                             EXPECT_TRUE(service.start());
                             return service.rootAddress();
                         }()};
    Repo repository{client};
    ScriptedRestrictionService store{service, Repo::getDeviceRestrictionsQuery, Repo::addRestrictionMutation,
                                     Repo::updateRestrictionMutation, Repo::removeRestrictionMutation};
};

} // namespace

TEST_F(RestrictionRepositoryTest, TheDocumentsAreTheFixedTextsThatTheParentGatedRoadRecognises)
{
    // The byte counts pin the documents: a character added or lost, even a space, fails its row. A
    // deliberate change to a document needs the new count here, and a mutation must still be
    // recognised as parent gated afterwards.
    const struct {
        const QString& text;
        qsizetype bytes;
        bool gated;
    } documents[] = {
        {Repo::getDeviceRestrictionsQuery, 650, false},
        {Repo::addRestrictionMutation, 544, true},
        {Repo::updateRestrictionMutation, 596, true},
        {Repo::removeRestrictionMutation, 265, true},
    };
    for (const auto& document : documents) {
        EXPECT_EQ(document.text.toUtf8().size(), document.bytes) << document.text.left(40).toStdString();
        EXPECT_EQ(isParentGatedMutation(document.text), document.gated);
        EXPECT_FALSE(document.text.endsWith('\n'));
    }
}

TEST_F(RestrictionRepositoryTest, FetchReadsEveryPageAndAnUnknownDeviceAsNone)
{
    // 120 rows do not fit into one page of 100, so the fetch has to ask twice, with offsets 0 and
    // 100. The second page brings 20 rows and ends the reading.
    QJsonArray many;
    for (int i = 0; i < 120; ++i)
        many.append(wireRestriction(QStringLiteral("r%1").arg(i), QStringLiteral("f%1").arg(i), i,
                                    QJsonArray{}, QJsonArray{nameValue("a", "1"), QJsonObject{{"name", "b"}}}));
    store.setRestrictions(device, many);

    StdoutCapture out;
    const auto known = run(repository.fetchRestrictions(device));
    const auto unknown = run(repository.fetchRestrictions("nobody"));
    const QString printed = out.finish();

    ASSERT_TRUE(known.ok()) << known.what();
    ASSERT_EQ(known.value->size(), 120);
    EXPECT_EQ(known.value->at(119).id, "r119");
    EXPECT_EQ(known.value->at(7).id, "r7");
    EXPECT_EQ(known.value->at(7).rev, 7);
    // The entry "b" was sent without a value and is dropped, so the map holds "a" alone.
    EXPECT_EQ(known.value->at(7).metadata, (RestrictionMetadata{{"a", "1"}}));
    // A device the service does not know is not an error; it reads as a device with an empty list.
    ASSERT_TRUE(unknown.ok()) << unknown.what();
    EXPECT_TRUE(unknown.value->isEmpty());
    EXPECT_EQ(store.variablesOf(Repo::getDeviceRestrictionsQuery).mid(0, 2),
              (QList<QJsonObject>{QJsonObject{{"deviceId", device}, {"offset", 0}, {"limit", 100}},
                                  QJsonObject{{"deviceId", device}, {"offset", 100}, {"limit", 100}}}));
    // Two reads for the pages of the known device and one for the unknown device.
    EXPECT_EQ(store.reads(), 3);
    EXPECT_TRUE(printed.contains("[RestrictionRepository] Fetched 120 restrictions for device: dev-1\n"));
    EXPECT_TRUE(printed.contains("[RestrictionRepository] Fetched 0 restrictions for device: nobody\n"));
}

TEST_F(RestrictionRepositoryTest, PagingFollowsTheRowsReceivedAndStopsWhenAPageAddsNothing)
{
    QJsonArray all;
    for (int i = 0; i < 250; ++i)
        all.append(wireRestriction(QStringLiteral("r%1").arg(i), QStringLiteral("f%1").arg(i), i));
    const struct {
        const char* what;
        bool honoursOffset;
        int pageSize; // rows the service answers per page, whatever the limit asked
        // The offsets the repository is expected to ask for, in order; their number is also the
        // expected number of requests.
        QList<int> offsets;
        qsizetype rows;
    } cases[] = {
        // Every page answers the first rows again: one more read shows nothing new.
        {"ignores the offset", false, 100, {0, 100}, 100},
        // Longer pages than asked: the next page starts after the rows received.
        {"longer pages", true, 150, {0, 150, 250}, 250},
    };
    for (const auto& c : cases) {
        // The counts run on through the whole test, so each row remembers where it began and looks
        // at what was added since.
        const int before = service.count(Repo::getDeviceRestrictionsQuery);
        const qsizetype firstRequest = store.variablesOf(Repo::getDeviceRestrictionsQuery).size();
        const bool honoursOffset = c.honoursOffset;
        const int pageSize = c.pageSize;
        // The handler stays with the service after this pass of the loop, so it holds copies of
        // the settings and of the rows rather than references. With pages of 150, offset 0 gives
        // rows 0 to 149, offset 150 gives rows 150 to 249, and offset 250 gives an empty page.
        service.answer(Repo::getDeviceRestrictionsQuery, [all, honoursOffset, pageSize](const FakeAccountService::Request& r) {
            const QJsonObject variables = FakeAccountService::bodyOf(r).value("variables").toObject();
            const int offset = honoursOffset ? variables.value("offset").toInt() : 0;
            QJsonArray page;
            for (int i = offset; i < all.size() && i < offset + pageSize; ++i)
                page.append(all.at(i));
            return FakeAccountService::Answer::data(QJsonObject{
                {"device", QJsonObject{{"id", device}, {"deviceName", "Mac"}, {"restrictions", page}}}});
        });
        const auto fetched = run(repository.fetchRestrictions(device));
        ASSERT_TRUE(fetched.ok()) << c.what << fetched.what();
        // The service that ignores the offset sends r0 to r99 twice. Rows already known are not
        // added again, so the result stays at 100 and the reading ends instead of going round for
        // ever.
        EXPECT_EQ(fetched.value->size(), c.rows) << c.what;
        EXPECT_EQ(service.count(Repo::getDeviceRestrictionsQuery) - before, c.offsets.size()) << c.what;
        QList<int> offsets;
        for (const QJsonObject& variables : store.variablesOf(Repo::getDeviceRestrictionsQuery).mid(firstRequest))
            offsets << variables.value("offset").toInt();
        EXPECT_EQ(offsets, c.offsets) << c.what;
    }
}

TEST_F(RestrictionRepositoryTest, AMutationCountsOnlyWhenEveryListedDeviceTookIt)
{
    using R = ScriptedRestrictionService;
    // The value none stands for a task that ends without an error but with an empty optional,
    // which a caller has to tell apart from a thrown conflict or an error with a text.
    enum class Outcome { success, conflict, errorText, none };
    // Each row is the answer to a removal for the device dev-1 alone. The success flag outweighs
    // the error code, so the first row succeeds despite "CONFLICT". One refused entry spoils the
    // whole, even when dev-1 itself succeeded. An answer that speaks of dev-2 only, an empty list
    // and null do not confirm dev-1 and give none.
    const struct {
        QJsonValue results; // the "removeRestriction" member
        Outcome outcome;
    } cases[] = {
        {QJsonArray{R::result(device, true, "CONFLICT", "but fine")}, Outcome::success},
        {QJsonArray{R::result(device, false, "CONFLICT", "stale")}, Outcome::conflict},
        {QJsonArray{R::result(device, false, std::nullopt, "No such restriction")}, Outcome::errorText},
        {QJsonArray{R::result(device, false)}, Outcome::none},
        {QJsonArray{R::result(device, true), R::result("dev-2", false, std::nullopt, "No such restriction")},
         Outcome::errorText},
        {QJsonArray{R::result("dev-2", true)}, Outcome::none},
        {QJsonArray{}, Outcome::none},
        {QJsonValue::Null, Outcome::none},
    };
    for (const auto& c : cases) {
        // A queued answer serves the next mutation, so it has to be in place before the call
        // below.
        store.queueMutationAnswer(Answer::data(QJsonObject{{"removeRestriction", c.results}}));
        const auto result = run(repository.performRestrictionMutation(Repo::removeRestrictionMutation,
                                                                      QJsonObject{{"deviceIds", QJsonArray{device}}},
                                                                      Repo::ResultList::remove));
        SCOPED_TRACE(QJsonDocument(QJsonObject{{"r", c.results}}).toJson().toStdString());
        switch (c.outcome) {
        case Outcome::success:
            ASSERT_TRUE(result.ok()) << result.what();
            EXPECT_TRUE(result.value->has_value());
            break;
        case Outcome::conflict:
            EXPECT_TRUE(result.errorAs<RestrictionConflict>().has_value());
            break;
        case Outcome::errorText: {
            const auto error = result.errorAs<GraphQLError>();
            ASSERT_TRUE(error.has_value()) << result.what();
            EXPECT_EQ(error->kind(), GraphQLError::Kind::graphQLError);
            EXPECT_EQ(error->message(), "No such restriction");
            break;
        }
        case Outcome::none:
            ASSERT_TRUE(result.ok()) << result.what();
            EXPECT_FALSE(result.value->has_value());
            break;
        }
    }
}

TEST_F(RestrictionRepositoryTest, TheWriteFollowsWhatTheEditLeaves)
{
    const auto keepItems = [](QList<RestrictedItemInput> items) { return items; };
    const auto noItems = [](QList<RestrictedItemInput>) { return QList<RestrictedItemInput>{}; };
    const auto noMetadata = [](RestrictionMetadata) { return RestrictionMetadata{}; };
    const auto graceMetadata = [](RestrictionMetadata m) {
        m.insert("switch_grace_seconds", "30");
        return m;
    };
    const QJsonArray oneItem{wireItem("i1", "APP", "com.a")};
    const QJsonArray someMetadata{nameValue("k", "v")};
    // The write depends on what is there and what the edit leaves. Without a row, nothing left
    // means no request and something left means an add. With a row, an empty item list together
    // with empty metadata means a removal; if either remains, an update is sent. So r9 at revision
    // 4 with one item is removed with ifRev 4 once the item is gone, but updated with an empty
    // list if it still has metadata. Without a known revision ifRev is left out.
    const struct {
        const char* name;
        // Nothing here means that the device has no restriction for the feature.
        std::optional<QJsonObject> existing;
        std::optional<bool> isEnable;
        Repo::Edit edit;
        // Points at the document expected to be used; null means that no write may happen.
        const QString* sent; // the write, or nothing
        QJsonObject expected; // its variables
    } cases[] = {
        {"nothing there, nothing to write", std::nullopt, std::nullopt, {{}, keepItems, {}}, nullptr, {}},
        {"nothing there, metadata only: created switched off with an empty item list",
         std::nullopt, std::nullopt, {{}, {}, graceMetadata}, &Repo::addRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"featureId", "mindful_pause"}, {"restrictedItems", QJsonArray{}},
                     {"metadata", QJsonArray{nameValue("switch_grace_seconds", "30")}}}},
        {"nothing there, switched on with an item",
         std::nullopt, true, {{}, [](QList<RestrictedItemInput> items) { return items << appInput("com.b"); }, {}},
         &Repo::addRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"featureId", "mindful_pause"}, {"isEnable", true},
                     {"restrictedItems", QJsonArray{QJsonObject{{"type", "APP"}, {"value", "com.b"}}}}}},
        {"emptied: a removal guarded by the revision, without the feature",
         wireRestriction("r9", "mindful_pause", 4, oneItem), std::nullopt, {{}, noItems, noMetadata},
         &Repo::removeRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"restrictionId", "r9"}, {"ifRev", 4}}},
        {"emptied, without a revision", wireRestriction("r9", "mindful_pause", std::nullopt, oneItem), std::nullopt,
         {{}, noItems, {}}, &Repo::removeRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"restrictionId", "r9"}}},
        {"no items left but metadata: an update with an empty list, the switch kept",
         wireRestriction("r9", "mindful_pause", 4, oneItem, someMetadata, false), std::nullopt, {{}, noItems, {}},
         &Repo::updateRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"id", "r9"}, {"featureId", "mindful_pause"},
                     {"isEnable", false}, {"restrictedItems", QJsonArray{}}, {"metadata", someMetadata}, {"ifRev", 4}}},
        {"an edit that changes nothing still writes the unchanged list",
         wireRestriction("r9", "mindful_pause", 4, QJsonArray{wireItem("i1", "WEB", "a.com")}), std::nullopt,
         {{}, [](QList<RestrictedItemInput> items) { return Repo::addWebItem(std::move(items), "a.com"); }, {}},
         &Repo::updateRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"id", "r9"}, {"featureId", "mindful_pause"},
                     {"restrictedItems", QJsonArray{QJsonObject{{"type", "WEB"}, {"value", "a.com"}}}},
                     {"metadata", QJsonArray{}}, {"ifRev", 4}}},
        {"an existing switch without a value is not sent",
         wireRestriction("r9", "mindful_pause", std::nullopt, oneItem), std::nullopt, {{}, keepItems, {}},
         &Repo::updateRestrictionMutation,
         QJsonObject{{"deviceIds", QJsonArray{device}}, {"id", "r9"}, {"featureId", "mindful_pause"},
                     {"restrictedItems", QJsonArray{QJsonObject{{"type", "APP"}, {"value", "com.a"}}}},
                     {"metadata", QJsonArray{}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own service and store, so rows, queued answers and counts left by an
        // earlier case cannot influence it. The context and the clock are shared with the fixture.
        FakeAccountService fresh;
        ASSERT_TRUE(fresh.start());
        GraphQLClient freshClient(context, platform.clock(), nullptr, fresh.rootAddress());
        Repo freshRepository(freshClient);
        ScriptedRestrictionService freshStore(fresh, Repo::getDeviceRestrictionsQuery, Repo::addRestrictionMutation,
                                              Repo::updateRestrictionMutation, Repo::removeRestrictionMutation);
        freshStore.setRestrictions(device, c.existing ? QJsonArray{*c.existing} : QJsonArray{});

        const auto result = run(freshRepository.updateRestrictionItems({device}, "mindful_pause", c.isEnable, c.edit));
        ASSERT_TRUE(result.ok()) << result.what();
        // This holds for the row that writes nothing as well: having nothing to write counts as
        // done, unlike a veto, which gives false.
        EXPECT_TRUE(*result.value);
        EXPECT_EQ(freshStore.reads(), 1);
        if (!c.sent) {
            EXPECT_EQ(freshStore.writes(), 0);
            continue;
        }
        ASSERT_EQ(freshStore.writes(), 1);
        // QList::value(0) returns an empty object when no write used this document, so a write
        // with the wrong document fails the comparison instead of reading beyond the list.
        EXPECT_EQ(freshStore.variablesOf(*c.sent).value(0), c.expected);
    }
}

TEST_F(RestrictionRepositoryTest, NoDeviceOrAVetoWritesNothing)
{
    store.setRestrictions(device, {wireRestriction("r1", "mindful_pause", 1)});
    // The outer optional tells whether the veto was called at all, the inner one what it was
    // given.
    std::optional<std::optional<Restriction>> vetoSaw;
    const auto veto = edit(true, {[&](const std::optional<Restriction>& found) {
                                      vetoSaw = found;
                                      return true;
                                  },
                                  {}, {}});
    // The edit is empty, so there is no veto here; the empty device list alone makes the result
    // false.
    const auto noDevice = edit(true, {}, "mindful_pause", {});

    ASSERT_TRUE(veto.ok() && noDevice.ok());
    EXPECT_FALSE(*veto.value);
    EXPECT_FALSE(*noDevice.value);
    ASSERT_TRUE(vetoSaw && *vetoSaw);
    EXPECT_EQ((*vetoSaw)->id, "r1");
    // This one read belongs to the vetoed edit, which has to see the restriction first. The edit
    // without devices ends before it asks the service.
    EXPECT_EQ(store.reads(), 1);
    EXPECT_EQ(store.writes(), 0);
}

TEST_F(RestrictionRepositoryTest, OnlyTheFirstRestrictionOfTheFeatureIsEdited)
{
    // Two rows share the feature and differ in their switch. The row of another feature comes
    // first, so taking simply the first row would be noticed as well.
    store.setRestrictions(device, {wireRestriction("other", "risky_word_block", 1),
                                   wireRestriction("first", "mindful_pause", 1, {}, QJsonArray{}, false),
                                   wireRestriction("second", "mindful_pause", 1, {}, QJsonArray{}, true)});
    const auto result = edit(std::nullopt, {{}, {}, [](RestrictionMetadata m) {
                                               m.insert("k", "v");
                                               return m;
                                           }});
    ASSERT_TRUE(result.ok()) << result.what();
    const QJsonObject sent = store.variablesOf(Repo::updateRestrictionMutation).value(0);
    EXPECT_EQ(sent.value("id"), "first");
    // The edit sets no switch, so the one of the row is sent along: false from "first", where
    // "second" would have given true.
    EXPECT_EQ(sent.value("isEnable"), false);
}

TEST_F(RestrictionRepositoryTest, AStaleRevisionIsReadAgainAndTheEditRepeatedOnce)
{
    store.setRestrictions(device, {wireRestriction("r1", "mindful_pause", 1, {wireItem("i1", "APP", "com.a")})});
    // Another device writes between this read and this write, once.
    int raced = 0;
    // After the first read the rows change to revision 2 with a second item, so the write that
    // follows still carries revision 1 and is refused. The counter leaves later reads alone,
    // otherwise the repeated write might be refused too.
    store.afterRead([&](ScriptedRestrictionService& s) {
        if (raced++ == 0)
            s.setRestrictions(device, {wireRestriction("r1", "mindful_pause", 2,
                                                       {wireItem("i1", "APP", "com.a"), wireItem("i2", "APP", "com.b")})});
    });
    QList<std::optional<qint64>> vetoRevisions;
    const auto result = edit(std::nullopt, {[&](const std::optional<Restriction>& found) {
                                                vetoRevisions << (found ? found->rev : std::nullopt);
                                                return false;
                                            },
                                            [](QList<RestrictedItemInput> items) { return items << appInput("com.c"); },
                                            {}});
    ASSERT_TRUE(result.ok()) << result.what();
    EXPECT_TRUE(*result.value);
    EXPECT_EQ(store.reads(), 2);
    // The veto is asked again after the second read, with the newer restriction, so a decision
    // made on stale data does not stand.
    EXPECT_EQ(vetoRevisions, (QList<std::optional<qint64>>{1, 2}));
    const QList<QJsonObject> updates = store.variablesOf(Repo::updateRestrictionMutation);
    // The refused write is recorded as well, so the repeated one is at index 1.
    ASSERT_EQ(updates.size(), 2);
    EXPECT_EQ(updates[1].value("ifRev"), 2);
    // The edit is applied anew to the list just read: com.a and com.b from the service plus com.c.
    // Sending the first result again would have held two items and lost com.b.
    EXPECT_EQ(updates[1].value("restrictedItems").toArray().size(), 3);
    EXPECT_EQ(store.restriction(device, "mindful_pause").value("restrictedItems").toArray().size(), 3);
}

TEST_F(RestrictionRepositoryTest, ASecondConflictOrAnyOtherErrorReachesTheCaller)
{
    using R = ScriptedRestrictionService;
    store.setRestrictions(device, {wireRestriction("r1", "mindful_pause", 1, {wireItem("i1", "APP", "com.a")})});
    const auto conflict = Answer::data(QJsonObject{{"updateRestriction", QJsonArray{R::result(device, false, "CONFLICT")}}});
    // Hands the items back unchanged. Because a row exists and keeps an item, this still leads to
    // an update, which then meets the queued answer.
    const auto keep = Repo::Edit{{}, [](QList<RestrictedItemInput> items) { return items; }, {}};

    // Two conflicts are queued because the first is used up by the repetition; the second is the
    // one that has to reach the caller.
    store.queueMutationAnswer(conflict);
    store.queueMutationAnswer(conflict);
    const auto twice = edit(std::nullopt, keep);
    EXPECT_TRUE(twice.errorAs<RestrictionConflict>().has_value()) << twice.what();
    EXPECT_EQ(store.reads(), 2);

    store.queueMutationAnswer(Answer::raw(500, "{}"));
    const auto serverError = edit(std::nullopt, keep);
    const auto error = serverError.errorAs<GraphQLError>();
    ASSERT_TRUE(error.has_value()) << serverError.what();
    EXPECT_EQ(error->kind(), GraphQLError::Kind::httpError);
    // No repetition after another error.
    EXPECT_EQ(store.reads(), 3);
}

TEST_F(RestrictionRepositoryTest, SwitchingAFeatureOffKeepsItsRestrictionForTheNextSwitchOn)
{
    const QJsonArray settings{nameValue("k", "v")};
    store.setRestrictions(device, {wireRestriction("r1", "uninstall_prevention", 3, {wireItem("i1", "APP", "com.a")},
                                                   settings, false)});
    // Switching sends the switch and what identifies the row, nothing else. Items, metadata and
    // ifRev are absent although the row has them and is at revision 3, so the stored lists are not
    // rewritten by a toggle.
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "uninstall_prevention", true)).value);
    EXPECT_EQ(store.variablesOf(Repo::updateRestrictionMutation).value(0),
              (QJsonObject{{"deviceIds", QJsonArray{device}}, {"id", "r1"}, {"featureId", "uninstall_prevention"},
                           {"isEnable", true}}));

    StdoutCapture off;
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "uninstall_prevention", false)).value);
    EXPECT_TRUE(off.finish().contains("[RestrictionRepository] Switching off restriction r1 for feature: uninstall_prevention\n"));
    EXPECT_EQ(store.variablesOf(Repo::updateRestrictionMutation).value(1),
              (QJsonObject{{"deviceIds", QJsonArray{device}}, {"id", "r1"}, {"featureId", "uninstall_prevention"},
                           {"isEnable", false}}));
    // Off is a state of the row and not its removal, so the item and the settings are still there
    // for the next switch on.
    const QJsonObject kept = store.restriction(device, "uninstall_prevention");
    EXPECT_EQ(kept.value("isEnable"), false);
    EXPECT_EQ(kept.value("metadata"), settings);
    EXPECT_EQ(kept.value("restrictedItems").toArray().size(), 1);
    EXPECT_TRUE(store.variablesOf(Repo::removeRestrictionMutation).isEmpty());

    ASSERT_TRUE(*run(repository.toggleFeature({device}, "uninstall_prevention", true)).value);
    const QJsonObject back = store.restriction(device, "uninstall_prevention");
    EXPECT_EQ(back.value("isEnable"), true);
    EXPECT_EQ(back.value("metadata"), settings);
    EXPECT_EQ(back.value("restrictedItems").toArray().size(), 1);

    StdoutCapture none;
    // No row exists for this feature. Switching it off counts as done, yet it creates nothing, so
    // the number of writes stays at the three made above.
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "block_porn", false)).value);
    EXPECT_TRUE(none.finish().contains("[RestrictionRepository] No restriction to disable for feature: block_porn\n"));
    EXPECT_EQ(store.writes(), 3);

    // Catalogue entries that are no whole-application block, and ids outside the catalogue, switch their
    // own restriction only.
    for (const char* featureId : {"block_vpn", "whatsapp_status", "mindful_pause"}) {
        SCOPED_TRACE(featureId);
        ASSERT_TRUE(*run(repository.toggleFeature({device}, featureId, true)).value);
        // There was no row for these features before, so switching one on has to create it.
        EXPECT_EQ(store.restriction(device, featureId).value("isEnable"), true);
    }
    EXPECT_TRUE(store.restriction(device, "custom_app_blocker").isEmpty());

    // Taken before the call: with an empty device list the result is false and not even a read
    // goes out.
    const int requests = service.graphQLRequests().size();
    EXPECT_FALSE(*run(repository.toggleFeature({}, "block_vpn", true)).value);
    EXPECT_EQ(service.graphQLRequests().size(), requests);
}

TEST_F(RestrictionRepositoryTest, AWholeApplicationBlockPutsABlockItemForEveryPackageOfItsApplication)
{
    // An always blocked app with a duration is a usage limit. It names the same package as the
    // quick block i1, so the test can tell whether the two kinds are kept apart.
    QJsonObject limit = wireItem("i3", "APP", "com.whatsapp", "ALWAYS");
    limit.insert("duration", 30);
    store.setRestrictions(device, {wireRestriction("apps", "custom_app_blocker", 5,
                                                   {wireItem("i1", "APP", "com.whatsapp", "QUICK"),
                                                    wireItem("i2", "WEB", "a.com"), limit},
                                                   std::nullopt, std::nullopt)});
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "block_whatsapp_app", true)).value);
    EXPECT_EQ(store.restriction(device, "block_whatsapp_app").value("isEnable"), true);
    const QJsonObject apps = store.restriction(device, "custom_app_blocker");
    // The row came without a switch; adding block items also switches the app blocker on, as its
    // items would otherwise sit in a row that is not enabled.
    EXPECT_EQ(apps.value("isEnable"), true);
    const QJsonArray items = apps.value("restrictedItems").toArray();
    // Three items become four: the quick block i1 goes, the site and the limit stay in their
    // order, and a block for each of the two packages is appended.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].toObject().value("value"), "a.com");
    EXPECT_EQ(items[1].toObject().value("duration"), 30); // the limit stays
    EXPECT_EQ(items[2].toObject().value("value"), "com.whatsapp");
    EXPECT_EQ(items[2].toObject().value("blockingMode"), "ALWAYS");
    // The missing duration is what makes this item a block and not a second usage limit.
    EXPECT_FALSE(items[2].toObject().contains("duration"));
    EXPECT_EQ(items[3].toObject().value("value"), "com.whatsapp.w4b");

    // Switching off takes the two block items away again. The replaced quick block does not come
    // back, while the site and the limit remain.
    ASSERT_TRUE(*run(repository.toggleFeature({device}, "block_whatsapp_app", false)).value);
    EXPECT_EQ(store.restriction(device, "block_whatsapp_app").value("isEnable"), false);
    const QJsonObject after = store.restriction(device, "custom_app_blocker");
    // The app blocker stays enabled, because the row also serves items that do not come from this
    // feature.
    EXPECT_EQ(after.value("isEnable"), true);
    const QJsonArray left = after.value("restrictedItems").toArray();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].toObject().value("value"), "a.com");
    EXPECT_EQ(left[1].toObject().value("duration"), 30);
}

TEST_F(RestrictionRepositoryTest, AFailedAppBlockSwitchPutsBackTheSwitchTheRowHad)
{
    // The application blocks are written after the feature's own switch; when they fail, the switch goes
    // back to what it was, and a row without one reads as off.
    const struct {
        const char* what;
        // The switch the row has before the toggle; nothing means that the member is missing from
        // the row.
        std::optional<bool> had;
        bool enable;
        bool restored;
    } cases[] = {
        {"none, switching off", std::nullopt, false, false},
        {"none, switching on", std::nullopt, true, false},
        {"on, switching off", true, false, true},
        {"off, switching on", false, true, false},
    };
    for (const auto& c : cases) {
        store.setRestrictions(device, {wireRestriction("own", "block_whatsapp_app", 1, {}, std::nullopt, c.had),
                                       wireRestriction("apps", "custom_app_blocker", 2, {}, std::nullopt, true)});
        // The second read is the application blocker's: its write then fails.
        auto reads = std::make_shared<int>(0);
        // The counter is shared through a pointer so that it lives as long as the handler does. On
        // the second read a 500 answer is queued, and the next mutation, the one for the app
        // blocker, takes it. The queue is empty again when the old switch is written back, so that
        // write reaches the store.
        store.afterRead([reads](ScriptedRestrictionService& s) {
            if (++*reads == 2)
                s.queueMutationAnswer(Answer::raw(500, "{}"));
        });
        const auto toggled = run(repository.toggleFeature({device}, "block_whatsapp_app", c.enable));
        // An error and a plain false both count as a failure here; the test does not fix which of
        // the two the caller gets.
        EXPECT_FALSE(toggled.ok() && *toggled.value) << c.what;
        EXPECT_EQ(store.restriction(device, "block_whatsapp_app").value("isEnable"), c.restored) << c.what;
        store.afterRead({});
    }
}

TEST_F(RestrictionRepositoryTest, ABlockedSiteIsStoredAsItsHostAndRefusedTextSendsNothing)
{
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"  HTTPS://WWW.Example.com/path?q \n", "example.com"},
        {"example.com", "example.com"}, // already there: not added twice
        {"news.example.org", "news.example.org"},
        {"bad text", nullptr},
        {"localhost", nullptr},
        {"   ", nullptr},
        {"javascript:alert(1)", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Counted before the call, since earlier rows have already read and written.
        const int writes = store.writes();
        const int reads = store.reads();
        const auto added = run(repository.addBlockedUrl({device}, c.typed));
        ASSERT_TRUE(added.ok()) << added.what();
        // A refused text is reported as false, not as an error.
        EXPECT_EQ(*added.value, c.stored != nullptr);
        if (!c.stored) {
            EXPECT_EQ(store.writes(), writes);
            EXPECT_EQ(store.reads(), reads);
        }
    }
    const QJsonObject sites = store.restriction(device, "custom_site_blocking");
    EXPECT_EQ(sites.value("isEnable"), true);
    QStringList values;
    for (const QJsonValue& item : sites.value("restrictedItems").toArray())
        values << item.toObject().value("value").toString();
    // Three texts were accepted but two hosts are stored, because the second text names a host
    // that was already there.
    EXPECT_EQ(values, (QStringList{"example.com", "news.example.org"}));
}

TEST_F(RestrictionRepositoryTest, AnApplicationItemReplacesOnlyItemsOfItsOwnKind)
{
    // The time has 890 milliseconds, which must not show up in the start of the quick block: it is
    // written as 05:06:07Z.
    const QDateTime now(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC);
    const auto app = [](const QString& value, std::optional<BlockingMode> mode, std::optional<qint64> duration,
                        std::optional<QString> start = std::nullopt, std::optional<RestrictionMetadata> metadata = {}) {
        RestrictedItemInput item = appInput(value);
        item.blockingMode = mode;
        item.duration = duration;
        item.startTimestamp = start;
        item.metadata = metadata;
        return item;
    };
    // The site carries the same text as the app on purpose of the comparison: matching by value
    // without looking at the type would remove it along with the app's items.
    RestrictedItemInput web;
    web.type = RestrictedItemType::web;
    web.value = "com.a";
    const RestrictionMetadata blockMeta{{"kept", "block"}};
    const RestrictionMetadata limitMeta{{"kept", "limit"}};
    // Index 0 is a block of com.a, 1 the site, 2 a usage limit of com.a and 3 a block of another
    // app. The quick block has a duration of 15 and is still no limit; that takes the mode always
    // together with a duration.
    const QList<RestrictedItemInput> start{
        app("com.a", BlockingMode::quick, 15, "2026-01-01T00:00:00Z", blockMeta),
        web,
        app("com.a", BlockingMode::always, 30, std::nullopt, limitMeta),
        app("com.b", BlockingMode::always, std::nullopt),
    };
    BlockSchedule night;
    night.name = "Night";
    night.startTime = "22:00";
    night.endTime = "06:00";
    night.daysOfWeek = {DayOfWeek::monday};
    night.isEnabled = true;

    // Mode and duration decide which item is replaced. Always without a duration and quick with 10
    // are blocks and take the place of start[0]; always with 45 is a limit and takes the place of
    // start[2]. The new item goes to the end of the list and inherits the metadata of the item it
    // replaces, while the old start is not carried over.
    const struct {
        const char* name;
        std::optional<BlockingMode> mode;
        std::optional<qint64> duration;
        std::optional<QList<BlockSchedule>> schedules;
        QList<RestrictedItemInput> expected;
    } cases[] = {
        {"a block replaces the block, keeps the limit and its metadata moves along", BlockingMode::always,
         std::nullopt, std::nullopt,
         {web, start[2], start[3], app("com.a", BlockingMode::always, std::nullopt, std::nullopt, blockMeta)}},
        {"a quick block starts now, in whole seconds", BlockingMode::quick, 10, std::nullopt,
         {web, start[2], start[3], app("com.a", BlockingMode::quick, 10, "2026-03-04T05:06:07Z", blockMeta)}},
        {"a limit replaces the limit and keeps the block", BlockingMode::always, 45, std::nullopt,
         {start[0], web, start[3], app("com.a", BlockingMode::always, 45, std::nullopt, limitMeta)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Repo::putAppItem(start, "com.a", c.mode, c.duration, c.schedules, now), c.expected);
    }

    // With an empty list there is no item to inherit from, so metadata stays unset. A scheduled
    // block gets no start either; its times are in the schedule, which is passed on as it is, even
    // across midnight.
    const QList<RestrictedItemInput> scheduled =
        Repo::putAppItem({}, "com.c", BlockingMode::schedule, std::nullopt, QList<BlockSchedule>{night}, now);
    ASSERT_EQ(scheduled.size(), 1);
    EXPECT_FALSE(scheduled[0].startTimestamp.has_value());
    EXPECT_EQ(scheduled[0].schedules, (QList<BlockScheduleInput>{BlockScheduleInput::from(night)}));
    EXPECT_FALSE(scheduled[0].metadata.has_value());

    // Without a kind both the block and the limit of the app go. The site with the same text and
    // the other app stay.
    EXPECT_EQ(Repo::removeAppItems(start, "com.a"), (QList<RestrictedItemInput>{web, start[3]}));
    EXPECT_EQ(Repo::removeAppItems(start, "com.a", Repo::AppItemKind::block),
              (QList<RestrictedItemInput>{web, start[2], start[3]}));
    EXPECT_EQ(Repo::removeAppItems(start, "com.a", Repo::AppItemKind::usageLimit),
              (QList<RestrictedItemInput>{start[0], web, start[3]}));
}

TEST_F(RestrictionRepositoryTest, ASiteIsAddedOnceAndRemovedWithEveryCopy)
{
    RestrictedItemInput site;
    site.type = RestrictedItemType::web;
    site.value = "a.com";
    // An app and a site with the same text, so the functions have to compare the type as well as
    // the value.
    const QList<RestrictedItemInput> items{appInput("a.com"), site};
    EXPECT_EQ(Repo::addWebItem(items, "a.com"), items);
    RestrictedItemInput other = site;
    other.value = "b.com";
    // A new site goes to the end and leaves the existing items in their order.
    EXPECT_EQ(Repo::addWebItem(items, "b.com"), (QList<RestrictedItemInput>{appInput("a.com"), site, other}));
    // Two copies of the site go in and neither remains; the app called "a.com" is untouched.
    EXPECT_EQ(Repo::removeWebItems({site, appInput("a.com"), site, other}, "a.com"),
              (QList<RestrictedItemInput>{appInput("a.com"), other}));
}
