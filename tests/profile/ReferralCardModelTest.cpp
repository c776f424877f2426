/*
 * Runs the referral card's model against a fake account service, from a cached record through each
 * load to the state and code the card shows. A card takes its first state from the cache when it
 * is built, so a test stores a record before constructing it; load() then asks the service and its
 * answer arrives later, through the event loop. Dropping the token makes a load end in a refusal.
 * Copying, sharing and joining are checked by their effects on the world: clipboard, opened
 * addresses and recorded events.
 */
#include "profile/ReferralCardModel.h"

#include "profile/ReferralTestWorld.h"
#include "profile/ReferralWebOpener.h"
#include "support/StdoutCapture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using CardState = ReferralCardModel::State;

namespace {

// Its code differs from the service's FRESH22, so a test can tell from the code alone which of the
// two the card is showing.
ReferralInfo cachedRecord()
{
    ReferralInfo info;
    info.code = "CACHED1";
    info.link = "https://id.example.com/r/CACHED1";
    info.commissionRate = 0.2;
    return info;
}

} // namespace

// The card starts from the cache (or the spinner) and each showing's outcome moves it.
TEST(ReferralCardModel, StartsFromTheCacheAndFollowsEachLoad)
{
    // A refusal keeps what the cache gave and fails only a card that had nothing to show. "No
    // record" is a real answer, so it replaces even a cached record with notRegistered.
    const struct {
        const char* name;
        bool cached;
        // The service's answer: a record, none, or a refusal.
        enum { record, none, refused } answer;
        CardState before;
        CardState after;
    } cases[] = {
        {"cached, fresh record", true, decltype(cases[0].answer)::record, CardState::active, CardState::active},
        {"cached, no record now", true, decltype(cases[0].answer)::none, CardState::active, CardState::notRegistered},
        {"cached, refused", true, decltype(cases[0].answer)::refused, CardState::active, CardState::active},
        {"nothing cached, record", false, decltype(cases[0].answer)::record, CardState::loading, CardState::active},
        {"nothing cached, refused", false, decltype(cases[0].answer)::refused, CardState::loading, CardState::failed},
        {"nothing cached, no record", false, decltype(cases[0].answer)::none, CardState::loading, CardState::notRegistered},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReferralTestWorld w;
        // Stored before the card exists, because the check before load() expects the cached record
        // to be showing already.
        if (c.cached)
            w.service->store(cachedRecord());
        if (c.answer == decltype(c.answer)::record)
            w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("FRESH22", 10));
        // Without a token the client gives up with an authentication failure, which is the
        // refusal. For "none" nothing is set up: the fake simply has no referral to give.
        if (c.answer == decltype(c.answer)::refused)
            w.context.token.reset();
        ReferralCardModel card(w.environment());
        EXPECT_EQ(card.stateValue(), c.before);
        EXPECT_EQ(card.code(), c.cached ? "CACHED1" : "");
        card.load();
        // With a cached record the card is active both before and after a fresh answer, so the
        // state cannot show that the load ended; the change from CACHED1 to FRESH22 does.
        const bool fresh = c.answer == decltype(c.answer)::record;
        // The load is over once its answer is on the card, or, refused, once the client has given up.
        ASSERT_TRUE(eventually([&] {
            if (c.answer == decltype(c.answer)::refused)
                return w.client->lastAuthFailureTime().has_value();
            return w.queries() == 1 && card.stateValue() == c.after && (!fresh || card.code() == "FRESH22");
        }));
        // Checked again after the wait for the refused cases' sake, whose wait does not look at
        // the count: a refusal costs one query, with no second attempt.
        EXPECT_EQ(w.queries(), 1);
        EXPECT_EQ(card.stateValue(), c.after);
        if (c.answer == decltype(c.answer)::record)
            EXPECT_EQ(card.code(), "FRESH22");
        if (c.answer == decltype(c.answer)::refused && c.cached)
            EXPECT_EQ(card.code(), "CACHED1");
    }
}

