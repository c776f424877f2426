#pragma once

// The whole request road of the account side against the fake account service: the refresh
// coordinator, the account context over a parent unlock and the test's own "signed-in" token, and the
// GraphQL client, on a private platform. Everything on the road keeps its items in `keychain`, whose
// answers a test may script.

#include "account/AccountGraphQLContext.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "account/SessionTokenStore.h"
#include "account/StorageKeys.h"
#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"

#include "ScriptedKeychain.h"
#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

class AccountRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.start());
        coordinator = std::make_unique<RefreshCoordinator>(keychain, platform.clock(), service.rootAddress());
        coordinator->setAccessTokenHandler([this](const QString& token) {
            signedInToken = token;
            store.write(StorageKeys::accessToken, token);
        });
        context = std::make_unique<AccountGraphQLContext>(keychain, platform->standardDefaults(),
                                                          *coordinator, &parentUnlock);
        context->setAccessTokenSource([this] { return signedInToken; });
        client = std::make_unique<GraphQLClient>(*context, platform.clock(), &analytics, service.rootAddress());
        client->setOnAuthFailure([this] { ++authFailures; });
    }

    // A stored session: access token `access`, refresh token `refresh`.
    void signIn(const QString& access, const QString& refresh)
    {
        signedInToken = access;
        store.write(StorageKeys::accessToken, access);
        store.write(StorageKeys::refreshToken, refresh);
    }

    int sessionItemsLeft()
    {
        int left = 0;
        for (QLatin1String account : StorageKeys::sessionAccounts)
            left += store.read(account).has_value();
        return left;
    }

    TestPlatform platform;
    ScriptedKeychain keychain;
    SessionTokenStore store{keychain, StorageKeys::sessionService};
    ParentUnlock parentUnlock;
    AnalyticsManager analytics{platform->analytics()};
    FakeAccountService service;
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;
    std::optional<QString> signedInToken;
    int authFailures = 0;
};
