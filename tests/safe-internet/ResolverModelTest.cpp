/*
 * Checks the resolver model from the level enum up to its storage. A protection level determines
 * its feature texts and endpoint, a resolver joins a level with a DNS configuration and on-demand
 * rules, and the store keeps the list as JSON text in the defaults under "servers", with the
 * chosen id apart under "usedID". The model tests work on values and JSON alone. The store tests
 * change the defaults directly between calls and expect the store to notice, so it must not cache
 * what it read. The presets are one shared list, which lets expected values be taken from it by
 * index.
 */
#include "safe-internet/ProtectionLevel.h"
#include "safe-internet/Resolver.h"
#include "safe-internet/ResolverStore.h"

#include "support/StdoutCapture.h"
#include "support/TestPlatform.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Malformed text gives a null document whose object is empty, so a typo in a literal shows up as a
// failed decode in the caller, not as a parse error here.
QJsonObject parseObject(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The template quotes the id but inserts level and configuration as raw JSON. A string level must
// therefore bring its own quotes ("\"Weak Protection\""), while "1" yields a number. Text in extra
// lands after the configuration and has to start with a comma. The single arg() call fills all
// four places in one pass, so a percent sign in an inserted value is not taken for a placeholder.
QString resolverJson(const char* id, const char* level, const char* configuration, const char* extra = "")
{
    return QStringLiteral(R"({"id":"%1","level":%2,"configuration":%3%4})")
        .arg(QLatin1String(id), QLatin1String(level), QLatin1String(configuration), QLatin1String(extra));
}

// A complete, valid configuration, so a rejected resolver that uses it must have failed on some
// other member.
const char* const dohStrong = R"({"base":"dnsOverHTTPS","dohConfiguration":{"servers":[],"serverURL":"https://strong.example/dns-query"}})";
const char* const idA = "11111111-2222-3333-4444-555555555555";
const char* const idB = "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE";

} // namespace

TEST(ProtectionLevel, RawValuesOrderFeaturesAndHeights)
{
    // The order matters as well as the contents: the preset test below pairs preset i with case i.
    const auto all = protectionLevelAllCases();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], ProtectionLevel::none);
    EXPECT_EQ(all[1], ProtectionLevel::strong);
    EXPECT_EQ(all[2], ProtectionLevel::moderate);
    EXPECT_EQ(all[3], ProtectionLevel::weak);
    for (ProtectionLevel level : all)
        EXPECT_EQ(protectionLevelFromRawValue(protectionLevelRawValue(level)), level);
    EXPECT_EQ(protectionLevelFromRawValue("Strong Protection"), ProtectionLevel::strong);
    // Raw values match exactly. A change of case, or a second space between the words, yields no
    // level instead of a near match.
    EXPECT_EQ(protectionLevelFromRawValue("strong protection"), std::nullopt);
    EXPECT_EQ(protectionLevelFromRawValue("Strong  Protection"), std::nullopt);

    const auto strong = protectionLevelFeatures(ProtectionLevel::strong);
    ASSERT_EQ(strong.size(), 5);
    EXPECT_EQ(strong[3].title, "Kid-friendly Youtube");
    EXPECT_EQ(strong[4].leadingIconName, "text.bubble");
    const auto moderate = protectionLevelFeatures(ProtectionLevel::moderate);
    const auto weak = protectionLevelFeatures(ProtectionLevel::weak);
    ASSERT_EQ(moderate.size(), 3);
    ASSERT_EQ(weak.size(), 2);
    // Moderate is the first three features of strong, in the same order. The ids are left out of
    // the comparison because each call makes new ones.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(moderate[i].title, strong[i].title);
        EXPECT_EQ(moderate[i].description, strong[i].description);
        EXPECT_EQ(moderate[i].leadingIconName, strong[i].leadingIconName);
    }
    EXPECT_EQ(weak[1].title, "Ad Blocking");
    const auto none = protectionLevelFeatures(ProtectionLevel::none);
    ASSERT_EQ(none.size(), 1);
    EXPECT_EQ(none[0].leadingIconName, "xmark.shield");
    // Fresh ids on every call.
    EXPECT_NE(protectionLevelFeatures(ProtectionLevel::strong)[0].id, strong[0].id);

    EXPECT_EQ(protectionLevelDetailsSheetHeight(ProtectionLevel::none), 300);
    EXPECT_EQ(protectionLevelDetailsSheetHeight(ProtectionLevel::strong), 630);
    EXPECT_EQ(protectionLevelDetailsSheetHeight(ProtectionLevel::moderate), 460);
    EXPECT_EQ(protectionLevelDetailsSheetHeight(ProtectionLevel::weak), 370);
}

