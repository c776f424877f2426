/*
 * Joins a GraphQL client and the referral service to a fake server and a test platform, so that
 * tests run the real path from model to request. A test sets answers on the fake and the token on
 * the context, acts through the service or a model, and then reads the recorded pages, clipboard,
 * events and query count. The environment holds plain pointers and functions that refer to this
 * world, so the world must outlive whatever is built from it.
 */
#pragma once

#include "backend/AnalyticsManager.h"
#include "backend/GraphQLClient.h"
#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "profile/ReferralEnvironment.h"
#include "profile/ReferralService.h"

#include "support/Eventually.h"
#include "support/FakeAccountService.h"
#include "support/TestPlatform.h"

#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

// A signed-in account ("tok-1") on a personal Mac, the account service's fake serving the referral
// query, and the referral service with its environment over them: pages open into a list, the clipboard
// is a text, and the events are recorded.
struct ReferralTestWorld {
    // The token can be changed in the middle of a test. There is no refresh token and a refresh
    // only ever gives a transient outcome, so a refused token stays refused.
    struct Context final : GraphQLAccountContext {
        std::optional<QString> token = QStringLiteral("tok-1");
        std::optional<QString> accessToken() override { return token; }
        std::optional<QString> parentUnlockToken() override { return std::nullopt; }
        void endParentUnlock() override {}
        DeviceRole deviceRole() override { return DeviceRole::personal; }
        bool hasRefreshToken() override { return false; }
        QCoro::Task<RefreshTokenFlow::Outcome> refreshSession() override { co_return RefreshTokenFlow::Outcome::transient; }
        QString deviceId() override { return QStringLiteral("DEVICE-1"); }
    };

    ReferralTestWorld()
    {
        // A constructor cannot use the fatal ASSERT macros, which return from the function. The
        // fake starts before its address is handed to the client.
        EXPECT_TRUE(fake.start());
        fake.serveReferrals(ReferralService::query(), QStringLiteral("tok-1"));
        client = std::make_unique<GraphQLClient>(context, platform.clock(), &analytics, fake.rootAddress());
        service = std::make_unique<ReferralService>(*client, platform->standardDefaults(), platform.clock());
    }

    ReferralEnvironment environment()
    {
        ReferralEnvironment env;
        env.service = service.get();
        env.clock = &platform.clock();
        env.defaultCenter = &platform->defaultCenter();
        env.analytics = &analytics;
        env.openUrl = [this](const QUrl& url) {
            // The address is recorded even when refuseOpening makes the call report failure.
            opened.append(url);
            return !refuseOpening;
        };
        env.pasteboard = [this](const QString& text) { clipboard = text; };
        env.accountRoot = [] { return QUrl(QStringLiteral("https://id.example.com/")); };
        return env;
    }

    void becomeActive() { platform->defaultCenter().post(QStringLiteral("NSApplicationDidBecomeActiveNotification")); }

    QStringList events() const
    {
        QStringList names;
        for (const auto& event : const_cast<ReferralTestWorld*>(this)->platform->analytics().events())
            names << event.name;
        return names;
    }
    int queries() const { return fake.count(ReferralService::query()); }
    platform::Defaults& defaults() { return platform->standardDefaults(); }

    // The order of these members matters: analytics is built from the platform, and the client and
    // service are destroyed before the objects they were given.
    TestPlatform platform;
    Context context;
    AnalyticsManager analytics{platform->analytics()};
    FakeAccountService fake;
    std::unique_ptr<GraphQLClient> client;
    std::unique_ptr<ReferralService> service;
    QList<QUrl> opened;
    bool refuseOpening = false;
    QString clipboard;
};
