/*
 * Drives the Safe Internet step's model against simulated platform services and keeps what it did
 * for the tests to read. The environment hands the model the simulated DNS manager, the defaults,
 * the clock and a set of callbacks, and the callbacks read and write the world's own fields. A
 * test shows the step with appear() and then acts through the helpers. Those that provoke an
 * answer from the DNS manager pump the event loop afterwards, because its completions arrive as
 * queued events.
 */
#pragma once

#include "onboarding/SafeInternetStepModel.h"

#include "account/DeviceRoleStore.h"
#include "platform/Analytics.h"
#include "platform/Defaults.h"
#include "safe-internet/OnceResult.h"
#include "safe-internet/ResolverStore.h"
#include "safe-internet/SafeInternetStrictRule.h"
#include "support/TestPlatform.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace safe_internet_step {

using platform::SimulatedDnsSettingsManager;
using Operation = SimulatedDnsSettingsManager::Operation;

// The step over a test platform with the resolver presets stored: a sign-in the test answers, a review
// flag and a sign-out it sets, and the network-pane guard's pauses recorded.
struct StepWorld {
    // With withEnvironment false the model gets an empty environment. A test can still call
    // environment(), alter the result and put its own model in place, as the daemon tests do; that
    // model then needs its own setRequiresSetup call and completed connection, since both belong
    // to the replaced object.
    explicit StepWorld(bool requiresSetup = false, bool withEnvironment = true)
    {
        store.seedPresets();
        if (withEnvironment)
            model = std::make_unique<SafeInternetStepModel>(environment());
        else
            model = std::make_unique<SafeInternetStepModel>(SafeInternetStepEnvironment{});
        model->setRequiresSetup(requiresSetup);
        QObject::connect(model.get(), &SafeInternetStepModel::completed, [this](bool on) { completions << on; });
    }

    // The callbacks capture this world by pointer, so it must stay where it is and outlive a model
    // built from the result.
    SafeInternetStepEnvironment environment()
    {
        SafeInternetStepEnvironment e;
        e.dnsSettings = &manager;
        e.standardDefaults = &t->standardDefaults();
        e.clock = &t.clock();
        e.defaultCenter = &t->defaultCenter();
        e.analytics = &t->analytics();
        e.commonProperties = [] {
            return QVariantMap{{"step_name", "safe_internet"}, {"level", "common"}, {"depth", "common"}};
        };
        e.makeLevelSelection = [this](QList<Resolver> servers, ProtectionLevel level) {
            return std::make_unique<ProtectionLevelSelectionModel>(
                std::move(servers), level,
                SafeInternetStrictRule(DeviceRoleStore(t->keychain()), [] { return QSet<QString>(); },
                                       [] { return QSet<QString>(); }),
                nullptr);
        };
        e.login = [this]() -> QCoro::Task<void> {
            ++logins;
            login = OnceResult<bool>();
            // The coroutine waits on a local held in its own frame, so a later sign-in that
            // replaces the member does not change which object this one awaits.
            const OnceResult<bool> answer = login;
            if (!co_await answer) {
                if (loginFailure)
                    std::rethrow_exception(loginFailure);
                throw std::runtime_error("sign-in cancelled");
            }
            signedIn = true;
        };
        e.isAuthenticated = [this] { return signedIn; };
        e.observeSignOut = [this](QObject*, std::function<void()> signedOut) {
            signOutHandlers.push_back(std::move(signedOut));
        };
        e.isUnderReview = [this] { return underReview; };
        // A new registration replaces the previous one here, while sign-out handlers accumulate.
        e.observeReview = [this](QObject*, std::function<void()> changed) { reviewChanged = std::move(changed); };
        e.pauseNetworkGuard = [this](bool paused) { pauses << paused; };
        return e;
    }

    // The manager's completions are queued: let them (and what they start) run.
    static void settle()
    {
        // A completion may start work that queues another event, so one pass could stop short. The
        // simulated clock is not moved; delayed steps need the test to advance it.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    Resolver preset(ProtectionLevel level) const
    {
        for (const Resolver& resolver : store.servers()) {
            if (resolver.level == level)
                return resolver;
        }
        // No stored preset has this level: the caller gets a default Resolver, not an error.
        return {};
    }

    // The recorded onboarding events' names, in order, and forgets them.
    QStringList takeEvents()
    {
        QStringList names;
        for (const auto& event : t->analytics().events())
            names << event.name;
        t->analytics().clear();
        return names;
    }
    QVariantMap lastProperties(const QString& name)
    {
        // The latest event of that name wins, and an empty map means none was recorded. Read this
        // before takeEvents(), which clears the record.
        QVariantMap found;
        for (const auto& event : t->analytics().events()) {
            if (event.name == name)
                found = event.properties;
        }
        return found;
    }

    void appear()
    {
        model->appeared();
        settle();
    }
    void chooseLevel(ProtectionLevel level)
    {
        model->setUp();
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(model->showProtectionSelectionSheet());
        ASSERT_NE(model->levelSelection(), nullptr);
        model->selectLevel(protectionLevelRawValue(level));
        settle();
    }
    void userEnables(bool enabled)
    {
        manager.setEnabledByUser(enabled);
        settle();
    }
    void signOutNow()
    {
        for (const auto& handler : signOutHandlers)
            handler();
    }

    // Declaration order matters: the manager reference and the store are built from the platform,
    // and the model comes last so that it is destroyed first, while everything its callbacks touch
    // still exists.
    TestPlatform t;
    SimulatedDnsSettingsManager& manager = t->simulatedDnsSettingsManager();
    ResolverStore store{t->standardDefaults(), t.clock()};
    OnceResult<bool> login;
    int logins = 0;
    // What a sign-in answered with false throws (none: an error the step cannot name).
    std::exception_ptr loginFailure;
    bool signedIn = false;
    bool underReview = false;
    std::function<void()> reviewChanged;
    std::vector<std::function<void()>> signOutHandlers;
    QList<bool> pauses;
    QList<bool> completions;
    std::unique_ptr<SafeInternetStepModel> model;
};

} // namespace safe_internet_step
