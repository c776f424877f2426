/*
 * Runs the referral service through a GraphQL client against the fake account service, and checks
 * each result together with the cache entry in the standard defaults. The two move together: a
 * record is returned and stored, an answer without a record removes the entry, and a failure
 * leaves it as it was. A cache value that cannot be read is moved to a key of its own before
 * anything new is stored. The last test captures the console to keep codes and balances out of it.
 */
#include "profile/ReferralService.h"

#include "backend/GraphQLError.h"

#include "profile/ReferralTestWorld.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/StdoutCapture.h"

#include <gtest/gtest.h>

namespace {

using Answer = FakeAccountService::Answer;

const QString cacheKey = QString::fromLatin1(ReferralService::cacheKey);

// Waits for the task to finish. Three outcomes must be told apart: a failure, a success holding no
// record, and a success holding one.
TaskResult<std::optional<ReferralInfo>> fetch(ReferralTestWorld& w, const QString& productId = "veskruzav")
{
    return awaitTask(w.service->fetch(productId));
}

} // namespace

TEST(ReferralService, AsksForTheProductAndKeepsTheRecord)
{
    ReferralTestWorld w;
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("ABC123", 10));
    // A second product with other figures, so an answer for the wrong product would show up in the
    // checks.
    w.fake.setReferral("other", FakeAccountService::referralFigures("OTHER", 99));
    const auto result = fetch(w);
    ASSERT_TRUE(result.ok()) << result.what();
    ASSERT_TRUE(result.value->has_value());
    // The first star reaches the task's value, the second the record inside the optional.
    const ReferralInfo& info = **result.value;
    EXPECT_EQ(info.code, "ABC123");
    EXPECT_EQ(info.totalRegistrations, 1500);
    EXPECT_EQ(info.availableBalance, 10.0);
    EXPECT_EQ(info.commissionRate, 0.2);
    EXPECT_EQ(info.totalWithdrawn, 200.0);
    EXPECT_EQ(info.status, ReferralStatus::active);

    const QJsonObject body = FakeAccountService::bodyOf(w.fake.graphQLRequests().last());
    EXPECT_EQ(body.value("variables").toObject(), (QJsonObject{{"productId", "veskruzav"}}));
    EXPECT_EQ(w.service->cachedInfo(), info);
    // Compares the stored bytes too, so the cache is known to hold exactly the record's encoded
    // form.
    EXPECT_EQ(w.defaults().data(cacheKey), info.encoded());
}

// The service checks every selected field against its Referral type before it answers anything.
TEST(ReferralService, TheServiceRefusesAFieldItsReferralTypeLacks)
{
    ReferralTestWorld w;
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("ABC123", 10));
    // The replacement matches the query's exact indentation. If the query's layout changes,
    // nothing is replaced, the request succeeds and the test fails at the first assertion.
    QString withCurrency = ReferralService::query();
    withCurrency.replace("      status\n", "      currency\n      status\n");
    w.fake.serveReferrals(withCurrency, QStringLiteral("tok-1"));
    // Goes to the client directly, because the service's fetch takes no query text.
    const auto refused = awaitTask(w.client->execute<QJsonObject>(withCurrency, ReferralService::variables("veskruzav")));
    ASSERT_FALSE(refused.ok());
    ASSERT_TRUE(refused.errorAs<GraphQLError>());
    EXPECT_EQ(refused.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::httpError);
    EXPECT_EQ(refused.errorAs<GraphQLError>()->statusCode(), 400);
}

TEST(ReferralService, NoRecordRemovesTheCache)
{
    // No record at all, an empty code and a missing code all count as not registered. A link alone
    // does not make a record.
    const std::optional<QJsonObject> noRecords[] = {std::nullopt, QJsonObject{{"code", ""}, {"link", "L"}},
                                                    QJsonObject{{"link", "L"}}};
    for (const auto& figures : noRecords) {
        ReferralTestWorld w;
        w.service->store(ReferralInfo{"OLD", "L"});
        w.fake.setReferral("veskruzav", figures);
        const auto result = fetch(w);
        ASSERT_TRUE(result.ok()) << result.what();
        // Having no record is a success with an empty value, not a failure.
        EXPECT_EQ(*result.value, std::nullopt);
        EXPECT_FALSE(w.defaults().contains(cacheKey));
    }
}

