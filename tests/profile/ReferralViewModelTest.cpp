/*
 * Drives the referral view model without any QML, from the fake service's answer to the state,
 * texts, opened pages and copy confirmations it offers. Loads are asynchronous: a check right
 * after load() sees the state before the answer, and a check after eventually() sees the outcome.
 * Timed effects follow the test clock and change only when a test advances it. Query counts and
 * event names show which actions really did something.
 */
#include "profile/ReferralViewModel.h"

#include "profile/ReferralTestWorld.h"
#include "profile/ReferralWebOpener.h"
#include "support/QtPrinters.h"

#include <QTest>

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Answer = FakeAccountService::Answer;
using ReferralState = ReferralViewModel::State;

namespace {

// The model gets its environment directly instead of through install(). As a member of the derived
// class it is destroyed before the service it uses.
struct ModelWorld : ReferralTestWorld {
    ModelWorld() { model = std::make_unique<ReferralViewModel>(environment()); }

    std::unique_ptr<ReferralViewModel> model;
};

void recordWith(ModelWorld& w, const QString& status, double balance)
{
    w.fake.setReferral("veskruzav", FakeAccountService::referralFigures("ABC123", balance, status));
}

// Loads once more with the balance `marker` and waits until that answer is on screen: every query sent
// before it has been counted by then.
void loadMarked(ModelWorld& w, double marker)
{
    // The marker must differ from the balance on screen, or the wait would end before the answer
    // comes. Its plain text must also match the displayed amount, so keep it below 1000, where no
    // grouping comma appears.
    recordWith(w, "active", marker);
    w.model->load();
    ASSERT_TRUE(eventually([&] { return w.model->availableBalance() == QString::number(marker); }));
}

} // namespace

TEST(ReferralViewModel, EachOutcomeGivesItsState)
{
    // The active state means that a record exists, whatever its status: a banned account still
    // reaches it.
    const struct {
        const char* name;
        std::function<void(ModelWorld&)> arrange;
        ReferralState state;
    } cases[] = {
        {"record", [](ModelWorld& w) { recordWith(w, "active", 10); }, ReferralState::active},
        {"banned record", [](ModelWorld& w) { recordWith(w, "banned", 10); }, ReferralState::active},
        {"no record", [](ModelWorld&) {}, ReferralState::notRegistered},
        {"refused token", [](ModelWorld& w) { w.context.token = "tok-stale"; }, ReferralState::error},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelWorld w;
        // The cache is never read: a stored record does not show.
        w.service->store(ReferralInfo{"CACHED", "L"});
        EXPECT_EQ(w.model->stateValue(), ReferralState::loading);
        c.arrange(w);
        w.model->load();
        // Checked before any waiting, while the answer cannot have been handled yet.
        EXPECT_EQ(w.model->stateValue(), ReferralState::loading);
        ASSERT_TRUE(eventually([&] { return w.model->stateValue() != ReferralState::loading; }));
        EXPECT_EQ(w.model->stateValue(), c.state);
    }
}

TEST(ReferralViewModel, ARefreshKeepsTheFiguresUntilItsOutcome)
{
    ModelWorld w;
    recordWith(w, "active", 10);
    w.model->load();
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::active; }));

    // Active: no spinner while refreshing; a failure then shows the error.
    w.fake.answer(ReferralService::query(), Answer::errors(QJsonArray{FakeAccountService::errorEntry("db-7 down")}));
    w.model->load();
    EXPECT_EQ(w.model->stateValue(), ReferralState::active);
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::error; }));
    // The old figures are dropped together with the active state, so none remain behind the error.
    EXPECT_EQ(w.model->info(), std::nullopt);

    // Error and notRegistered go back to the spinner.
    w.fake.serveReferrals(ReferralService::query(), "tok-1");
    // Serving alone would bring back the record set at the start, so the record is removed as
    // well.
    w.fake.setReferral("veskruzav", std::nullopt);
    w.model->load();
    EXPECT_EQ(w.model->stateValue(), ReferralState::loading);
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::notRegistered; }));
    w.model->load();
    EXPECT_EQ(w.model->stateValue(), ReferralState::loading);
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::notRegistered; }));
}

