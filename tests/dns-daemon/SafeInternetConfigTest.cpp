// The machine's Safe Internet configuration: its text, and the file as only the superuser may write it.
#include "DnsDaemonTestSupport.h"
#include "SafeInternetConfig.h"

#include "safe-internet/Resolver.h"
#include "safe-internet/SafeInternetHealthProbes.h"
#include <unistd.h>

namespace {

// Checks the configuration as text through parse, as lookups through standingOf, allowed and find,
// and as a file on disk through read. This helper turns a resolver list into plain strings, so
// that the tests compare URLs, addresses and their order in one step. A configuration that names
// no resolver falls back to the built-in list, and several tests lean on that. The file test needs
// the superuser and a scratch root, while the others work in memory.
QStringList urls(const QList<DohUpstream>& resolvers)
{
    QStringList list;
    for (const DohUpstream& resolver : resolvers) {
        QStringList addresses;
        for (const QHostAddress& address : resolver.addresses)
            addresses << address.toString();
        list << (resolver.url.toString() + (addresses.isEmpty() ? QString() : " " + addresses.join(' ')));
    }
    return list;
}

} // namespace

// The built-in resolvers are the DNS-over-HTTPS endpoints of the application's presets at the
// application's levels, and the monitor's fallback resolver with its addresses.
TEST(SafeInternetConfig, BuiltInResolversAreThePresetEndpointsAndTheFallback)
{
    // Default-constructed, so it holds what applies when no text names a resolver.
    const SafeInternetConfig config;
    QStringList expected;
    for (const Resolver& preset : resolverPresets()) {
        const DoHConfiguration* doh = preset.configuration.doh();
        // A preset may have no DNS-over-HTTPS part, or one without a URL; neither has an entry
        // among the built-in resolvers.
        if (!doh || !doh->serverURL)
            continue;
        expected << doh->serverURL->toString();
        // The server list is left empty: the standing is found by the URL alone.
        const DnsResolverStanding standing = config.standingOf(platform::DnsOverHttpsSettings{{}, *doh->serverURL});
        // A missing strength becomes 0. The expected ranks run from 4 - 3 = 1 to 4 - 1 = 3, so a
        // preset that lost its level fails the comparison instead of slipping through.
        const int rank = standing.strength ? int(*standing.strength) : 0;
        // ProtectionLevel runs strong (1), moderate, weak (3); the daemon's strengths the other way.
        EXPECT_EQ(rank, 4 - int(preset.level)) << doh->serverURL->toString().toStdString();
        EXPECT_FALSE(standing.fallback);
    }
    const SafeInternetEndpoints& endpoints = SafeInternetEndpoints::standard();
    // Goes in last and in the format of urls(), since the comparison below is of ordered lists:
    // presets first, fallback at the end.
    expected << endpoints.fallbackURL.toString() + " " + endpoints.fallbackServers.join(' ');
    EXPECT_EQ(urls(SafeInternetConfig::builtInResolvers()), expected);
    EXPECT_TRUE(config.standingOf(platform::DnsOverHttpsSettings{endpoints.fallbackServers, endpoints.fallbackURL}).fallback);
    // An unlisted URL, and below it a DNS-over-TLS resolver, get no strength.
    EXPECT_FALSE(config.standingOf(platform::DnsOverHttpsSettings{{}, QUrl("https://other.example/dns-query")}).strength);
    EXPECT_FALSE(config.standingOf(platform::DnsOverTlsSettings{{"1.1.1.1"}, "dns.example"}).strength);
    EXPECT_EQ(config.listenAddress, QHostAddress("127.0.2.53"));
}

