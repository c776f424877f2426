#include "SafeInternetStepWorld.h"

#include "blocking/OrgPolicy.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

using namespace std::chrono_literals;

using namespace safe_internet_step;

// The whole road on both kinds of Mac: a level chosen, saved, the tutorial, the user enabling the
// configuration, the congratulations a second later, and the way out (Continue on a managed Mac, the
// sign-in on a personal one), with the events in order and the guard paused only in between.
TEST(SafeInternetStep, ChosenLevelToCompletionOnEachKindOfMac)
{
    for (const bool managed : {true, false}) {
        SCOPED_TRACE(managed ? "managed" : "personal");
        StepWorld w(managed);
        w.appear();
        EXPECT_EQ(w.pauses, QList<bool>{true});
        EXPECT_EQ(w.model->primaryAction(), "setUp");
        EXPECT_EQ(w.model->secondaryAction(), managed ? "" : "signIn");
        EXPECT_EQ(w.takeEvents(), QStringList{"onboard_safe_internet_viewed"});

        w.chooseLevel(ProtectionLevel::strong);
        EXPECT_FALSE(w.model->showProtectionSelectionSheet());
        EXPECT_TRUE(w.model->showHowTo());
        EXPECT_FALSE(w.model->isSavingDNS());
        EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
        ASSERT_TRUE(w.manager.stored().has_value());
        EXPECT_FALSE(w.manager.stored()->enabled);
        EXPECT_EQ(w.model->selectedProtection(), ProtectionLevel::strong);
        EXPECT_EQ(w.model->primaryAction(), "finishSetup");
        EXPECT_EQ(w.model->secondaryAction(), managed ? "" : "signIn");
        EXPECT_EQ(w.lastProperties("onboard_safe_internet_level_selected").value("level"), "strong");
        EXPECT_EQ(w.takeEvents(), (QStringList{"onboard_safe_internet_setup_tapped",
                                               "onboard_safe_internet_level_selected",
                                               "onboard_safe_internet_howto_opened"}));

        w.userEnables(true);
        EXPECT_TRUE(w.model->wasEnabled());
        EXPECT_FALSE(w.model->showHowTo());
        EXPECT_EQ(w.model->primaryAction(), "");
        EXPECT_EQ(w.model->secondaryAction(), managed ? "continue" : "signIn");
        EXPECT_EQ(w.lastProperties("onboard_safe_internet_howto_dismissed").value("dns_enabled"), true);
        EXPECT_EQ(w.takeEvents(),
                  (QStringList{"onboard_safe_internet_activated", "onboard_safe_internet_howto_dismissed"}));

        w.t.clock().advance(999ms);
        EXPECT_FALSE(w.model->showCongrats());
        w.t.clock().advance(1ms);
        EXPECT_TRUE(w.model->showCongrats());
        EXPECT_EQ(w.takeEvents(), QStringList{"onboard_safe_internet_congrats_shown"});

        w.model->setShowCongrats(false);
        if (!managed) {
            EXPECT_TRUE(w.model->isProcessing());
            EXPECT_TRUE(w.completions.isEmpty());
            EXPECT_EQ(w.pauses, QList<bool>{true});
            w.login.resolve(true);
            EXPECT_FALSE(w.model->isProcessing());
        }
        EXPECT_EQ(w.completions, QList<bool>{true});
        EXPECT_TRUE(w.model->didAdvance());
        EXPECT_EQ(w.pauses, (QList<bool>{true, false}));
        const QStringList way = managed ? QStringList{"onboard_safe_internet_congrats_continue_tapped"}
                                        : QStringList{"onboard_safe_internet_congrats_continue_tapped",
                                                      "onboard_login_started", "onboard_login_succeeded"};
        EXPECT_EQ(w.takeEvents(), way);

        // Nothing after the way out: the sheet closing again, another Continue.
        w.model->setShowCongrats(true);
        w.model->setShowCongrats(false);
        w.model->completeStep();
        EXPECT_EQ(w.completions.size(), 1);
    }
}

// A save the system refuses shows the failure sheet, opens no tutorial and puts the earlier selection
// back, so that the bar offers setting up again; the "unchanged" answer counts as saved.
TEST(SafeInternetStep, AFailedSaveShowsTheFailureSheetAndNoTutorial)
{
    struct Case {
        const char* name;
        std::optional<platform::DnsSettingsError> error;
        bool saved;
        const char* subtitle = SafeInternetStepModel::saveFailedSubtitle;
    };
    namespace wire = platform::dnsWire;
    const Case cases[] = {
        {"refused", platform::DnsSettingsError{"NEConfigurationErrorDomain", 1, "Permission denied"}, false},
        {"invalid", platform::dnsSettingsErrors::invalid("The configuration is invalid"), false},
        // Without the Safe Internet service (or one that will not serve this user) trying again is no help.
        {"no service", wire::serviceError(wire::serviceUnavailable, "not running"), false,
         SafeInternetStepModel::noServiceSubtitle},
        {"peer refused", wire::serviceError(wire::peerRefused, "not this user"), false,
         SafeInternetStepModel::noServiceSubtitle},
        {"service failed", wire::serviceError(wire::serviceFailed, "could not read its state"), false},
        {"unchanged", platform::dnsSettingsErrors::unchanged(), true},
        {"saved", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        w.appear();
        if (c.error)
            w.manager.failNext(Operation::save, *c.error);
        w.takeEvents();
        w.chooseLevel(ProtectionLevel::moderate);
        EXPECT_EQ(w.model->showHowTo(), c.saved);
        EXPECT_EQ(w.model->result()->isShown(), !c.saved);
        EXPECT_FALSE(w.model->isSavingDNS());
        EXPECT_EQ(w.model->primaryAction(), c.saved ? "finishSetup" : "setUp");
        if (c.saved) {
            EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::moderate).id);
            EXPECT_FALSE(w.takeEvents().contains("onboard_safe_internet_dns_save_failed"));
            continue;
        }
        EXPECT_EQ(w.store.usedID(), std::nullopt);
        EXPECT_EQ(w.model->result()->title(), "Safe Internet Not Set Up");
        EXPECT_EQ(w.model->result()->subtitle(), QString::fromLatin1(c.subtitle));
        EXPECT_TRUE(w.model->result()->isFailure());
        const QVariantMap failed = w.lastProperties("onboard_safe_internet_dns_save_failed");
        EXPECT_EQ(failed.value("error"), c.error->localizedDescription);
        EXPECT_EQ(failed.value("domain"), c.error->domain);
        EXPECT_EQ(failed.value("code"), c.error->code);
        EXPECT_FALSE(w.takeEvents().contains("onboard_safe_internet_howto_opened"));
        // Trying again works; the step is where it was.
        w.model->result()->okay();
        w.chooseLevel(ProtectionLevel::moderate);
        EXPECT_TRUE(w.model->showHowTo());
        EXPECT_EQ(w.model->primaryAction(), "finishSetup");
        EXPECT_EQ(w.pauses, QList<bool>{true});
    }
}

// A failed save over an installed level keeps the installed level selected; a level the stored list does
// not hold installs nothing and opens no tutorial either.
TEST(SafeInternetStep, AFailedChangeKeepsTheInstalledLevel)
{
    StepWorld w;
    w.appear();
    w.chooseLevel(ProtectionLevel::strong);
    w.model->closeHowTo();
    w.manager.failNext(Operation::save, {"NEConfigurationErrorDomain", 1, "Permission denied"});
    w.chooseLevel(ProtectionLevel::weak);
    EXPECT_FALSE(w.model->showHowTo());
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
    EXPECT_EQ(w.model->selectedProtection(), ProtectionLevel::strong);

    StepWorld missing;
    QList<Resolver> servers = missing.store.servers();
    servers.removeIf([](const Resolver& r) { return r.level == ProtectionLevel::weak; });
    missing.store.setServers(servers);
    missing.appear();
    missing.chooseLevel(ProtectionLevel::weak);
    EXPECT_FALSE(missing.model->showHowTo());
    EXPECT_TRUE(missing.model->result()->isShown());
    EXPECT_EQ(missing.store.usedID(), std::nullopt);
    EXPECT_EQ(missing.manager.callCount(Operation::save), 0);
}

