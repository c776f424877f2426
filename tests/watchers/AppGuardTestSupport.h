#pragma once

// A private world for the application guards: a fleet Mac (blocking active) with the blocking services,
// a granted accessibility permission, chat applications to launch and bring to the front, and a shield
// that records what it was asked to show.
#include "account/DeviceRoleState.h"
#include "account/DeviceRoleStore.h"
#include "account/ParentUnlock.h"
#include "blocking/BlockingServices.h"
#include "blocking/ShieldPresenter.h"
#include "watchers/AccessibilityPermissionManager.h"
#include "watchers/AppGuardLoop.h"

#include "support/RecordingShield.h"
#include "support/TestPlatform.h"

#include <QDateTime>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

struct GuardWorld {
    GuardWorld()
    {
        DeviceRoleStore(t->keychain()).write(DeviceRole::fleet);
        roles = std::make_unique<DeviceRoleState>(DeviceRoleStore(t->keychain()), t->standardDefaults(),
                                                  t->defaultCenter(), unlock);
        blocking = std::make_unique<BlockingServices>(t.platform(), *roles);
        t->simulatedAccessibility().setTrusted(true);
        permission = std::make_unique<AccessibilityPermissionManager>(t->simulatedAccessibility(), t->standardDefaults(),
                                                                      t->defaultCenter(), t.clock());
    }

    AppGuardServices services()
    {
        return AppGuardServices{t.clock(),          t->simulatedWorkspace(),          t->workspaceCenter(),
                                t->defaultCenter(), t->simulatedAccessibility(),      t->simulatedSyntheticEvents(),
                                *permission,        blocking->preferences,   blocking->orgPolicy,
                                shield};
    }

    // The user's own switch (posts "veskBlockingPolicyChanged" when it changes something).
    void setUserGuard(const char* guard, bool on) { blocking->preferences.setRuzavEnabled(QString::fromLatin1(guard), on); }
    // The organisation's guards, as its applier would write them.
    void setOrgGuards(const QStringList& guards)
    {
        t->standardDefaults().set(QStringLiteral("org_enabled_guards"), guards);
        t->defaultCenter().post(QStringLiteral("veskBlockingPolicyChanged"));
    }

    // Launches an application and brings it to the front.
    qint64 bringUp(const QString& bundleID, const QString& name = {})
    {
        const qint64 pid = t->simulatedWorkspace().launch({bundleID, name});
        t->simulatedWorkspace().activate(pid);
        return pid;
    }

    QList<platform::SyntheticEvent> keyPresses(qint64 pid) { return t->simulatedSyntheticEvents().keyPresses(pid); }

    TestPlatform t;
    ParentUnlock unlock;
    std::unique_ptr<DeviceRoleState> roles;
    std::unique_ptr<BlockingServices> blocking;
    std::unique_ptr<AccessibilityPermissionManager> permission;
    RecordingShield shield{t.clock()};
};

// After a guard acted at `acted`, the shield must wait 0.35 s, then cover `frame` for the application
// with `subject` and `reason`. Advances the clock of `world`.
inline void expectShieldAfterSettling(GuardWorld& world, const QDateTime& acted, const QString& subject,
                                      BlockReason reason, const QRectF& frame)
{
    using namespace std::chrono_literals;
    world.t.clock().advance(349ms);
    EXPECT_TRUE(world.shield.shown.isEmpty());
    world.t.clock().advance(1ms);
    ASSERT_EQ(world.shield.shown.size(), 1);
    const auto shown = world.shield.shown.first();
    EXPECT_EQ(shown.subject, subject);
    EXPECT_EQ(shown.reason, reason);
    EXPECT_EQ(shown.frame, frame);
    EXPECT_TRUE(shown.forApp);
    EXPECT_EQ(shown.at, acted.addMSecs(350));
}