TEST(ReferralViewModel, ErrorTextsAreTheApplicationsOwn)
{
    // Each answer carries internal wording, such as a host name, an HTML page or a token message.
    // Comparing the whole text proves that none of it gets through.
    const struct {
        const char* name;
        Answer answer;
        const char* text;
    } cases[] = {
        {"service error", Answer::errors(QJsonArray{FakeAccountService::errorEntry("db-7 down at 10.0.0.3")}),
         "Vesk ID couldn't give your referral details right now."},
        {"status", Answer::raw(503, "<html>maintenance by ops team</html>"),
         "Vesk ID couldn't give your referral details right now."},
        {"unauthorised", Answer::raw(401, R"({"errors":[{"message":"token abc expired"}]})"),
         "Your sign-in has expired. Sign in again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModelWorld w;
        w.fake.answer(ReferralService::query(), c.answer);
        w.model->load();
        ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::error; }));
        EXPECT_EQ(w.model->errorMessage(), QString::fromUtf8(c.text));
    }
    // No answer at all.
    ModelWorld w;
    // Nothing is expected to listen on this local port, so the connection itself fails. The
    // service refers to the client and the model's environment points to the service, so replacing
    // the client means rebuilding all three, in this order.
    w.client = std::make_unique<GraphQLClient>(w.context, w.platform.clock(), &w.analytics, QUrl("http://127.0.0.1:1/"));
    w.service = std::make_unique<ReferralService>(*w.client, w.defaults(), w.platform.clock());
    w.model = std::make_unique<ReferralViewModel>(w.environment());
    w.model->load();
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::error; }));
    EXPECT_EQ(w.model->errorMessage(), "Couldn't reach Vesk ID. Check your internet connection.");
}

TEST(ReferralViewModel, TheFiguresAndWhatTheScreenOffers)
{
    // Withdrawing needs both an active status and a balance above zero: active with 0 and
    // suspended with 25.75 are each refused. An unknown status such as "paused" shows a dash and
    // still counts as a record.
    const struct {
        const char* status;
        double balance;
        const char* statusText;
        bool canWithdraw;
        const char* earnings;
        const char* balanceText;
    } cases[] = {
        // The service names no currency: its amounts show as bare numbers.
        {"active", 10, "Active", true, "1,234.5", "10"},
        {"active", 0, "Active", false, "1,234.5", "0"},
        {"suspended", 25.75, "Suspended", false, "1,234.5", "25.75"},
        {"banned", 5, "Banned", false, "1,234.5", "5"},
        {"paused", 5, "—", false, "1,234.5", "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ModelWorld w;
        const QJsonObject figures = FakeAccountService::referralFigures("ABC123", c.balance, c.status);
        w.fake.setReferral("veskruzav", figures);
        w.model->load();
        ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::active; }));
        EXPECT_EQ(w.model->statusText(), QString::fromUtf8(c.statusText));
        EXPECT_EQ(w.model->canWithdraw(), c.canWithdraw);
        // Counts are shown without grouping, unlike the earnings: 1500 here, but 1,234.5 below.
        EXPECT_EQ(w.model->registrations(), "1500");
        EXPECT_EQ(w.model->purchases(), "3");
        EXPECT_EQ(w.model->totalEarnings(), QString::fromUtf8(c.earnings));
        EXPECT_EQ(w.model->availableBalance(), QString::fromUtf8(c.balanceText));
        // Sharing does not depend on the status; it stays possible for suspended and banned
        // accounts.
        EXPECT_TRUE(w.model->canShare());
        // The trial's line names neither the code nor an amount.
        const QString line = w.model->stateLine();
        EXPECT_TRUE(line.startsWith("referral: active status=")) << line.toStdString();
        EXPECT_FALSE(line.contains("ABC123") || line.contains("1234") || line.contains("25.75")) << line.toStdString();
    }
}