TEST(ReferralService, AFailureIsPassedOnAndKeepsTheCache)
{
    ReferralTestWorld w;
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("ABC123", 10));
    ASSERT_TRUE(fetch(w).ok());
    const std::optional<ReferralInfo> stored = w.service->cachedInfo();
    ASSERT_TRUE(stored);

    // Signed out or with a token the service refuses: unauthorised, as the service says.
    for (std::optional<QString> token : {std::optional<QString>(), std::optional<QString>("tok-stale")}) {
        // The client reads the token from this context, so the change takes effect with the next
        // fetch.
        w.context.token = token;
        const auto refused = fetch(w);
        ASSERT_FALSE(refused.ok());
        ASSERT_TRUE(refused.errorAs<GraphQLError>());
        EXPECT_EQ(refused.errorAs<GraphQLError>()->kind(), GraphQLError::Kind::unauthorized);
        EXPECT_EQ(w.service->cachedInfo(), stored);
    }
    // An answer of the wrong shape fails too, and keeps the cache.
    w.context.token = "tok-1";
    // Code and link are valid here; only the text in a number's place makes the answer unusable.
    w.fake.setReferral("veskruzav", QJsonObject{{"code", "C"}, {"link", "L"}, {"totalPurchases", "many"}});
    EXPECT_FALSE(fetch(w).ok());
    EXPECT_EQ(w.service->cachedInfo(), stored);
}

TEST(ReferralService, AnUnreadableCacheIsSetAsideAndNeverSavedOver)
{
    // Cut-off JSON, complete JSON that lacks further fields, a string and a number: damaged
    // content and wrong value types are handled alike.
    const QVariant unreadable[] = {QByteArray("{\"code\":\"C\""), QByteArray("{\"code\":\"C\",\"link\":\"L\"}"),
                                   QVariant(QStringLiteral("not data")), QVariant(42)};
    for (const QVariant& value : unreadable) {
        SCOPED_TRACE(value.toString().toStdString());
        ReferralTestWorld w;
        w.defaults().set(cacheKey, value);
        // The capture starts before the read, because the message is printed while the cache is
        // being read.
        StdoutCapture console;
        EXPECT_EQ(w.service->cachedInfo(), std::nullopt);
        EXPECT_FALSE(w.defaults().contains(cacheKey));
        QStringList kept;
        // The copy's key has a varying ending, so it is searched for by its prefix.
        for (const QString& key : w.defaults().keys()) {
            if (key.startsWith(cacheKey + ".corrupt."))
                kept << key;
        }
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(w.defaults().value(kept.first()), value);
        const QString printed = console.finish();
        EXPECT_TRUE(printed.contains(cacheKey)) << printed.toStdString();

        // A fresh answer is stored in its place; the set-aside copy stays.
        w.defaults().set(cacheKey, value);
        w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("NEW", 1));
        ASSERT_TRUE(fetch(w).ok());
        EXPECT_EQ(w.service->cachedInfo()->code, "NEW");
        // The first copy was made by cachedInfo(), the second by the fetch, which sets the
        // unreadable value aside before it stores the new record. Two copies prove that the second
        // did not overwrite the first.
        int copies = 0;
        for (const QString& key : w.defaults().keys())
            copies += key.startsWith(cacheKey + ".corrupt.");
        EXPECT_EQ(copies, 2);
    }
}

TEST(ReferralService, NeitherTheCodeNorTheBalanceReachesTheConsole)
{
    ReferralTestWorld w;
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("SECRETCODE", 4321.75));
    StdoutCapture console;
    ASSERT_TRUE(fetch(w).ok());
    // The unreadable cache holds the same code and balance, so the message about setting it aside
    // is tested as well as the fetch.
    w.defaults().set(cacheKey, QByteArray("{\"code\":\"SECRETCODE\",\"availableBalance\":4321.75}"));
    EXPECT_FALSE(w.service->cachedInfo());
    const QString printed = console.finish();
    EXPECT_FALSE(printed.contains("SECRETCODE")) << printed.toStdString();
    // Looks for the whole-number part only, which also catches the balance printed with other
    // decimals.
    EXPECT_FALSE(printed.contains("4321")) << printed.toStdString();
}
