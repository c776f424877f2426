/*
 * Drives the profile rows as the screen does: activate() takes an entry's name and answers with an
 * opened address, a sheet, an alert, a pushed page or the parent's prompt. Signing out runs from
 * the alert through confirmSignOut() and the PIN pad to the logout, and on a child's Mac through
 * parentUnlocked() instead. Protection is checked when a row is activated and again before
 * anything is erased, because it can change in between. ProfileWorld supplies the fakes and
 * records what was opened and which logouts were sent, and drain() has to run before those logouts
 * are read.
 */
#include "profile/ProfileRowActions.h"

#include "ui-kit/AppLinks.h"

#include "ProfileWorld.h"

#include <gtest/gtest.h>

using State = ProfileRowActions::ProtectionState;

TEST(ProfileRowActions, PagesOpenInTheBrowserAndSheetsByTheirName)
{
    ProfileWorld w;
    ProfileRowActions rows(w.rowEnvironment());
    const struct {
        const char* item;
        // An empty address means that the row must open nothing.
        QUrl opened;
        const char* sheet;
    } cases[] = {
        {"about", AppLinks::companySite(), ""},
        {"contactUs", AppLinks::contact(), ""},
        {"reportSite", AppLinks::reportSiteForm(), ""},
        {"rate", AppLinks::storeWriteReview(), ""},
        {"otherProducts", AppLinks::storeDeveloperPage(), ""},
        {"language", {}, "language"},
        {"appearance", {}, "appearance"},
        {"whatsappSupport", {}, "whatsAppSupport"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // All rows share one world and its list of opened addresses grows, so each row looks only
        // at what was added after this point.
        const qsizetype before = w.opener.opened().size();
        EXPECT_TRUE(rows.activate(c.item));
        EXPECT_EQ(rows.sheet(), c.sheet);
        // The new address sits at index `before`. If nothing was opened, value() returns an empty
        // QUrl there, so the comparison fails without reading past the end.
        if (c.opened.isEmpty())
            EXPECT_EQ(w.opener.opened().size(), before);
        else
            EXPECT_EQ(w.opener.opened().value(before), c.opened);
        // Closed so that a sheet cannot carry over into the next row's check.
        rows.closeSheet();
    }
    EXPECT_EQ(AppLinks::storeWriteReview().query(), "action=write-review");

    EXPECT_TRUE(rows.activate("share"));
    // Activating share only offers the address. It is opened by openShareAddress(), which then
    // clears it.
    EXPECT_EQ(rows.shareAddress(), AppLinks::storeProductPage());
    rows.openShareAddress();
    EXPECT_EQ(w.opener.opened().last(), AppLinks::storeProductPage());
    EXPECT_TRUE(rows.shareAddress().isEmpty());
}

// What is not listed for this Mac and account does nothing, whatever the screen asks.
TEST(ProfileRowActions, EntriesNotListedDoNothing)
{
    const struct {
        DeviceRole role;
        bool signedIn;
        const char* item;
    } cases[] = {
        {DeviceRole::fleet, true, "logout"},
        {DeviceRole::personal, false, "logout"},
        {DeviceRole::familyChild, true, "deleteAccount"},
        {DeviceRole::personal, false, "deleteAccount"},
        {DeviceRole::familyChild, true, "share"},
        {DeviceRole::fleet, true, "whatsappSupport"},
        {DeviceRole::personal, true, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // A world for each row, with the role and account that leave the entry out of the lists.
        // The last row uses a name that no entry has.
        ProfileWorld w(c.role, c.signedIn);
        ProfileRowActions rows(w.rowEnvironment());
        // False means that the entry is not listed. A listed entry that is refused for another
        // reason still returns true and raises an alert.
        EXPECT_FALSE(rows.activate(c.item));
        EXPECT_TRUE(rows.alert().isEmpty());
        EXPECT_TRUE(rows.sheet().isEmpty());
        EXPECT_TRUE(rows.pushedPage().isEmpty());
        EXPECT_FALSE(rows.showsParentSignOut());
        EXPECT_TRUE(w.opener.opened().isEmpty());
    }
}

TEST(ProfileRowActions, LogoutAsksTheParentOnAChildsMacAndElseFollowsProtection)
{
    // On a personal Mac only `off` leads to the confirmation; an expired cooldown and an unknown
    // state block like armed. On a child's Mac protection is not looked at yet, so off and armed
    // both lead to the parent's prompt.
    const struct {
        DeviceRole role;
        std::optional<State> state;
        const char* alert;
        bool parent;
    } cases[] = {
        {DeviceRole::personal, State::off, "signOutConfirmation", false},
        {DeviceRole::personal, State::armed, "uninstallBlocked", false},
        {DeviceRole::personal, State::cooldownActive, "uninstallBlocked", false},
        {DeviceRole::personal, State::cooldownExpired, "uninstallBlocked", false},
        {DeviceRole::personal, std::nullopt, "uninstallBlocked", false},
        {DeviceRole::familyChild, State::off, "", true},
        {DeviceRole::familyChild, State::armed, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + " " + std::to_string(c.state ? int(*c.state) : -1));
        ProfileWorld w(c.role);
        w.protectionState = c.state;
        ProfileRowActions rows(w.rowEnvironment());
        EXPECT_TRUE(rows.activate("logout"));
        EXPECT_EQ(rows.alert(), c.alert);
        EXPECT_EQ(rows.showsParentSignOut(), c.parent);
        // The pad comes after the confirmation, not with the row itself.
        EXPECT_FALSE(rows.pinGate()->isAsking());
        // Closing either prompt must not count as agreement, which the empty logout list shows
        // after the drain.
        rows.dismissAlert();
        rows.closeParentSignOut();
        w.drain();
        EXPECT_TRUE(w.logouts.isEmpty());
    }
}

TEST(ProfileRowActions, SignOutAndEraseStandsBehindThePinAndProtection)
{
    // No PIN: at once.
    {
        ProfileWorld w;
        ProfileRowActions rows(w.rowEnvironment());
        rows.activate("logout");
        rows.confirmSignOut();
        // Both flags are up before drain(), so the screen is already busy while the logout itself
        // is still to come.
        EXPECT_TRUE(rows.signingOut());
        EXPECT_TRUE(w.loading);
        w.drain();
        EXPECT_EQ(w.logouts, QList<std::optional<QString>>{std::nullopt});
    }
    // A PIN: a wrong one and a closed pad do nothing; the right one signs out and removes the PIN.
    {
        ProfileWorld w;
        ASSERT_TRUE(w.pins.setPin(pin));
        ProfileRowActions rows(w.rowEnvironment());
        rows.activate("logout");
        rows.confirmSignOut();
        ASSERT_TRUE(rows.pinGate()->isAsking());
        // A wrong PIN leaves the pad open, so it is cancelled next. Neither step may remove the
        // PIN or sign out.
        EXPECT_FALSE(rows.pinGate()->submit("1111"));
        rows.pinGate()->cancel();
        w.drain();
        EXPECT_TRUE(w.logouts.isEmpty());
        EXPECT_TRUE(w.pins.isPinSet());

        // Starts again from the row, since the cancelled attempt left nothing to go on with.
        rows.activate("logout");
        rows.confirmSignOut();
        EXPECT_TRUE(rows.pinGate()->submit(pin));
        w.drain();
        EXPECT_EQ(w.logouts.size(), 1);
        EXPECT_FALSE(w.pins.isPinSet());
    }
    // Protection armed while the pad was open: refused.
    {
        ProfileWorld w;
        ASSERT_TRUE(w.pins.setPin(pin));
        ProfileRowActions rows(w.rowEnvironment());
        rows.activate("logout");
        rows.confirmSignOut();
        w.protectionState = State::armed;
        // The PIN is right and accepted, yet the sign-out is refused, because protection is looked
        // up again after it.
        EXPECT_TRUE(rows.pinGate()->submit(pin));
        w.drain();
        EXPECT_TRUE(w.logouts.isEmpty());
        EXPECT_EQ(rows.alert(), "uninstallBlocked");
        EXPECT_TRUE(w.pins.isPinSet());
    }
    // "Sign Out and Erase" without the confirmation shown does nothing.
    {
        ProfileWorld w;
        ProfileRowActions rows(w.rowEnvironment());
        // The call is valid only while the confirmation is shown, so a stray one cannot start a
        // sign-out.
        rows.confirmSignOut();
        w.drain();
        EXPECT_TRUE(w.logouts.isEmpty());
    }
}

TEST(ProfileRowActions, ParentSignOutNeedsAHeldUnlockAndSendsTheRecordReadFirst)
{
    const struct {
        const char* name;
        // Whether an unlock is really held when the prompt reports success; the report alone is
        // not enough.
        bool unlocked;
        std::optional<QString> recordId;
        State state;
        bool required;
        bool releasable;
        bool signsOut;
        // Not the same as signsOut. With nothing required, disarming runs once even if protection
        // is off, as in the row without a record. In the last row protection is required but
        // already off, so the sign-out goes ahead with nothing to disarm.
        bool disarms;
    } cases[] = {
        {"granted, protection armed and releasable", true, QStringLiteral("rec-7"), State::armed, false, true, true, true},
        {"granted, no record", true, std::nullopt, State::off, false, true, true, true},
        {"the prompt's word without an unlock", false, QStringLiteral("rec-7"), State::off, false, true, false, false},
        // The parent's requirement and the restrictions are asked while the Mac is still the child's.
        {"protection required by the parent", true, QStringLiteral("rec-7"), State::armed, true, true, false, false},
        {"restrictions not loaded", true, QStringLiteral("rec-7"), State::armed, false, false, false, false},
        {"required but already off", true, QStringLiteral("rec-7"), State::off, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileWorld w(DeviceRole::familyChild);
        if (c.recordId)
            w.platform->standardDefaults().set(QString(StorageKeys::deviceRecordId), *c.recordId);
        // The answers follow the stored role, as the protection manager's do.
        w.protection.required = [&] { return c.required && w.roleState.role() != DeviceRole::personal; };
        // Both answers turn favourable once the role is personal. If the role were changed before
        // asking, the two refused rows with a held unlock would sign out: `required` would become
        // false and `releasable` true.
        w.protection.releasable = [&] { return c.releasable || w.roleState.role() == DeviceRole::personal; };
        w.protectionState = c.state;
        ProfileRowActions rows(w.rowEnvironment());
        ASSERT_TRUE(rows.activate("logout"));
        if (c.unlocked)
            w.unlock.adopt(QStringLiteral("parent-token"), 930);
        rows.parentUnlocked();
        // The prompt closes whatever comes of the sign-out.
        EXPECT_FALSE(rows.showsParentSignOut());
        w.drain();
        if (c.signsOut) {
            // The stored record's ID goes out with the logout, "rec-7" in most rows. It has to be
            // read before the sign-out clears what the Mac has stored.
            EXPECT_EQ(w.logouts, QList<std::optional<QString>>{c.recordId});
            EXPECT_EQ(w.policyClears, 1);
            EXPECT_EQ(w.roleState.role(), DeviceRole::personal);
        } else {
            // A refusal leaves everything in place: the Mac stays the child's and keeps its
            // policy.
            EXPECT_TRUE(w.logouts.isEmpty());
            EXPECT_EQ(w.policyClears, 0);
            EXPECT_EQ(w.roleState.role(), DeviceRole::familyChild);
        }
        EXPECT_EQ(w.protection.disarms, c.disarms ? 1 : 0);
        // Refused after the parent's PIN: the child mode's requirement, not the personal Mac's advice.
        EXPECT_EQ(rows.alert(), !c.signsOut && c.unlocked ? "childModeRequired" : "");
    }
}

TEST(ProfileRowActions, DeletionPageOpensOnlyWithProtectionOffAndThePin)
{
    ProfileWorld w;
    ASSERT_TRUE(w.pins.setPin(pin));
    ProfileRowActions rows(w.rowEnvironment());
    // A running cooldown still counts as protection, so the page is refused before the pad is even
    // shown.
    w.protectionState = State::cooldownActive;
    EXPECT_TRUE(rows.activate("deleteAccount"));
    EXPECT_EQ(rows.alert(), "uninstallBlocked");
    EXPECT_FALSE(rows.pinGate()->isAsking());
    rows.dismissAlert();

    w.protectionState = State::off;
    rows.activate("deleteAccount");
    ASSERT_TRUE(rows.pinGate()->isAsking());
    // Only the right PIN pushes the page. The push happens within submit(), so no drain() is
    // needed before it is checked.
    EXPECT_TRUE(rows.pushedPage().isEmpty());
    EXPECT_TRUE(rows.pinGate()->submit(pin));
    EXPECT_EQ(rows.pushedPage(), "deleteAccount");
    rows.closePage();
    EXPECT_TRUE(rows.pushedPage().isEmpty());
}