// The sign-in on a personal Mac: success completes; failure shows "Login Failed" and stays, except in
// review mode, which lets it through. A second tap while one runs starts nothing.
TEST(SafeInternetStep, SignInOutcomes)
{
    struct Case {
        const char* name;
        bool succeeds;
        bool underReview;
        QStringList events;
        bool completes;
    };
    const Case cases[] = {
        {"signed in", true, false,
         {"onboard_signin_to_continue_tapped", "onboard_login_started", "onboard_signin_to_continue_tapped",
          "onboard_login_succeeded"},
         true},
        {"failed", false, false,
         {"onboard_signin_to_continue_tapped", "onboard_login_started", "onboard_signin_to_continue_tapped",
          "onboard_login_failed"},
         false},
        {"failed under review", false, true,
         {"onboard_signin_to_continue_tapped", "onboard_login_started", "onboard_signin_to_continue_tapped",
          "onboard_login_failed", "onboard_review_bypass_used"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        w.underReview = c.underReview;
        w.appear();
        w.takeEvents();
        w.model->signIn();
        EXPECT_TRUE(w.model->isProcessing());
        w.model->signIn();
        EXPECT_EQ(w.logins, 1);
        w.login.resolve(c.succeeds);
        EXPECT_FALSE(w.model->isProcessing());
        EXPECT_EQ(w.lastProperties("onboard_login_failed").value("reason"),
                  c.succeeds ? QVariant() : QVariant(QStringLiteral("no_token")));
        EXPECT_EQ(w.takeEvents(), c.events);
        EXPECT_EQ(w.completions, c.completes ? QList<bool>{false} : QList<bool>{});
        EXPECT_EQ(w.model->result()->isShown(), !c.completes);
        if (!c.completes) {
            EXPECT_EQ(w.model->result()->title(), "Login Failed");
            EXPECT_EQ(w.model->result()->subtitle(), "You need to login again in order to continue.");
            EXPECT_EQ(w.model->result()->buttonTitle(), "Okay");
        }
    }
}

// Review mode offers the close button and the sign-in bypass on a personal Mac only; a Mac that requires
// setup never leaves the step that way, whatever the flag says.
TEST(SafeInternetStep, ReviewModeNeverAppliesOnAManagedMac)
{
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "managed" : "personal");
        StepWorld w(managed);
        QSignalSpy reviewChanged(w.model.get(), &SafeInternetStepModel::reviewChanged);
        w.appear();
        EXPECT_FALSE(w.model->showsReviewClose());
        w.underReview = true;
        w.reviewChanged();
        EXPECT_EQ(reviewChanged.count(), 1);
        EXPECT_EQ(w.model->showsReviewClose(), !managed);
        w.model->reviewClose();
        EXPECT_EQ(w.completions, managed ? QList<bool>{} : QList<bool>{false});
        EXPECT_EQ(w.lastProperties("onboard_review_close_tapped").isEmpty(), managed);
        // A managed Mac whose sign-in hook is reached anyway (the activation sheet closing) gets no bypass.
        if (managed) {
            w.model->signIn();
            w.login.resolve(false);
            EXPECT_TRUE(w.completions.isEmpty());
            EXPECT_TRUE(w.lastProperties("onboard_review_bypass_used").isEmpty());
        }
    }
}

// The close button of review mode does nothing while a sign-in runs.
TEST(SafeInternetStep, ReviewCloseWaitsForARunningSignIn)
{
    StepWorld w;
    w.underReview = true;
    w.appear();
    w.model->signIn();
    w.model->reviewClose();
    EXPECT_TRUE(w.completions.isEmpty());
    w.login.resolve(true);
    EXPECT_EQ(w.completions, QList<bool>{false});
}

