#include "onboarding/SafeInternetStepModel.h"

#include "backend/OnboardingAnalytics.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "session/SessionTestSupport.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

// The step over the application's own account manager (against the fake account service), built the
// way the composition root builds it; the network-pane guard's pauses are recorded.
class SafeInternetStepAccount : public SessionTest {
protected:
    std::unique_ptr<SafeInternetStepModel> makeStep()
    {
        SafeInternetStepEnvironment environment = SafeInternetStepEnvironment::over(
            t.platform(), *manager,
            SafeInternetStrictRule(DeviceRoleStore(t->keychain()), [] { return QSet<QString>(); },
                                   [] { return QSet<QString>(); }),
            nullptr);
        environment.pauseNetworkGuard = [this](bool paused) { pauses << paused; };
        auto step = std::make_unique<SafeInternetStepModel>(std::move(environment));
        QObject::connect(step.get(), &SafeInternetStepModel::completed, [this](bool on) { completions << on; });
        return step;
    }

    QList<bool> pauses;
    QList<bool> completions;
};

} // namespace

// The account's sign-out ends the guard's pause while the step is shown; a sign-in that fails before
// (no session yet) is no sign-out.
TEST_F(SafeInternetStepAccount, TheAccountsSignOutEndsTheGuardsPause)
{
    start({DeviceRole::personal, QStringLiteral("access-1"), QStringLiteral("refresh-1"),
           profileOf("u1", "Ana", std::nullopt)});
    ASSERT_TRUE(manager->isAuthenticated());
    auto step = makeStep();
    step->appeared();
    EXPECT_EQ(pauses, QList<bool>{true});
    ASSERT_TRUE(awaitTask(manager->logout()).ok());
    drain();
    EXPECT_FALSE(manager->isAuthenticated());
    EXPECT_EQ(pauses, (QList<bool>{true, false}));
    EXPECT_TRUE(completions.isEmpty());
}

// "Sign in to Continue" on a Mac already signed in completes the step at once through the account
// manager's sign-in; the events carry the shared onboarding funnel's common properties.
TEST_F(SafeInternetStepAccount, ASignedInAccountCompletesTheStep)
{
    start({DeviceRole::personal, QStringLiteral("access-1"), QStringLiteral("refresh-1"),
           profileOf("u1", "Ana", std::nullopt)});
    ResolverStore(defaults(), t.clock()).seedPresets();
    OnboardingAnalytics funnel(defaults(), t->defaultCenter(), analytics,
                               {{"screen_time", "safe_internet"}, "en", "2.1", [] { return false; }});
    OnboardingAnalytics::setShared(&funnel);
    const struct Unshare {
        ~Unshare() { OnboardingAnalytics::setShared(nullptr); }
    } unshare;
    funnel.trackStep("safe_internet");
    auto step = makeStep();
    step->appeared();
    drain();
    step->signIn();
    drain();
    EXPECT_EQ(completions, QList<bool>{false});
    EXPECT_EQ(pauses, (QList<bool>{true, false}));
    const auto events = t->analytics().events();
    ASSERT_FALSE(events.isEmpty());
    EXPECT_EQ(events.last().name, "onboard_login_succeeded");
    EXPECT_EQ(events.last().properties.value("step_name"), "safe_internet");
    EXPECT_EQ(events.last().properties.value("step_index"), 2);
}

namespace {

// The "state" item of the return address in the sign-in page the browser was given.
QString signInStateOf(const QUrl& page)
{
    const QUrl back(QUrlQuery(page).queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded));
    return QUrlQuery(back).queryItemValue(QStringLiteral("state"));
}

// One way a sign-in fails, and the line the failure sheet gives for it.
struct SignInFailureCase {
    enum class Way { cancel, noBrowser, callback };
    const char* name;
    Way way;
    const char* callbackQuery; // after "state=…", for Way::callback
    void (*service)(FakeAccountService&);
    const char* reason;
};

void serviceAsIs(FakeAccountService&) {}

const SignInFailureCase signInFailureCases[] = {
    {"CancelledInTheWaitingCard", SignInFailureCase::Way::cancel, "", serviceAsIs,
     "The sign-in in the browser was cancelled or took too long."},
    {"NoBrowserToOpen", SignInFailureCase::Way::noBrowser, "", serviceAsIs, "Vesk Redav couldn't open your web browser."},
    {"ACallbackWithoutAToken", SignInFailureCase::Way::callback, "", serviceAsIs,
     "The browser came back without a valid sign-in. Please try again."},
    {"ACallbackWithAnEmptyToken", SignInFailureCase::Way::callback, "&token=", serviceAsIs,
     "The browser came back without a valid sign-in. Please try again."},
    {"TheServicesOwnMessage", SignInFailureCase::Way::callback, "&token=access-9",
     [](FakeAccountService& s) {
         s.answer(VeskIdGraphQLQueries::getMe,
                  FakeAccountService::Answer::errors({FakeAccountService::errorEntry("This account is suspended.")}));
     },
     "This account is suspended."},
    {"TheServiceFailing", SignInFailureCase::Way::callback, "&token=access-9",
     [](FakeAccountService& s) { s.answer(VeskIdGraphQLQueries::getMe, FakeAccountService::Answer::raw(503, "down")); },
     "The account service is having a problem. Please try again later."},
    {"TheServiceRefusingTheSession", SignInFailureCase::Way::callback, "&token=access-9",
     [](FakeAccountService& s) { s.answer(VeskIdGraphQLQueries::getMe, FakeAccountService::Answer::raw(401, "")); },
     "The account service didn't accept this sign-in. Please sign in again."},
    {"TheServiceOutOfReach", SignInFailureCase::Way::callback, "&token=access-9",
     [](FakeAccountService& s) { s.stop(); },
     "Vesk Redav couldn't reach the account service. Check your internet connection and try again."},
};

class SafeInternetStepSignInFailure : public SafeInternetStepAccount,
                                      public ::testing::WithParamInterface<SignInFailureCase> {};

} // namespace

// A sign-in that fails says why on the failure sheet: the account service's own message where it sends
// one, otherwise what went wrong on the way (the browser, the callback, the connection, the service).
TEST_P(SafeInternetStepSignInFailure, TheSheetSaysWhy)
{
    const SignInFailureCase& c = GetParam();
    start();
    c.service(service);
    opener.setRefusing(c.way == SignInFailureCase::Way::noBrowser);
    auto step = makeStep();
    step->appeared();
    step->signIn();
    drain();
    if (c.way == SignInFailureCase::Way::cancel)
        flow->cancelBrowserFlows();
    if (c.way == SignInFailureCase::Way::callback) {
        ASSERT_FALSE(opener.opened().isEmpty());
        const QString state = signInStateOf(opener.opened().last());
        ASSERT_FALSE(state.isEmpty());
        ASSERT_TRUE(flow->handleCallback(QUrl(QStringLiteral("%1://auth?state=%2%3")
                                                  .arg(QString::fromLatin1(scheme), state,
                                                       QString::fromLatin1(c.callbackQuery)))));
    }
    ASSERT_TRUE(eventually([&] { return step->result()->isShown(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(step->result()->isFailure());
    EXPECT_EQ(step->result()->title(), "Login Failed");
    EXPECT_EQ(step->result()->subtitle(), QString::fromUtf8(c.reason));
    EXPECT_FALSE(manager->isAuthenticated());
    EXPECT_TRUE(completions.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, SafeInternetStepSignInFailure, ::testing::ValuesIn(signInFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });
