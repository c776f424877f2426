/*
 * Pins the catalogue of profile entries with tables: where each entry leads, which symbol is drawn
 * and which entries are listed for a role. Entries and sheets are turned into names and back, and
 * both directions have to agree. The lists depend on the device role and, for the second group, on
 * whether an account is signed in. Nothing is opened here; the functions are asked directly and
 * keep no state between calls.
 */
#include "profile/ProfileItem.h"

#include "ui-kit/AppLinks.h"
#include "ui-kit/SystemSymbols.h"

#include <gtest/gtest.h>

using enum ProfileItem;

TEST(ProfileItemCatalogue, EveryEntryLeadsToExactlyOnePlace)
{
    const auto& all = ProfileItems::allCases();
    // The loop below runs over the table and not over allCases(), so this count is what reveals a
    // new entry that has no row yet.
    ASSERT_EQ(all.size(), 15u);
    EXPECT_EQ(all.front(), about);
    EXPECT_EQ(all.back(), whatsappSupport);

    const struct {
        ProfileItem item;
        // rate, otherProducts, share and logout have no address, page or sheet here: they need an
        // action of their own when activated.
        std::optional<QUrl> url;
        bool page;
        std::optional<ProfileRowSheet> sheet;
    } cases[] = {
        {about, AppLinks::companySite(), false, {}},
        {rate, {}, false, {}},
        {privacy, AppLinks::privacyPolicy(), false, {}},
        {terms, AppLinks::terms(), false, {}},
        {reportSite, AppLinks::reportSiteForm(), false, {}},
        {otherProducts, {}, false, {}},
        {share, {}, false, {}},
        {deleteAccount, {}, true, {}},
        {getSupport, AppLinks::support(), false, {}},
        {community, AppLinks::community(), false, {}},
        {contactUs, AppLinks::contact(), false, {}},
        {logout, {}, false, {}},
        {language, {}, false, ProfileRowSheet::language},
        {appearance, {}, false, ProfileRowSheet::appearance},
        {whatsappSupport, {}, false, ProfileRowSheet::whatsAppSupport},
    };
    for (const auto& c : cases) {
        const QString name = ProfileItems::name(c.item);
        SCOPED_TRACE(name.toStdString());
        // The name has to lead back to the same entry, since rows are activated by name.
        EXPECT_EQ(ProfileItems::fromName(name), c.item);
        EXPECT_EQ(ProfileItems::url(c.item), c.url);
        EXPECT_EQ(ProfileItems::hasDestination(c.item), c.page);
        EXPECT_EQ(ProfileItems::sheet(c.item), c.sheet);
        EXPECT_FALSE(ProfileItems::titleKey(c.item).isEmpty());
        if (c.url)
            EXPECT_EQ(c.url->scheme(), "https");
    }
    // Names are case-sensitive: "about" is an entry, "About" is not.
    EXPECT_EQ(ProfileItems::fromName("About"), std::nullopt);
}

TEST(ProfileItemCatalogue, SymbolsFallBackInOrder)
{
    // Stands in for the system's symbol lookup, so the result does not depend on the machine
    // running the test.
    const auto pick = [](const QStringList& available) {
        return availableSymbolName("document.badge.gearshape", {"doc.badge.gearshape", "hand.raised"},
                                   [&](const QString& name) { return available.contains(name); });
    };
    EXPECT_EQ(pick({"document.badge.gearshape", "doc.badge.gearshape"}), "document.badge.gearshape");
    EXPECT_EQ(pick({"doc.badge.gearshape"}), "doc.badge.gearshape");
    // The last fallback is returned without being available, so the caller gets a name in any
    // case.
    EXPECT_EQ(pick({}), "hand.raised");
    EXPECT_EQ(ProfileItems::tint(whatsappSupport), QColor(37, 211, 102));
}

TEST(ProfileRowSheet, RawValuesMatchExactly)
{
    // The sheet is spelled "whatsAppSupport", while the entry's own name has a small "a" in that
    // place. The two must not be mixed up.
    const struct {
        const char* raw;
        std::optional<ProfileRowSheet> sheet;
    } cases[] = {{"language", ProfileRowSheet::language},
                 {"appearance", ProfileRowSheet::appearance},
                 {"whatsAppSupport", ProfileRowSheet::whatsAppSupport},
                 {"whatsappSupport", std::nullopt},
                 {"Language", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileRowSheets::fromRawValue(c.raw), c.sheet) << c.raw;
        if (c.sheet)
            EXPECT_EQ(ProfileRowSheets::rawValue(*c.sheet), c.raw);
    }
}

TEST(ProfileItemLists, FollowTheRoleAndTheAccount)
{
    // Shared by all roles; a personal Mac puts whatsappSupport in front of it.
    const QList<ProfileItem> contact{contactUs, getSupport, community, reportSite};
    const struct {
        DeviceRole role;
        bool signedIn;
        QList<ProfileItem> contact;
        // Order counts, as whole lists are compared. Signing out of the account removes
        // deleteAccount and logout on a personal Mac and logout on a child's. A fleet Mac has
        // neither, so its two rows are equal.
        QList<ProfileItem> others;
    } cases[] = {
        {DeviceRole::personal, true, QList<ProfileItem>{whatsappSupport} + contact,
         {language, appearance, about, rate, privacy, terms, deleteAccount, otherProducts, share, logout}},
        {DeviceRole::personal, false, QList<ProfileItem>{whatsappSupport} + contact,
         {language, appearance, about, rate, privacy, terms, otherProducts, share}},
        {DeviceRole::familyChild, true, contact, {language, appearance, about, privacy, terms, logout}},
        {DeviceRole::familyChild, false, contact, {language, appearance, about, privacy, terms}},
        {DeviceRole::fleet, true, contact, {language, appearance, about, privacy, terms}},
        {DeviceRole::fleet, false, contact, {language, appearance, about, privacy, terms}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(deviceRoleRawValue(c.role).toStdString() + (c.signedIn ? " signed in" : " signed out"));
        EXPECT_EQ(ProfileItems::contactItems(c.role), c.contact);
        EXPECT_EQ(ProfileItems::otherItems(c.role, c.signedIn), c.others);
    }
}
