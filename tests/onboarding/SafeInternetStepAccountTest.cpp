#include "onboarding/SafeInternetStepModel.h"

#include "backend/OnboardingAnalytics.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "session/SessionTestSupport.h"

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
