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
#include "backend/RestrictionRepository.h"
#include "platform/MemoryKeychain.h"
#include "platform/UrlOpener.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

namespace {

// Wires the application's account classes together as one signed-in program would hold them, with
// an in-memory keychain and an opener that records addresses instead of launching a browser. The
// coordinator, the GraphQL client and the SDK all get the same service address. They refer to each
// other by reference or pointer, so the order in which they are built and destroyed matters.
class SignInRoadTest : public LocalAccountServiceTest {
protected:
    void SetUp() override
    {
        LocalAccountServiceTest::SetUp();
        // The road is built on the service's address, known once it listens.
        coordinator = std::make_unique<RefreshCoordinator>(keychain, platform.clock(), service->rootAddress());
        // Needs the coordinator above, and is itself needed by the client below, which the SDK
        // takes in turn.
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
        // Closes a circle: the context needs the SDK's token, while the SDK needs a client built
        // on the context. It is therefore set last. The token is looked up on each call, so one
        // obtained by a later login() is used without wiring anything again.
        context->setAccessTokenSource([this]() -> std::optional<QString> { return sdk->authState().accessToken(); });
    }

    // What a person does in the browser the application opened: the page, then its form.
    HttpAnswer useTheBrowser(const QString& action)
    {
        // login() has to be started before this helper is called, since last() needs an opened
        // address in the list.
        EXPECT_EQ(opener.opened().size(), 1);
        const QUrl page = opener.opened().last();
        const HttpAnswer shown = httpCall(network, "GET", page);
        EXPECT_EQ(shown.status, 200);
        // The return address comes from the page the application opened, so it carries the state
        // of that sign-in and not the fixture's s1. It is fully decoded because formBody() encodes
        // it again; left encoded, %3D would go out as %253D.
        return signIn(QStringLiteral("ana@example.com"), QStringLiteral("a good password"), action,
                      QUrlQuery(page).queryItemValue(QStringLiteral("returnUrl"), QUrl::FullyDecoded));
    }

    // Declared before `flow`, whose initializer uses it; `platform` likewise precedes `analytics`
    // and `flow`.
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
    // Last in the list, so it is destroyed first, while everything its services point to is still
    // alive. The service itself belongs to the base class and outlives all of these.
    std::unique_ptr<VeskIdSDK> sdk;
};

} // namespace

TEST_F(SignInRoadTest, TheApplicationSignsInWithANewAccountAndRegistersThisComputer)
{
    // Started but not waited for here: the login completes with the callback that is handed to
    // `flow` further down, so waiting at this point would never get there.
    auto pending = captureTask(sdk->login());
    const HttpAnswer signedIn = useTheBrowser(QStringLiteral("create"));
    ASSERT_EQ(signedIn.status, 303) << signedIn.body.toStdString();
    // Stands in for the operating system, which would deliver the redirect's address to the
    // application that registered the scheme.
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
    // A fresh OrgSyncService over the same keychain and defaults reads the id back, which shows
    // that the login stored it and did not just keep it in the SDK.
    EXPECT_EQ(OrgSyncService(keychain, platform->standardDefaults()).deviceRecordId(), state->devices.first().id);
}

