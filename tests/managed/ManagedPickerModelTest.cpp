/*
 * Checks ManagedPickerModel without any QML: how typed text becomes a website entry, how entries
 * are ordered and filtered, and how ticking changes the chosen list. An Offer fixes what the
 * picker starts with, namely the items on offer, those already chosen and those taken by other
 * rules; setQuery, addSite and toggle then change its state. The app test adds an AppIcons backed
 * by a local fake lookup, so that a display name can arrive after the picker was built.
 */
#include "managed/ManagedPickerModel.h"

#include "account/AppIcons.h"
#include "account/AppLookupAddress.h"
#include "support/FakeAppLookup.h"
#include "support/TestPlatform.h"

#include <QCoro/QCoroTask>

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A null name stands for a phone that reported only the identifier, which makes the picker find a
// name elsewhere.
ManagedDevice::App app(const QString& id, std::optional<QString> name)
{
    ManagedDevice::App a;
    a.id = id;
    a.name = std::move(name);
    return a;
}

// The rule's own sites are both offered and chosen, as when an existing rule is opened. The taken
// set holds domains that addSite must refuse.
ManagedPickerModel::Offer websites(QStringList sites = {}, QSet<QString> taken = {})
{
    ManagedPickerModel::Offer offer;
    offer.kind = BlockKind::websites;
    offer.sites = sites;
    offer.chosen = sites;
    offer.taken = std::move(taken);
    return offer;
}

} // namespace

// The domain table: what a typed text becomes, or that it raises "Invalid URL" and stays typed.
TEST(ManagedPicker, AddsOnlyDomainsWhoseLabelsFollowTheStandardRule)
{
    // 63 characters is the longest label DNS allows, so the table tries this one as accepted and
    // the same label with one more letter as refused.
    const QString label63(63, QLatin1Char('a'));
    // Four labels of 61 and ".abcde": 253 characters; one more letter is 254.
    const QString name253 = QStringList(4, QString(61, QLatin1Char('b'))).join('.') + ".abcde";
    // Accepted texts lose scheme, leading www, path, query and capitals before they are stored. A
    // port, a non-ASCII letter, an underscore, a blank, an empty label or a name without a dot is
    // refused rather than repaired.
    const struct {
        QString typed;
        std::optional<QString> added; // nothing: refused
    } cases[] = {
        {"Example.COM", "example.com"},
        {"https://www.Example.com/some/path?q=1", "example.com"},
        {"my-site.example", "my-site.example"},
        // A hyphen may begin or end a label.
        {"-example.com", "-example.com"},
        {"example-.com", "example-.com"},
        {"shop.-example-.com", "shop.-example-.com"},
        {label63 + ".com", label63 + ".com"},
        {name253, name253},
        {label63 + "a.com", std::nullopt},
        {name253 + "f", std::nullopt},
        {"a..b.com", std::nullopt},
        {".example.com", std::nullopt},
        {"under_score.com", std::nullopt},
        {QString::fromUtf8("bücher.de"), std::nullopt},
        {"example.com:8080", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"localhost", std::nullopt},
        {"taken.com", std::nullopt}, // held by another rule of the phone
    };
    for (const auto& c : cases) {
        // A fresh picker for each text keeps an earlier addition or error flag from colouring the
        // next result.
        ManagedPickerModel picker(websites({}, {"taken.com"}));
        QSignalSpy chosenChanges(&picker, &ManagedPickerModel::chosenChanged);
        picker.setQuery(c.typed);
        EXPECT_EQ(picker.addSite(), c.added.has_value()) << c.typed.toStdString();
        if (c.added) {
            EXPECT_EQ(picker.chosen(), QStringList{*c.added}) << c.typed.toStdString();
            EXPECT_EQ(picker.query(), QString());
            EXPECT_FALSE(picker.invalid());
            EXPECT_EQ(chosenChanges.count(), 1);
        } else {
            EXPECT_TRUE(picker.chosen().isEmpty()) << c.typed.toStdString();
            // A refused text stays in the field exactly as typed so it can be corrected, and
            // chosenChanged must not fire because nothing changed.
            EXPECT_EQ(picker.query(), c.typed);
            EXPECT_TRUE(picker.invalid()) << c.typed.toStdString();
            EXPECT_EQ(chosenChanges.count(), 0);
        }
    }
}

TEST(ManagedPicker, ADomainAlreadyChosenOnlyClearsTheField)
{
    ManagedPickerModel picker(websites({"example.com"}));
    picker.setQuery("WWW.example.com");
    EXPECT_TRUE(picker.addSite());
    EXPECT_EQ(picker.chosen(), QStringList{"example.com"});
    EXPECT_EQ(picker.query(), QString());
}

