#include "profile/TrialProfileCommands.h"
#include "profile/ProfileViewModel.h"

#include "ProfileWorld.h"

#include "support/StdoutCapture.h"
#include "ui-kit/UiKitTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs one command line through the registry as a trial script would; what it printed.
QString runCommand(TrialCommandRegistry& registry, const QString& name, const QStringList& arguments = {})
{
    EXPECT_EQ(registry.problem(name, arguments), std::nullopt) << name.toStdString();
    StdoutCapture out;
    registry.find(name)->handler(1, name, arguments);
    return out.finish().trimmed();
}

} // namespace

TEST(TrialProfileCommands, EachCommandPrintsOneLine)
{
    KitTestEnvironment kit;
    ProfileWorld w;
    ProfileViewModel::Environment view;
    view.account = &w.account;
    view.roleState = &w.roleState;
    ProfileViewModel::setSharedEnvironment(view);
    ProfileRowActions::setSharedEnvironment(w.rowEnvironment());

    TrialProfileCommands commands;
    TrialCommandRegistry registry;
    commands.registerCommands(registry);

    EXPECT_EQ(runCommand(registry, "profile-open"),
              "Profile: signed in, personal; Contact: whatsappSupport, contactUs, getSupport, community, reportSite; "
              "Others: language, appearance, about, rate, privacy, terms, deleteAccount, otherProducts, share, logout");

    EXPECT_EQ(runCommand(registry, "profile-language", {"ar"}), "Language: ar");
    EXPECT_EQ(kit.defaults.string("language"), "ar");
    EXPECT_EQ(registry.problem("profile-language", {"xx"}).has_value(), true);

    EXPECT_EQ(runCommand(registry, "profile-appearance", {"dark"}), "Appearance: dark");
    EXPECT_EQ(kit.defaults.string("appAppearance"), "dark");
    EXPECT_TRUE(registry.problem("profile-appearance", {"Dark"}).has_value());

    {
        // The screen is made and its state printed once it has settled; the script waits for it.
        StdoutCapture out;
        bool finished = false;
        registry.find("referral-open")->holdingHandler(1, "referral-open", {}, [&] { finished = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, 15000));
        EXPECT_TRUE(out.finish().trimmed().startsWith("Referral programme: ")) ;
    }

    w.protectionState = ProfileRowActions::ProtectionState::armed;
    EXPECT_EQ(runCommand(registry, "profile-delete-account"), "Delete account: refused (Uninstall Protection Active)");
    w.protectionState = ProfileRowActions::ProtectionState::off;
    EXPECT_EQ(runCommand(registry, "profile-delete-account"), "Delete account: the deletion page opens");

    ProfileViewModel::setSharedEnvironment(std::nullopt);
    ProfileRowActions::setSharedEnvironment(std::nullopt);
}