TEST(ReferralCardModel, TheConsoleHearsOfLoadsButNeverTheCodeOrBalance)
{
    ReferralTestWorld w;
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("SECRETCODE", 4321.75));
    ReferralCardModel card(w.environment());
    // Capturing starts before the first load and ends before the expectations, so both loads'
    // lines are in it and the test's own failure messages are not.
    StdoutCapture console;
    card.load();
    ASSERT_TRUE(eventually([&] { return card.stateValue() == CardState::active; }));
    // The card is already active, so this second load prints the failure line while the state
    // gives nothing to wait for; the client's failure time is used for that.
    w.context.token.reset();
    card.load();
    // The refused load is over once the client has given up; the card has had its say by then.
    ASSERT_TRUE(eventually([&] { return w.client->lastAuthFailureTime().has_value(); }));
    EXPECT_EQ(w.queries(), 2);
    const QString printed = console.finish();
    EXPECT_TRUE(printed.contains("[ReferralProfileCard] ✅ active status=active")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("[ReferralProfileCard] ❌ fetch failed")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("SECRETCODE") || printed.contains("4321")) << printed.toStdString();
}

TEST(ReferralCardModel, CopyShareAndJoin)
{
    ReferralTestWorld w;
    w.service->store(cachedRecord());
    ReferralCardModel card(w.environment());
    // The check mark runs on the test's clock, so time moves only through advance(). The copies
    // are at 0 s and 1 s: at 2.499 s the mark is still there, at 2.5 s it goes. Had the second
    // copy not restarted the wait, it would have gone at 1.5 s.
    auto& clock = w.platform.clock();

    // Two copies a second apart keep the check mark until 1.5 s after the second.
    card.copyCode();
    EXPECT_EQ(w.clipboard, "CACHED1");
    EXPECT_TRUE(card.didCopy());
    clock.advance(1s);
    card.copyCode();
    clock.advance(1499ms);
    EXPECT_TRUE(card.didCopy());
    clock.advance(1ms);
    EXPECT_FALSE(card.didCopy());
    // The rate is stored as a fraction: 0.2 is shown as 20%.
    EXPECT_EQ(card.commissionText(), "Earn 20% commission on every premium purchase");

    EXPECT_TRUE(card.canShare());
    card.shareTo("telegram");
    ASSERT_EQ(w.opened.size(), 1);
    EXPECT_EQ(w.opened.last().host(), "t.me");
    // A target the card does not know opens nothing and, as the event list below shows, records
    // nothing.
    card.shareTo("nowhere");
    EXPECT_EQ(w.opened.size(), 1);

    // The join page opens once while its wait runs.
    card.join();
    card.join();
    // One address from the share and one from the first join; the second join came during the wait
    // and was dropped.
    EXPECT_EQ(w.opened.size(), 2);
    EXPECT_EQ(w.opened.last(), QUrl("https://id.example.com/referral/register"));
    // Coming back to the application ends the wait, so the next join opens the page again.
    w.becomeActive();
    card.join();
    EXPECT_EQ(w.opened.size(), 3);
    // One event for each action that took effect, in order: the unknown share target and the
    // dropped join leave none.
    EXPECT_EQ(w.events(), (QStringList{"referral_code_copied", "referral_code_copied", "referral_link_shared",
                                       "referral_register", "referral_register"}));

    // A link that is not a web address cannot be shared.
    ReferralInfo odd = cachedRecord();
    odd.link = "not a link";
    w.service->store(odd);
    // A new card is needed, as the first one took its record from the cache before this link was
    // stored.
    ReferralCardModel oddCard(w.environment());
    EXPECT_FALSE(oddCard.canShare());
    oddCard.shareTo("x");
    EXPECT_EQ(w.opened.size(), 3);
}

TEST(ReferralCardModel, WithoutAnEnvironmentTheCardOffersToJoinAndDoesNothing)
{
    // Clears the shared environment so that the card built without one really has none, whatever
    // ran earlier.
    ReferralEnvironment::install(std::nullopt);
    ReferralCardModel card;
    EXPECT_EQ(card.stateValue(), CardState::loading);
    card.load();
    // With nobody to ask, load() fails at once: the state is read straight after the call, with no
    // wait.
    EXPECT_EQ(card.stateValue(), CardState::failed);
    card.join();
    card.copyCode();
    EXPECT_FALSE(card.didCopy());
}