// The network-pane guard's pause ends on every way out of the step, once, and never starts again after
// the step completed.
TEST(SafeInternetStep, TheGuardsPauseEndsOnEveryExit)
{
    struct Case {
        const char* name;
        std::function<void(StepWorld&)> leave;
    };
    const Case cases[] = {
        {"completion", [](StepWorld& w) { w.model->reviewClose(); }},
        {"screen gone", [](StepWorld& w) { w.model->disappeared(); }},
        {"model gone", [](StepWorld& w) { w.model.reset(); }},
        {"sign-out", [](StepWorld& w) { w.signOutNow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        w.underReview = true;
        w.appear();
        EXPECT_EQ(w.pauses, QList<bool>{true});
        c.leave(w);
        EXPECT_EQ(w.pauses, (QList<bool>{true, false}));
        if (w.model)
            w.model->disappeared();
        w.model.reset();
        EXPECT_EQ(w.pauses, (QList<bool>{true, false}));
    }

    StepWorld done;
    done.underReview = true;
    done.appear();
    done.model->reviewClose();
    done.appear();
    EXPECT_EQ(done.pauses, (QList<bool>{true, false}));
}

// A configuration already enabled from an earlier run is celebrated a second after the step appears;
// closing the sheet completes a managed Mac.
TEST(SafeInternetStep, AnAlreadyEnabledConfigurationIsCelebrated)
{
    StepWorld w(true);
    w.store.setUsedID(w.preset(ProtectionLevel::strong).id);
    SimulatedDnsSettingsManager::Stored stored{w.preset(ProtectionLevel::strong).configuration.dnsSettings(), {}, true};
    w.manager.setStored(stored);
    w.appear();
    EXPECT_TRUE(w.model->wasEnabled());
    EXPECT_EQ(w.model->selectedProtection(), ProtectionLevel::strong);
    EXPECT_EQ(w.takeEvents(), (QStringList{"onboard_safe_internet_viewed", "onboard_safe_internet_activated"}));
    w.t.clock().advance(1s);
    EXPECT_TRUE(w.model->showCongrats());
    w.model->setShowCongrats(false);
    EXPECT_EQ(w.completions, QList<bool>{true});

    // Switched off again in System Settings: back to "Finish Setup", and Continue is gone.
    StepWorld off(true);
    off.appear();
    off.chooseLevel(ProtectionLevel::strong);
    off.userEnables(true);
    off.userEnables(false);
    EXPECT_EQ(off.model->primaryAction(), "finishSetup");
    EXPECT_EQ(off.model->secondaryAction(), "");
}

// The organisation's level is installed without the level choice; "No Protection" removes whatever the
// system holds and brings the bar back to "Set up Safe Internet".
TEST(SafeInternetStep, FleetLevelAndNoProtection)
{
    StepWorld w(true);
    w.t->standardDefaults().set(QString::fromLatin1(OrgDnsLevel::fleetProfileKey), QStringLiteral("high"));
    w.appear();
    w.takeEvents();
    w.model->setUp();
    w.settle();
    EXPECT_FALSE(w.model->showProtectionSelectionSheet());
    EXPECT_TRUE(w.model->showHowTo());
    EXPECT_EQ(w.store.usedID(), w.preset(ProtectionLevel::strong).id);
    EXPECT_EQ(w.lastProperties("onboard_safe_internet_level_selected").value("source"), "fleet");
    EXPECT_EQ(w.lastProperties("onboard_safe_internet_level_selected").value("level"), "strong");

    StepWorld none;
    none.appear();
    none.chooseLevel(ProtectionLevel::strong);
    none.model->closeHowTo();
    none.chooseLevel(ProtectionLevel::none);
    EXPECT_FALSE(none.manager.stored().has_value());
    EXPECT_EQ(none.store.usedID(), std::nullopt);
    EXPECT_EQ(none.model->primaryAction(), "setUp");
    EXPECT_FALSE(none.model->showHowTo());

    // A refused removal (a lock holds Safe Internet on) keeps the selection of the level still in force.
    StepWorld locked;
    locked.appear();
    locked.chooseLevel(ProtectionLevel::strong);
    locked.model->closeHowTo();
    locked.manager.failNext(Operation::remove, {QString::fromLatin1(platform::dnsSettingsErrors::managerDomain),
                                                platform::dnsSettingsErrors::configurationCannotBeRemoved, "locked"});
    locked.chooseLevel(ProtectionLevel::none);
    EXPECT_TRUE(locked.manager.stored().has_value());
    EXPECT_EQ(locked.store.usedID(), locked.preset(ProtectionLevel::strong).id);
    EXPECT_EQ(locked.model->selectedProtection(), ProtectionLevel::strong);
}

// Each scroll-depth threshold is reported once, in order, with its own "depth" over the common one.
TEST(SafeInternetStep, ScrollDepthsAreReportedOnceEach)
{
    struct Case {
        const char* name;
        QList<std::pair<double, double>> scrolls; // offset, height
        QList<int> depths;
    };
    const Case cases[] = {
        {"one jump to the bottom", {{2100, 2800}, {0, 2800}, {2100, 2800}}, {25, 50, 75, 100}},
        {"a short showcase", {{1, 500}}, {25, 50, 75, 100}},
        {"sixty then seventy-five percent", {{980, 2800}, {1400, 2800}}, {25, 50, 75}},
        {"no height yet", {{500, 0}, {500, -1}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StepWorld w;
        for (const auto& [offset, height] : c.scrolls)
            w.model->trackScroll(offset, height);
        QList<int> sent;
        for (const auto& event : w.t->analytics().events()) {
            EXPECT_EQ(event.name, "onboard_safe_internet_scrolled");
            EXPECT_EQ(event.properties.value("step_name"), "safe_internet");
            sent << event.properties.value("depth").toInt();
            EXPECT_EQ(event.properties.value("depth").typeId(), QMetaType::Int);
        }
        EXPECT_EQ(sent, c.depths);
    }
}

// Without an environment the step installs nothing, signs nobody in and never completes.
TEST(SafeInternetStep, WithoutAnEnvironmentNothingHappens)
{
    StepWorld w(false, false);
    w.model->appeared();
    w.model->setUp();
    w.model->selectLevel(protectionLevelRawValue(ProtectionLevel::strong));
    w.model->signIn();
    w.model->reviewClose();
    w.settle();
    EXPECT_TRUE(w.completions.isEmpty());
    EXPECT_FALSE(w.model->showProtectionSelectionSheet());
    EXPECT_FALSE(w.manager.stored().has_value());
    EXPECT_TRUE(w.t->analytics().events().isEmpty());
    EXPECT_FALSE(w.model->showsReviewClose());
}