TEST(Resolver, PresetsAreTheFourLevelsWithTheirEndpoints)
{
    // Held by reference because the last check compares addresses; a copy would have an address of
    // its own.
    const QList<Resolver>& presets = resolverPresets();
    ASSERT_EQ(presets.size(), 4);
    // A set drops duplicates, so four entries at the end show that no two presets share an id.
    QSet<QUuid> ids;
    for (int i = 0; i < 4; ++i) {
        const Resolver& preset = presets[i];
        EXPECT_EQ(preset.level, protectionLevelAllCases()[i]);
        // doh() returns a pointer that is null for another kind of configuration, so this has to
        // stop the test before the next line dereferences it.
        ASSERT_NE(preset.configuration.doh(), nullptr);
        EXPECT_TRUE(preset.configuration.doh()->servers.isEmpty());
        EXPECT_TRUE(preset.onDemandRules.isEmpty());
        ids.insert(preset.id);
    }
    EXPECT_EQ(ids.size(), 4);
    // The preset for no protection still carries a DNS-over-HTTPS configuration, but one without a
    // server URL. Code that reads serverURL has to allow for that.
    EXPECT_EQ(presets[0].configuration.doh()->serverURL, std::nullopt);
    EXPECT_EQ(presets[1].configuration.doh()->serverURL, QUrl("https://strong.veskdns.quorle.com/dns-query"));
    EXPECT_EQ(presets[3].configuration.doh()->serverURL, resolverEndpoint(ProtectionLevel::weak));
    EXPECT_EQ(&resolverPresets(), &presets); // built once
}