TEST(ManagedPicker, SitesAreListedInTextOrderAndTheRulesOwnStayWhenUnticked)
{
    ManagedPickerModel picker(websites({"b.com", "a.com"}));
    picker.setQuery("c.com");
    picker.addSite();
    EXPECT_EQ(picker.entries(), (QStringList{"a.com", "b.com", "c.com"}));
    picker.setQuery("zzz"); // the typed domain filters nothing
    EXPECT_EQ(picker.entries().size(), 3);

    picker.toggle("b.com");
    picker.toggle("c.com");
    // b.com came with the offer, so it stays listed when unticked and can be ticked again. c.com
    // was typed in during this session and is listed only while chosen, so unticking removes it.
    EXPECT_EQ(picker.entries(), (QStringList{"a.com", "b.com"}));
    EXPECT_EQ(picker.chosen(), QStringList{"a.com"});
    // Ticking again puts the item at the end.
    picker.toggle("b.com");
    EXPECT_EQ(picker.chosen(), (QStringList{"a.com", "b.com"}));
    picker.toggle("a.com");
    picker.toggle("a.com");
    EXPECT_EQ(picker.chosen(), (QStringList{"b.com", "a.com"}));
}

TEST(ManagedPicker, AppsAreSearchedAndOrderedByTheirDisplayNames)
{
    TestPlatform t;
    FakeAppLookup lookup;
    ASSERT_TRUE(lookup.start());
    // The override is static and outlives this test's objects, so it is cleared again below once
    // the lookup has answered. It is set before the lookup is asked for, or the request would not
    // go to the fake server.
    AppLookupAddress::setOverride(lookup.rootAddress().toString());
    lookup.addApp("com.example.looked", "Looked Up");
    AppIcons::Environment env;
    env.clock = &t.clock();
    AppIcons icons(t->standardDefaults(), env);

    ManagedPickerModel::Offer offer;
    offer.kind = BlockKind::apps;
    offer.apps = {app("com.apple.mobilemail", "Mail"), app("com.google.Gmail", "Gmail"),
                  app("com.example.banana", "Banana"), app("com.example.apple", "apple"),
                  app("com.example.looked", std::nullopt), app("com.apple.MobileSMS", std::nullopt),
                  app("com.example.nameless", std::nullopt)};
    offer.chosen = {"com.example.gone"}; // chosen but not offered
    ManagedPickerModel picker(offer, &icons);

    // Names: the phone's, else the built-in table's, else the identifier; a lookup's answer is announced.
    EXPECT_EQ(picker.appName("com.apple.MobileSMS"), "Messages");
    EXPECT_EQ(picker.appName("com.example.looked"), "com.example.looked");
    QSignalSpy entryChanges(&picker, &ManagedPickerModel::entriesChanged);
    QCoro::waitFor(icons.lookUp({"com.example.looked"}));
    AppLookupAddress::setOverride(std::nullopt);
    // At least one, because the number of announcements is not part of the contract; what matters
    // is that a view learns the name changed.
    EXPECT_GE(entryChanges.count(), 1);
    EXPECT_EQ(picker.appName("com.example.looked"), "Looked Up");

    const struct {
        const char* query;
        QStringList listed;
    } cases[] = {
        {"", {"com.example.apple", "com.example.banana", "com.example.gone", "com.example.nameless",
              "com.google.Gmail", "com.example.looked", "com.apple.mobilemail", "com.apple.MobileSMS"}},
        {"mail", {"com.google.Gmail", "com.apple.mobilemail"}},
        {"mobilemail", {}}, // identifiers are not searched
        {"Mail ", {}},      // a trailing blank is kept
        {"looked", {"com.example.looked"}},
    };
    for (const auto& c : cases) {
        picker.setQuery(c.query);
        EXPECT_EQ(picker.entries(), c.listed) << c.query;
    }

    // An app chosen but not offered leaves the list once unticked.
    picker.setQuery("");
    picker.toggle("com.example.gone");
    EXPECT_FALSE(picker.entries().contains("com.example.gone"));
    EXPECT_TRUE(picker.chosen().isEmpty());
    // With com.example.gone removed, the order is apple, Banana, nameless, Gmail, Looked Up, which
    // puts the looked-up app at index 4.
    const QVariantMap looked = picker.entryRows()[4].toMap();
    EXPECT_EQ(looked["item"], "com.example.looked");
    EXPECT_EQ(looked["title"], "Looked Up");
}
