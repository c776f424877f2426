/*
 * Checks what pressing "Continue" on the VPN and Tor step writes to the preferences. The model
 * knows only a callback that takes a guard name and a flag; the test joins it to setRuzavEnabled,
 * which updates the stored guards and announces a policy change. Choices stay inside the model
 * until continueTapped() passes on the last one.
 */
#include "onboarding/VpnTorBlockModel.h"

#include "account/DeviceRoleStore.h"
#include "blocking/RedavPreferences.h"
#include "platform/Defaults.h"

#include "support/TestPlatform.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// "Continue" switches the user's guard to the choice made last (blocking unless changed), through the
// guard switch that refuses on a child's Mac, and acts once however often it is clicked.
TEST(VpnTorBlockModel, ContinueStoresTheLastChoiceOnce)
{
    struct Case {
        const char* name;
        DeviceRole role;
        bool storedBefore;
        // With {false, true, false, true} four clicks end on true, so the guard is stored with a
        // single policy change. An empty list leaves the model's initial true in force.
        QList<bool> choices; // the card clicks, in order
        bool storedAfter;
        int policyChanges;
    };
    const Case cases[] = {
        {"untouched blocks", DeviceRole::personal, false, {}, true, 1},
        {"allow removes the guard", DeviceRole::personal, true, {false}, false, 1},
        {"allow when it was off writes nothing", DeviceRole::personal, false, {false}, false, 0},
        {"only the last choice counts", DeviceRole::fleet, false, {false, true, false, true}, true, 1},
        {"a child's Mac stores nothing", DeviceRole::familyChild, false, {}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPlatform platform;
        DeviceRoleStore(platform->keychain()).write(c.role);
        RedavPreferences preferences(platform->standardDefaults(), DeviceRoleStore(platform->keychain()),
                                     platform->defaultCenter(), [] { return true; });
        // Written straight to the defaults and before the observer exists, so this preparation is
        // not counted as a policy change.
        if (c.storedBefore)
            platform->standardDefaults().set(RedavPreferences::enabledGuardsKey, QStringList{VpnTorBlockModel::guard});
        int policyChanges = 0;
        auto observer = platform->defaultCenter().addObserver("veskBlockingPolicyChanged",
                                                              [&](const platform::Notification&) { ++policyChanges; });
        // Counts calls, not effects: on the child's device the callback still runs once, while the
        // preferences refuse and policyChanges stays 0.
        int switches = 0;
        VpnTorBlockModel model(VpnTorBlockModel::Environment{[&](const QString& guard, bool on) {
            ++switches;
            preferences.setRuzavEnabled(guard, on);
        }});
        QSignalSpy completed(&model, &VpnTorBlockModel::completed);
        EXPECT_TRUE(model.blocks());
        for (bool choice : c.choices)
            model.setBlocks(choice);
        EXPECT_EQ(policyChanges, 0) << "a choice alone stores nothing";
        model.continueTapped();
        model.continueTapped();
        EXPECT_EQ(completed.count(), 1);
        EXPECT_EQ(switches, 1);
        EXPECT_EQ(preferences.userEnabledGuards().contains(VpnTorBlockModel::guard), c.storedAfter);
        EXPECT_EQ(policyChanges, c.policyChanges);
    }
}