TEST(Resolver, JsonRoundTripAndDecodingRules)
{
    // Without "onDemandRules": an empty list, written back as [].
    const auto plain = Resolver::fromJson(QJsonDocument::fromJson(resolverJson(idA, "\"Strong Protection\"", dohStrong).toUtf8()).object());
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->level, ProtectionLevel::strong);
    EXPECT_EQ(plain->id, QUuid(QString(idA)));
    EXPECT_TRUE(plain->onDemandRules.isEmpty());
    const QJsonObject written = plain->toJson();
    EXPECT_EQ(written.value("onDemandRules"), QJsonArray());
    EXPECT_EQ(written.value("id").toString(), QString(idA).toUpper());
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever order
    // toJson() inserts them in.
    EXPECT_EQ(written.keys(), (QStringList{"configuration", "id", "level", "onDemandRules"}));
    EXPECT_EQ(Resolver::fromJson(written), plain);

    // DNS over TLS without a server name.
    const auto tls = Configuration::fromJson(parseObject(R"({"base":"dnsOverTLS","dotConfiguration":{"servers":["9.9.9.9"]}})"));
    ASSERT_TRUE(tls);
    EXPECT_EQ(tls->description(), "DNS-over-TLS");
    // std::get throws if the variant holds the other settings type, so this line also checks that
    // TLS settings were produced.
    const auto tlsSettings = std::get<DnsOverTlsSettings>(tls->dnsSettings());
    EXPECT_EQ(tlsSettings.servers, QStringList{"9.9.9.9"});
    EXPECT_EQ(tlsSettings.serverName, std::nullopt);
    // Members without a value are left out of the JSON altogether, not written as null: first the
    // unused DoH part, then the missing server name.
    EXPECT_FALSE(tls->toJson().contains("dohConfiguration"));
    EXPECT_FALSE(tls->toJson().value("dotConfiguration").toObject().contains("serverName"));

    // DNS over HTTPS: the stored addresses never reach the system.
    const auto https = Configuration::fromJson(parseObject(
        R"({"base":"dnsOverHTTPS","dohConfiguration":{"servers":["1.2.3.4"],"serverURL":"https://r.example/q"}})"));
    ASSERT_TRUE(https);
    EXPECT_EQ(https->description(), "DNS-over-HTTPS");
    EXPECT_EQ(std::get<DnsOverHttpsSettings>(https->dnsSettings()), (DnsOverHttpsSettings{{}, QUrl("https://r.example/q")}));

    struct Bad {
        const char* why;
        QString json;
    };
    // Decoding is all or nothing: a fault in one member, even inside a nested rule, rejects the
    // whole resolver. In the third entry the configuration is well formed, but it is the DoT
    // member while the base asks for DoH. The last entry passes its rule through extra, hence the
    // leading comma.
    const Bad bad[] = {
        {"level as a number", resolverJson(idA, "1", dohStrong)},
        {"unknown level", resolverJson(idA, "\"Extreme Protection\"", dohStrong)},
        {"base without its member", resolverJson(idA, "\"Weak Protection\"",
                                                  R"({"base":"dnsOverHTTPS","dotConfiguration":{"servers":[]}})")},
        {"unknown base", resolverJson(idA, "\"Weak Protection\"", R"({"base":"dnsOverQUIC","dohConfiguration":{"servers":[]}})")},
        {"servers missing", resolverJson(idA, "\"Weak Protection\"", R"({"base":"dnsOverHTTPS","dohConfiguration":{}})")},
        {"id not a UUID", resolverJson("nope", "\"Weak Protection\"", dohStrong)},
        {"rule without name", resolverJson(idA, "\"Weak Protection\"", dohStrong,
                                           R"(,"onDemandRules":[{"id":"AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE","action":1,"interfaceType":0,"ssidMatch":[],"dnsSearchDomainMatch":[],"dnsServerAddressMatch":[]}])")},
    };
    for (const Bad& b : bad)
        EXPECT_FALSE(Resolver::fromJson(QJsonDocument::fromJson(b.json.toUtf8()).object())) << b.why;
}

TEST(Resolver, OnDemandRuleConversion)
{
    // Both an SSID and a probe URL are set from the start, so the checks below can tell a value
    // dropped for the interface type from one that was never there.
    OnDemandRule rule;
    rule.id = QUuid::createUuid();
    rule.name = "office";
    rule.action = OnDemandRuleAction::disconnect;
    rule.interfaceType = OnDemandRuleInterfaceType::ethernet;
    rule.ssidMatch = {"Office"};
    rule.probeURL = QUrl("http://probe.example/");

    // Ethernet: no SSID match even though names are stored; DNS matches always set, empty as empty.
    auto ethernet = rule.neRule();
    ASSERT_TRUE(ethernet);
    EXPECT_EQ(ethernet->action, platform::OnDemandRuleAction::disconnect);
    EXPECT_EQ(ethernet->interfaceTypeMatch, 1);
    EXPECT_EQ(ethernet->ssidMatch, std::nullopt);
    EXPECT_EQ(ethernet->dnsSearchDomainMatch, QStringList());
    EXPECT_EQ(ethernet->dnsServerAddressMatch, QStringList());
    EXPECT_EQ(ethernet->probeURL, QUrl("http://probe.example/"));

    rule.interfaceType = OnDemandRuleInterfaceType::wiFi;
    // Wi-Fi and "any" can both involve a wireless network, so the same stored name that ethernet
    // left out is passed on here.
    EXPECT_EQ(rule.neRule()->ssidMatch, QStringList{"Office"});
    rule.interfaceType = OnDemandRuleInterfaceType::any;
    EXPECT_EQ(rule.neRule()->ssidMatch, QStringList{"Office"});

    // The rule's JSON survives a round trip, probe URL included.
    EXPECT_EQ(OnDemandRule::fromJson(rule.toJson()), rule);

    // A resolver with an action the system does not know converts to nothing at all, never half.
    Resolver resolver = resolverPresets()[1];
    // A resolver without rules converts to an empty list, which is a success; nullopt is kept for
    // a failed conversion. Callers must not treat the two alike.
    EXPECT_EQ(resolver.neOnDemandRules(), QList<DnsOnDemandRule>());
    resolver.onDemandRules = {rule, rule};
    EXPECT_EQ(resolver.neOnDemandRules()->size(), 2);
    // The first rule stays valid, so the nullopt below shows that one unknown action also discards
    // its good neighbour.
    resolver.onDemandRules[1].action = 7;
    EXPECT_EQ(resolver.neOnDemandRules(), std::nullopt);

    // The text functions take raw integers, and values outside the known set, such as 0 here and 5
    // below, give "Unknown".
    EXPECT_EQ(OnDemandRuleAction::text(3), "Apply with excluded domains");
    EXPECT_EQ(OnDemandRuleAction::text(0), "Unknown");
    EXPECT_EQ(OnDemandRuleInterfaceType::text(2), "Wi-Fi");
    EXPECT_EQ(OnDemandRuleInterfaceType::text(5), "Unknown");
}

TEST(Resolver, LookupByIdAndListText)
{
    Resolver first = resolverPresets()[1];
    Resolver second = resolverPresets()[2];
    // Forces a duplicate id. The two resolvers still differ in level, so the lookup result shows
    // which of them was found.
    second.id = first.id;
    const QList<Resolver> list{resolverPresets()[0], first, second};
    EXPECT_EQ(resolverWithID(list, first.id), first); // the first in list order
    EXPECT_EQ(resolverWithID(list, QUuid::createUuid()), std::nullopt);

    // Two of the three entries share an id, and all three come back in order: reading does not
    // merge duplicates.
    const ResolverListRead read = readResolverList(resolverListText(list));
    EXPECT_TRUE(read.complete());
    EXPECT_EQ(read.resolvers, list);
    // An empty list is written as real JSON text, which lets the store tell a list that was
    // emptied from one that was never written.
    EXPECT_EQ(resolverListText({}), "[]");
    EXPECT_TRUE(readResolverList("[]").complete());
    EXPECT_TRUE(readResolverList("[]").resolvers.isEmpty());
}

TEST(ResolverStore, SeedsOnceAndKeepsAnEmptyList)
{
    TestPlatform t;
    Defaults& defaults = t->standardDefaults();
    ResolverStore store(defaults, t.clock());

    EXPECT_TRUE(store.seedPresets());
    EXPECT_EQ(store.servers(), resolverPresets());
    // The list is stored as a string, not as a native array or bytes. The damage test relies on
    // this, since a value of another type counts as unreadable.
    EXPECT_EQ(defaults.value("servers").typeId(), QMetaType::QString);
    const QString seeded = defaults.string("servers").value();
    // A second store on the same defaults stands in for a new launch. False means that nothing was
    // written.
    EXPECT_FALSE(ResolverStore(defaults, t.clock()).seedPresets()); // a second launch keeps the ids
    EXPECT_EQ(defaults.string("servers"), seeded);
    // Seeding fills the list but selects nothing.
    EXPECT_FALSE(store.usedID());

    // The key is present and readable, so seeding respects the empty list and does not bring the
    // presets back.
    defaults.set("servers", QString("[]"));
    EXPECT_FALSE(store.seedPresets());
    EXPECT_EQ(defaults.string("servers"), "[]");
    EXPECT_TRUE(store.servers().isEmpty());
}

TEST(ResolverStore, Selection)
{
    TestPlatform t;
    Defaults& defaults = t->standardDefaults();
    ResolverStore store(defaults, t.clock());
    store.seedPresets();

    const Resolver moderate = resolverPresets()[2];
    store.setUsedID(moderate.id);
    // The id is written in upper case without braces. Reading parses it as a UUID, which is why
    // the lower-case form set below selects the same resolver.
    EXPECT_EQ(defaults.string("usedID"), moderate.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(store.selectedResolver(), moderate);
    defaults.set("usedID", moderate.id.toString(QUuid::WithoutBraces).toLower());
    EXPECT_EQ(store.selectedResolver(), moderate);
    // Text that does not parse reads as no selection, the same result as a missing key.
    defaults.set("usedID", QString("not-a-uuid"));
    EXPECT_EQ(store.usedID(), std::nullopt);
    store.setUsedID(std::nullopt);
    EXPECT_FALSE(defaults.contains("usedID"));
}

// One damaged element must not leave Safe Internet impossible to switch on: readers keep the good
// elements, and the launch step sets the damaged text aside and puts back what every level needs.
TEST(ResolverStore, DamagedListIsReadInPartAndRepairedAtLaunch)
{
    TestPlatform t;
    Defaults& defaults = t->standardDefaults();
    ResolverStore store(defaults, t.clock());

    const QList<Resolver>& presets = resolverPresets();
    QJsonArray array;
    array.append(presets[0].toJson());
    QJsonObject broken = presets[1].toJson();
    // Just the level is spoiled, so the text as a whole is still valid JSON and the damage stays
    // within one element. Two good elements follow it to show that reading goes on past the bad
    // one.
    broken.insert("level", "Extreme Protection");
    array.append(broken);
    array.append(presets[2].toJson());
    array.append(presets[3].toJson());
    const QString damaged = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    defaults.set("servers", damaged);
    store.setUsedID(presets[2].id);

    // Readers: the good three, the selection still found; nothing written.
    EXPECT_EQ(store.servers(), (QList<Resolver>{presets[0], presets[2], presets[3]}));
    EXPECT_EQ(store.selectedResolver(), presets[2]);
    EXPECT_EQ(defaults.string("servers"), damaged);

    // Launch: the original text kept aside, the strong level back in its place, the selection intact.
    StdoutCapture console;
    // Runs while the capture is active, because the failure report checked below goes to standard
    // output. True tells that the list was rewritten.
    EXPECT_TRUE(store.seedPresets());
    const QString out = console.finish();
    EXPECT_TRUE(out.contains("DECODE FAILED [servers]")) << out.toStdString();
    // The suffix comes from the test clock handed to the store, which makes the backup key
    // predictable.
    EXPECT_EQ(defaults.string("servers.corrupt.2026-01-05T090000Z"), damaged);
    const QList<Resolver> repaired = store.servers();
    ASSERT_EQ(repaired.size(), 4);
    EXPECT_EQ(repaired[0], presets[0]);
    // The restored entry is checked by level and endpoint, not against presets[1] as a whole, so
    // this test leaves its id open.
    EXPECT_EQ(repaired[1].level, ProtectionLevel::strong);
    EXPECT_EQ(repaired[1].configuration.doh()->serverURL, resolverEndpoint(ProtectionLevel::strong));
    EXPECT_EQ(repaired[2], presets[2]);
    EXPECT_EQ(repaired[3], presets[3]);
    EXPECT_EQ(store.selectedResolver(), presets[2]);
    // The repaired list has no damage left, so a further launch changes nothing.
    EXPECT_FALSE(store.seedPresets()); // repaired once

    // Text that is not JSON at all, or a value that is not text: set aside, the presets come back.
    for (const QVariant& value : {QVariant(QString("[{\"id\":")), QVariant(QByteArray("[]"))}) {
        // The first value is JSON cut off in the middle. The second holds the bytes of a valid
        // empty list but is not a string, so it counts as damage; the same characters as a QString
        // would have been kept as an empty list.
        defaults.set("servers", value);
        StdoutCapture quiet;
        EXPECT_TRUE(store.readServers().resolvers.isEmpty());
        EXPECT_TRUE(store.seedPresets());
        quiet.finish();
        // With no element left to save, the result equals the presets completely, ids included.
        EXPECT_EQ(store.servers(), presets);
    }
}
