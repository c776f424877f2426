#include "profile/ReferralWebOpener.h"

#include "platform/Workspace.h"

#include "support/TestPlatform.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Outcome = ReferralWebOpener::Outcome;

namespace {

struct OpenerWorld {
    OpenerWorld()
        : opener([this](const QUrl& url) {
            opened.append(url);
            return !refusing;
        }, &platform->defaultCenter(), &platform.clock())
    {
    }

    void becomeActive()
    {
        platform->defaultCenter().post(QString::fromLatin1(platform::application_notification::didBecomeActive));
    }
    ReferralWebOpener::Done record()
    {
        return [this](Outcome outcome) { outcomes.append(outcome); };
    }

    TestPlatform platform;
    QList<QUrl> opened;
    bool refusing = false;
    QList<Outcome> outcomes;
    ReferralWebOpener opener;
};

const QUrl page(QStringLiteral("https://id.example.com/referral/register"));

} // namespace

TEST(ReferralWebOpener, ReturnsWhenTheApplicationIsActiveAgain)
{
    OpenerWorld w;
    // An activation before the page opens is not the return.
    w.becomeActive();
    ASSERT_TRUE(w.opener.open(page, w.record()));
    EXPECT_EQ(w.opened, QList<QUrl>{page});
    EXPECT_TRUE(w.outcomes.isEmpty());
    w.platform.clock().advance(1min);
    EXPECT_TRUE(w.outcomes.isEmpty());
    w.becomeActive();
    w.becomeActive();
    EXPECT_EQ(w.outcomes, QList<Outcome>{Outcome::returned});
    EXPECT_FALSE(w.opener.isWaiting());
    EXPECT_EQ(w.platform.clock().activeTimerCount(), 0);
    EXPECT_EQ(w.platform->defaultCenter().observerCount(), 0);
}

TEST(ReferralWebOpener, OneWaitAtATime)
{
    OpenerWorld w;
    ASSERT_TRUE(w.opener.open(page, w.record()));
    // The browser came to the front: further opens while the wait runs open nothing and never call back.
    w.platform->defaultCenter().post(QString::fromLatin1(platform::application_notification::didResignActive));
    EXPECT_FALSE(w.opener.open(page, w.record()));
    EXPECT_FALSE(w.opener.open(QUrl("https://id.example.com/referral/withdraw"), w.record()));
    EXPECT_EQ(w.opened.size(), 1);
    w.becomeActive();
    EXPECT_EQ(w.outcomes, QList<Outcome>{Outcome::returned});
    // Once it has ended, the next open runs.
    EXPECT_TRUE(w.opener.open(page, w.record()));
    EXPECT_EQ(w.opened.size(), 2);
}

// The browser opened behind the application, which never left the foreground: a second click is not
// dead for the whole timeout; the first wait ends as a return and the second takes its place.
TEST(ReferralWebOpener, AClickWhileStillInFrontReplacesTheWait)
{
    OpenerWorld w;
    ASSERT_TRUE(w.opener.open(page, w.record()));
    ASSERT_TRUE(w.opener.open(QUrl("https://id.example.com/referral/withdraw"), w.record()));
    EXPECT_EQ(w.opened.size(), 2);
    EXPECT_EQ(w.outcomes, QList<Outcome>{Outcome::returned});
    EXPECT_TRUE(w.opener.isWaiting());
    w.platform->defaultCenter().post(QString::fromLatin1(platform::application_notification::didResignActive));
    w.becomeActive();
    EXPECT_EQ(w.outcomes, (QList<Outcome>{Outcome::returned, Outcome::returned}));
    EXPECT_EQ(w.platform->defaultCenter().observerCount(), 0);
}

TEST(ReferralWebOpener, TheWaitIsBounded)
{
    OpenerWorld w;
    ASSERT_TRUE(w.opener.open(page, w.record()));
    w.platform.clock().advance(ReferralWebOpener::returnTimeout - 1ms);
    EXPECT_TRUE(w.opener.isWaiting());
    w.platform.clock().advance(1ms);
    EXPECT_EQ(w.outcomes, QList<Outcome>{Outcome::timedOut});
    EXPECT_FALSE(w.opener.isWaiting());
    // A late return is nobody's business any more.
    w.becomeActive();
    EXPECT_EQ(w.outcomes.size(), 1);
    EXPECT_EQ(w.platform->defaultCenter().observerCount(), 0);
}

TEST(ReferralWebOpener, ARefusedPageEndsAtOnceAndAGoneOpenerCallsNothing)
{
    OpenerWorld w;
    w.refusing = true;
    ASSERT_TRUE(w.opener.open(page, w.record()));
    EXPECT_EQ(w.outcomes, QList<Outcome>{Outcome::refused});
    EXPECT_FALSE(w.opener.isWaiting());

    w.refusing = false;
    bool called = false;
    {
        ReferralWebOpener gone([](const QUrl&) { return true; }, &w.platform->defaultCenter(), &w.platform.clock());
        ASSERT_TRUE(gone.open(page, [&](Outcome) { called = true; }));
    }
    w.becomeActive();
    w.platform.clock().advance(ReferralWebOpener::returnTimeout);
    EXPECT_FALSE(called);

    // Without its facilities an opener opens nothing.
    ReferralWebOpener bare({}, nullptr, nullptr);
    EXPECT_FALSE(bare.open(page, w.record()));
}
