#pragma once

// The organisation sync's world in a test: a private platform on a manual clock, the fake account
// service's GraphQL endpoint on 127.0.0.1 with the real client in front of it, and the answers to the
// sync's gates (role, session, record id, random draws) as plain fields the test sets.

#include "account/AccountGraphQLContext.h"
#include "account/ParentUnlock.h"
#include "account/RefreshCoordinator.h"
#include "backend/GraphQLClient.h"
#include "organisation/OrgSyncContext.h"

#include "support/FakeAccountService.h"
#include "support/FakeAccountServiceTasks.h"
#include "support/TestPlatform.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

struct OrgTestWorld {
    OrgTestWorld()
    {
        started = service.start();
        coordinator = std::make_unique<RefreshCoordinator>(t->keychain(), t.clock(), service.rootAddress());
        context = std::make_unique<AccountGraphQLContext>(t->keychain(), t->standardDefaults(), *coordinator, &unlock);
        context->setAccessTokenSource([] { return std::optional<QString>(QStringLiteral("session-token")); });
        client = std::make_unique<GraphQLClient>(*context, t.clock(), nullptr, service.rootAddress());
    }

    OrgSyncContext syncContext()
    {
        return OrgSyncContext{
            t.clock(),
            t->standardDefaults(),
            *client,
            [this] { return role; },
            [this] { return accessToken; },
            [this] { return refreshToken; },
            [this] { return recordId; },
            [this](double low, double high) {
                draws.append({low, high});
                return low + draw * (high - low);
            },
        };
    }

    // The variables of every "/graphql" request that carried `query`, in order.
    QList<QJsonObject> variablesOf(const QString& query) const
    {
        QList<QJsonObject> found;
        for (const auto& request : service.graphQLRequests()) {
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            if (body.value("query").toString() == query)
                found.append(body.value("variables").toObject());
        }
        return found;
    }
    // The operation names of every "/graphql" request, in order.
    QStringList operations() const
    {
        QStringList names;
        for (const auto& request : service.graphQLRequests())
            names.append(GraphQLClient::operationName(QJsonDocument::fromJson(request.body).object().value("query").toString()));
        return names;
    }

    static FakeAccountService::Answer success(const QString& member)
    {
        return FakeAccountService::Answer::data(QJsonObject{{member, QJsonObject{{"success", true}}}});
    }

    platform::Defaults& defaults() { return t->standardDefaults(); }
    QDateTime now() { return t.clock().now(); }

    TestPlatform t;
    FakeAccountService service;
    bool started = false;
    ParentUnlock unlock;
    std::unique_ptr<RefreshCoordinator> coordinator;
    std::unique_ptr<AccountGraphQLContext> context;
    std::unique_ptr<GraphQLClient> client;

    DeviceRole role = DeviceRole::fleet;
    bool accessToken = true;
    bool refreshToken = true;
    std::optional<QString> recordId = QStringLiteral("rec-1");
    double draw = 0.5; // where in [low, high] every random draw lands
    QList<std::pair<double, double>> draws;
};