// A level after the URL; without one a resolver stands nowhere against a lock.
TEST(SafeInternetConfig, ReadsEachResolversLevel)
{
    // The level stands between the URL and the addresses. The last line goes straight to an
    // address, which must be read as an address and not as a bad level.
    const auto config = SafeInternetConfig::parse("resolver https://a.example/q strong 192.0.2.7\n"
                                                  "resolver https://b.example/q weak\n"
                                                  "resolver https://c.example/q fallback\n"
                                                  "resolver https://d.example/q 192.0.2.8\n");
    ASSERT_TRUE(config);
    // Dereferences config, so it may be called only after the assertion above has passed.
    const auto standing = [&](const char* url) { return config->standingOf(platform::DnsOverHttpsSettings{{}, QUrl(url)}); };
    // The configuration spells the host "a.example"; the lookup still matches, because letter case
    // in a host name does not count.
    EXPECT_EQ(standing("https://A.example/q").strength, platform::DnsFilterStrength::strong);
    EXPECT_EQ(standing("https://b.example/q").strength, platform::DnsFilterStrength::weak);
    EXPECT_TRUE(standing("https://c.example/q").fallback);
    EXPECT_FALSE(standing("https://d.example/q").strength);
    EXPECT_FALSE(standing("https://d.example/q").fallback);
    // The built-in levels went with the built-in resolvers.
    EXPECT_FALSE(standing("https://strong.veskdns.quorle.com/dns-query").strength);
    // The level word is taken out of the line and does not end up among the addresses.
    EXPECT_EQ(urls(config->allowedResolvers).first(), QStringLiteral("https://a.example/q 192.0.2.7"));
}

TEST(SafeInternetConfig, ParsesTheSettingsAndRefusesAnythingElse)
{
    // Expected wherever the text has no resolver line, even if it sets the listen address.
    const QStringList builtIn = urls(SafeInternetConfig::builtInResolvers());
    const struct {
        const char* text;
        // Also decides how a case is checked: for a refused text the resolvers are not looked at,
        // and the error is compared whole, line number included.
        const char* listen; // nullptr: refused
        QStringList resolvers;
        const char* error;
    } cases[] = {
        {"", "127.0.2.53", builtIn, ""},
        {"# only a comment\n\n   \n", "127.0.2.53", builtIn, ""},
        {"listen 127.0.3.1\n", "127.0.3.1", builtIn, ""},
        {"  listen   ::1  ", "::1", builtIn, ""},
        {"resolver https://dns.example/dns-query 192.0.2.7 2001:db8::7\nresolver HTTPS://Other.Example/a/../q\n",
         "127.0.2.53", {"https://dns.example/dns-query 192.0.2.7 2001:db8::7", "https://other.example/q"}, ""},
        {"listen 192.0.2.1\n", nullptr, {}, "line 1: listen takes one loopback address"},
        {"listen 127.0.0.1 127.0.0.2\n", nullptr, {}, "line 1: listen takes one loopback address"},
        {"listen\n", nullptr, {}, "line 1: listen takes one loopback address"},
        {"\nresolver http://dns.example/dns-query\n", nullptr, {}, "line 2: resolver takes an https URL"},
        {"resolver\n", nullptr, {}, "line 1: resolver takes an https URL"},
        {"resolver https://dns.example/q dns.example\n", nullptr, {},
         "line 1: \"dns.example\" is neither a level nor an IP address"},
        {"resolver https://dns.example/q 192.0.2.7 strong\n", nullptr, {}, "line 1: \"strong\" is not an IP address"},
        {"Listen 127.0.0.1\n", nullptr, {}, "line 1: unknown setting \"Listen\""},
    };
    for (const auto& c : cases) {
        QString error;
        const std::optional<SafeInternetConfig> config = SafeInternetConfig::parse(c.text, &error);
        // Fatal on purpose: past this point a present config implies that c.listen is not null,
        // which the address comparison below relies on.
        ASSERT_EQ(config.has_value(), c.listen != nullptr) << c.text;
        EXPECT_EQ(error, QString::fromLatin1(c.error)) << c.text;
        if (config) {
            EXPECT_EQ(config->listenAddress, QHostAddress(QString::fromLatin1(c.listen))) << c.text;
            EXPECT_EQ(urls(config->allowedResolvers), c.resolvers) << c.text;
        }
    }
}

