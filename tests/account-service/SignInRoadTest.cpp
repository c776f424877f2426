// The application's own sign-in road (its browser sign-in flow, account client and GraphQL client) against
// the local account service: the page a browser opens, the account made there, the callback the
// application takes, and the profile and device record it downloads afterwards.

#include "AccountServiceTestSupport.h"

#include "account/AccountGraphQLContext.h"
#include "account/BrowserSignIn.h"
#include "account/OrgSyncService.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "account/VeskIdSDK.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "platform/MemoryKeychain.h"
#include "platform/UrlOpener.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

namespace {

class SignInRoadTest : public LocalAccountServiceTest {
protected:
    void SetUp() override
    {
        LocalAccountServiceTest::SetUp();
        // The road is built on the service's address, known once it listens.
        coordinator = std::make_unique<RefreshCoordinator>(keychain, platform.clock(), service->rootAddress());
        context = std::make_unique<AccountGraphQLContext>(keychain, platform->standardDefaults(), *coordinator,
                                                          &parentUnlock);
        client = std::make_unique<GraphQLClient>(*context, platform.clock(), &analytics, service->rootAddress());
        VeskIdSDK::Services services;
        services.graphQLClient = client.get();
        services.keychain = &keychain;
        services.standardDefaults = &platform->standardDefaults();
        services.clock = &platform.clock();
        services.browserAuthFlow = &flow;
        services.refreshCoordinator = coordinator.get();
        services.parentUnlock = &parentUnlock;
        services.rootAddress = service->rootAddress();
        sdk = std::make_unique<VeskIdSDK>(VeskIdConfiguration{std::nullopt, QStringLiteral("vesk-ruzav"), scheme, std::nullopt},
                                          services);
        context->setAccessTokenSource([this]() -> std::optional<QString> { return sdk->authState().accessToken(); });
    }

    // What a person does in the browser the application opened: the page, then its form.
    HttpAnswer useTheBrowser(const QString& action)
    {
        EXPECT_EQ(opener.opened().size(), 1);
        const QUrl page = opener.opened().last();
        const HttpAnswer shown = httpCall(network, "GET", page);
        EXPECT_EQ(shown.status, 200);
        return signIn(QStringLiteral("ana@example.com"), QStringLiteral("a good password"), action,
                      QUrlQuery(page).queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded));
    }

    const QString scheme = QStringLiteral("com.quorle.veskruzav");
    TestPlatform platform;
    platform::MemoryKeychain keychain;
    ParentUnlock parentUnlock;
    AnalyticsManager analytics{platform->analytics()};
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    platform::RecordingUrlOpener opener;
    BrowserAuthFlow flow{platform.clock(), opener, scheme};
    std::unique_ptr<VeskIdSDK> sdk;
};

} // namespace

TEST_F(SignInRoadTest, TheApplicationSignsInWithANewAccountAndRegistersThisComputer)
{
    auto pending = captureTask(sdk->login());
    const HttpAnswer signedIn = useTheBrowser(QStringLiteral("create"));
    ASSERT_EQ(signedIn.status, 303) << signedIn.body.toStdString();
    ASSERT_TRUE(flow.handleCallback(QUrl(QString::fromUtf8(signedIn.location))));
    const auto result = QCoro::waitFor(pending);
    ASSERT_TRUE(result.ok()) << result.what();

    ASSERT_TRUE(sdk->userProfile());
    EXPECT_EQ(sdk->userProfile()->email, QStringLiteral("ana@example.com"));
    EXPECT_EQ(sdk->userProfile()->name, QStringLiteral("Ana"));
    const std::optional<account_state::State> state = service->store().read();
    ASSERT_TRUE(state);
    ASSERT_EQ(state->devices.size(), 1);
    EXPECT_EQ(state->devices.first().role, QStringLiteral("personal"));
    EXPECT_EQ(OrgSyncService(keychain, platform->standardDefaults()).deviceRecordId(), state->devices.first().id);
}