// Two sessions meet here: the parent's, held by the SDK and used through the repository, and the
// child computer's, whose token comes from pairing and is passed by hand to graphQL().
TEST_F(SignInRoadTest, ASignedInParentBlocksASiteOnAPairedChildsComputerThroughTheApplicationsRepository)
{
    auto pending = captureTask(sdk->login());
    ASSERT_TRUE(flow.handleCallback(QUrl(QString::fromUtf8(useTheBrowser(QStringLiteral("create")).location))));
    ASSERT_TRUE(QCoro::waitFor(pending).ok());

    // A child's computer, paired with this parent's account.
    const HttpAnswer issued = postJson(QStringLiteral("api/v1/pairing/device-code"),
                                       {{"client_id", "VeskRuzav-macos"}, {"pairing_type", "child"}, {"device_type", "MAC"},
                                        {"unique_device_id", "CHILD-MAC"}, {"child_name", "Sami"}, {"lock_pin", "482913"}});
    // Pairing takes three calls in this order: the child's computer asks for a code, the parent
    // confirms it with the account's email and password, and the redeem call below exchanges the
    // code and its mint_secret for a token and a device id. The credentials must be those
    // useTheBrowser() created the account with.
    ASSERT_EQ(postForm(QStringLiteral("pair"), {{"code", issued.json()["code"].toString()},
                                                {"email", "ana@example.com"},
                                                {"password", "a good password"}})
                  .status,
              200);
    const HttpAnswer paired = postJson(QStringLiteral("api/v1/pairing/redeem"),
                                       {{"client_id", "VeskRuzav-macos"}, {"device_type", "MAC"}, {"code", issued.json()["code"]},
                                        {"mint_secret", issued.json()["mint_secret"]}, {"unique_device_id", "CHILD-MAC"},
                                        {"device_name", "Sami's Mac"}});
    ASSERT_EQ(paired.status, 200);
    const QString child = paired.json()["device"]["id"].toString();

    // Works with the parent's rights, because `client` takes its token from the SDK through the
    // context.
    RestrictionRepository repository(*client);
    const auto added = QCoro::waitFor(captureTask(repository.addBlockedUrl({child}, QStringLiteral("example.com"))));
    ASSERT_TRUE(added.ok()) << added.what();
    // ok() tells only that the call went through; the value is the service's own verdict on the
    // write.
    EXPECT_TRUE(*added.value);
    const auto read = QCoro::waitFor(captureTask(repository.fetchRestrictions(child)));
    ASSERT_TRUE(read.ok()) << read.what();
    ASSERT_EQ(read.value->size(), 1);
    ASSERT_EQ(read.value->first().restrictedItems.size(), 1);
    EXPECT_EQ(read.value->first().restrictedItems.first().value, QStringLiteral("example.com"));
    // The first write brings the revision to 1, and the child's check-in below has to report the
    // same number.
    EXPECT_EQ(read.value->first().rev, 1);
    // A computer that is not one of this parent's children is not written.
    const auto refused = QCoro::waitFor(captureTask(repository.addBlockedUrl({QStringLiteral("device-other")}, QStringLiteral("x.org"))));
    // The refusal may arrive as an error or as a plain false. ok() is tested first so that the
    // value is read only when there is one.
    EXPECT_TRUE(!refused.ok() || !*refused.value);

    // The child's computer sees the new revision at its check-in, and the row in its own read.
    const QString childToken = paired.json()["token"].toString();
    // The selection { x } names none of the fields read from the answer: these checks rely on the
    // service answering by operation, whatever the selection asks for.
    EXPECT_EQ(graphQL(QStringLiteral("mutation OrgDeviceCheckIn($uniqueDeviceId: String!) { x }"), childToken,
                      {{"uniqueDeviceId", "CHILD-MAC"}})
                  .json()["data"]["orgDeviceCheckIn"]["restrictionsRev"].toInt(),
              1);
    const QJsonArray rows = graphQL(QStringLiteral("query GetDeviceRestrictions($deviceId: ID!) { x }"), childToken,
                                    {{"deviceId", child}})
                                .json()["data"]["device"]["restrictions"].toArray();
    // Fatal, because the lines below index the first row.
    ASSERT_EQ(rows.size(), 1);
    // The removal attempted next uses this row's real id and the child's own device id, so its
    // FORBIDDEN is about who is asking and not about an unknown row.
    EXPECT_EQ(rows[0]["restrictedItems"][0]["value"].toString(), QStringLiteral("example.com"));
    // The child's own session never writes them.
    EXPECT_EQ(graphQL(QStringLiteral("mutation RemoveRestriction($deviceIds: [ID!]!) { x }"), childToken,
                      {{"deviceIds", QJsonArray{child}}, {"restrictionId", rows[0]["id"]}})
                  .json()["errors"][0]["extensions"]["code"].toString(),
              QStringLiteral("FORBIDDEN"));
}