TEST(SafeInternetConfig, AllowsOnlyTheResolversItNames)
{
    const auto config = SafeInternetConfig::parse("resolver https://dns.example/dns-query 192.0.2.7\n");
    ASSERT_TRUE(config);
    // "x/.." drops out of the path and the host is lower-cased, which leaves the URL as
    // configured.
    const DohUpstream* found = config->allowed(QUrl("https://DNS.example/x/../dns-query"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->addresses, QList<QHostAddress>{QHostAddress("192.0.2.7")});
    // Near misses: a trailing slash, another port, another scheme and another path each make a
    // different resolver. The last is a built-in URL, which is gone once the text names a resolver
    // of its own.
    for (const char* other : {"https://dns.example/dns-query/", "https://dns.example:8443/dns-query",
                              "http://dns.example/dns-query", "https://dns.example/other",
                              "https://strong.veskdns.quorle.com/dns-query"})
        EXPECT_EQ(config->allowed(QUrl(other)), nullptr) << other;
}

// A resolver named twice (the machine's entry, then a trial's) is the first: its addresses are kept, and
// the URLs of both sides are compared cleaned.
TEST(SafeInternetConfig, FindTakesTheFirstEntryOfAUrl)
{
    // Both entries clean to the same URL, but the first alone has an address, so picking the
    // second would lose it.
    const QList<DohUpstream> resolvers{
        DohUpstream{QUrl("https://dns.example/a/../dns-query"), {QHostAddress("192.0.2.7")}},
        DohUpstream{QUrl("https://dns.example/dns-query"), {}}};
    const DohUpstream* found = SafeInternetConfig::find(resolvers, QUrl("https://DNS.example/dns-query"));
    ASSERT_NE(found, nullptr);
    // Compares pointers: the result points into the list passed in and is valid only as long as
    // that list is unchanged.
    EXPECT_EQ(found, &resolvers.first());
    EXPECT_EQ(SafeInternetConfig::find(resolvers, QUrl("https://dns.example/other")), nullptr);
}

// Absent means the defaults; a file anyone but the superuser could have written is refused.
TEST(SafeInternetConfig, ReadsOnlyAFileOfTheSuperuser)
{
    // Other users can neither create files owned by the superuser nor hand one to another owner,
    // and the cases below need both.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the configuration is a file of the superuser";
    DnsScratchRoot m;
    const QString path = m.path("etc/vesk-redav/safe-internet.conf");
    // Nothing has been written at this path yet. The size of 4 is the fallback and three presets.
    auto config = SafeInternetConfig::read(path);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->allowedResolvers.size(), 4);

    // Group read access does no harm: 0640 is accepted.
    m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.4.4\n", 0640);
    config = SafeInternetConfig::read(path);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->listenAddress, QHostAddress("127.0.4.4"));

    QString error;
    // 0646 differs from an acceptable 0644 in the write bit for others.
    m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.4.4\n", 0646);
    EXPECT_FALSE(SafeInternetConfig::read(path, &error));
    EXPECT_TRUE(error.contains("others cannot write")) << error.toStdString();

    // The mode is back to 0644, so it is the owner, 65534, that gets the file refused.
    m.file("etc/vesk-redav/safe-internet.conf", "listen 127.0.4.4\n", 0644, 65534);
    EXPECT_FALSE(SafeInternetConfig::read(path));

    m.file("etc/vesk-redav/safe-internet.conf", "listen 8.8.8.8\n");
    EXPECT_FALSE(SafeInternetConfig::read(path, &error));
    // Matches the end of the message, which leaves read free to put something before the parser's
    // own text.
    EXPECT_TRUE(error.endsWith("line 1: listen takes one loopback address")) << error.toStdString();

    // One byte over the limit. A line of # characters is a comment, so it is the size that is
    // refused and not the text.
    m.file("etc/vesk-redav/safe-internet.conf", QByteArray(SafeInternetConfig::maxFileSize + 1, '#'));
    EXPECT_FALSE(SafeInternetConfig::read(path));

    // A link, in the file's place or the folder's, is never followed.
    m.file("etc/other.conf", "listen 127.0.4.4\n");
    // The regular file has to go first, as QFile::link does not replace an existing one.
    QFile::remove(path);
    ASSERT_TRUE(QFile::link(m.path("etc/other.conf"), path));
    EXPECT_FALSE(SafeInternetConfig::read(path));
    ASSERT_TRUE(QDir(m.path("etc/vesk-redav")).removeRecursively());
    // Now the folder is the link: the path below leads to etc/other.conf, a regular file with
    // acceptable text, so the refusal comes from the folder.
    ASSERT_TRUE(QFile::link(m.path("etc"), m.path("etc/vesk-redav")));
    EXPECT_FALSE(SafeInternetConfig::read(m.path("etc/vesk-redav/other.conf")));
}