TEST(ReferralViewModel, ThePagesOpenOneAtATimeAndReloadOnReturn)
{
    ModelWorld w;
    recordWith(w, "active", 10);
    w.model->screenShown();
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::active; }));
    EXPECT_EQ(w.queries(), 1);
    EXPECT_EQ(w.model->dashboardURL(), QUrl("https://id.example.com/referral/dashboard?product=veskruzav"));
    EXPECT_EQ(w.model->withdrawURL(), QUrl("https://id.example.com/referral/withdraw"));
    EXPECT_EQ(w.model->registerURL(), QUrl("https://id.example.com/referral/register"));

    // Only the first call opens a page. While its return is awaited, the second call and the
    // withdrawal do nothing.
    w.model->viewDashboard();
    w.model->viewDashboard();
    w.model->withdraw();
    EXPECT_EQ(w.opened, QList<QUrl>{w.model->dashboardURL()});
    // Nothing reloaded meanwhile: a load of its own, told apart by its figures, is the only query since.
    loadMarked(w, 20);
    // One query from showing the screen and one from the marked load.
    EXPECT_EQ(w.queries(), 2);
    // The return loads twice: once for the screen's activation, once for the page's own wait.
    w.becomeActive();
    // The two loads on return bring the count from 2 to 4.
    ASSERT_TRUE(eventually([&] { return w.queries() == 4; }));
    // The refused calls leave no event: the dashboard appears once and the withdrawal not at all.
    EXPECT_EQ(w.events(), (QStringList{"referral_program_screen_viewed", "referral_view_dashboard"}));

    w.model->withdraw();
    EXPECT_EQ(w.opened.last(), w.model->withdrawURL());
    // A return that never comes: the wait ends on the clock, nothing reloads, the next page opens.
    w.platform.clock().advance(ReferralWebOpener::returnTimeout);
    // The wait has just run out on the clock. Had it not, this call would be ignored and the count
    // below would stay at 2.
    w.model->viewDashboard();
    EXPECT_EQ(w.opened.size(), 3);
    loadMarked(w, 30);
    // Four queries from before plus the marked load; the timeout added none.
    EXPECT_EQ(w.queries(), 5);
}

TEST(ReferralViewModel, EachActionOnlyWhereTheScreenOffersIt)
{
    ModelWorld w;
    w.model->load();
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::notRegistered; }));
    // Without a record there is no dashboard, balance or code, so these three calls must leave no
    // page and no event behind.
    w.model->viewDashboard();
    w.model->withdraw();
    w.model->copyCode();
    EXPECT_TRUE(w.opened.isEmpty());
    w.model->join();
    EXPECT_EQ(w.opened, QList<QUrl>{QUrl("https://id.example.com/referral/register")});
    EXPECT_EQ(w.events(), QStringList{"referral_register"});

    // Without an environment nothing is loaded, opened or copied.
    ReferralEnvironment::install(std::nullopt);
    // Built without an argument, the model relies on the installed environment, which has just
    // been removed.
    ReferralViewModel bare;
    bare.load();
    // The error is there at once; no answer has to be awaited.
    EXPECT_EQ(bare.stateValue(), ReferralState::error);
    bare.join();
    bare.copyLink();
    // The one page is from the earlier join, so the bare model opened nothing.
    EXPECT_EQ(w.opened.size(), 1);
    EXPECT_TRUE(w.clipboard.isEmpty());
}

TEST(ReferralViewModel, CopiesConfirmOnTheClock)
{
    ModelWorld w;
    recordWith(w, "active", 10);
    w.model->load();
    ASSERT_TRUE(eventually([&] { return w.model->stateValue() == ReferralState::active; }));
    auto& clock = w.platform.clock();

    w.model->copyCode();
    EXPECT_EQ(w.clipboard, "ABC123");
    EXPECT_EQ(w.model->copyToast(), "Copied!");
    // The toast is already gone at exactly 1.6 s, so the end of the period is not part of it.
    clock.advance(1600ms);
    EXPECT_EQ(w.model->copyToast(), "");
    // Copying the code never gives the link its copied look.
    EXPECT_FALSE(w.model->isLinkCopied());

    // Two copies of the link a second apart: the toast ends 1.6 s after the first, the look 1.6 s after
    // the second.
    w.model->copyLink();
    // Counted from the first copy, the second comes at 1000 ms. The toast still shows at 1599 ms
    // and is gone at 1600; the copied look still holds at 2599 ms and ends at 2600.
    EXPECT_EQ(w.clipboard, "https://id.example.com/r/ABC123");
    EXPECT_TRUE(w.model->isLinkCopied());
    clock.advance(1s);
    w.model->copyLink();
    clock.advance(599ms);
    EXPECT_EQ(w.model->copyToast(), "Copied!");
    clock.advance(1ms);
    EXPECT_EQ(w.model->copyToast(), "");
    clock.advance(999ms);
    EXPECT_TRUE(w.model->isLinkCopied());
    clock.advance(1ms);
    EXPECT_FALSE(w.model->isLinkCopied());
    EXPECT_EQ(w.model->copyToast(), "");
    // Both link copies are recorded, although the second did not prolong the toast.
    EXPECT_EQ(w.events(), (QStringList{"referral_code_copied", "referral_link_copied", "referral_link_copied"}));
}
