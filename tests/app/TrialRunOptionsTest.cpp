/*
 * Checks the settings that keep a trial run on the local machine: the parsing of its two DNS
 * options, the addresses of its outside services and the resolver that replaces the built-in
 * endpoints. Parsing yields either the options or an error text, and one table of cases covers
 * both outcomes. The replacement resolver stays in force until it is cleared, so its test records
 * the built-in endpoint first and clears the replacement last.
 */
#include "app/TrialRunOptions.h"
#include "safe-internet/Resolver.h"

#include <gtest/gtest.h>

namespace {

// One pair of option values, where an empty string stands for an option not given. expectedSocket
// matters only when taken is true and is the path after cleaning: /tmp/x/../run/dns.sock becomes
// /tmp/run/dns.sock.
struct TrialDnsCase {
    const char* name;
    QString socket;
    QString resolver;
    bool taken;
    QString expectedSocket;
};

} // namespace

// The DNS options of a trial run: an absolute socket path (cleaned), an https resolver on the loopback
// only; anything else is refused with the option's name.
TEST(TrialRunOptions, DnsOptionsTakeOnlyAnAbsoluteSocketAndALocalHttpsResolver)
{
    const QString local = QStringLiteral("https://127.0.0.1:8443/dns-query");
    const TrialDnsCase cases[] = {
        {"neither", {}, {}, true, {}},
        {"both", QStringLiteral("/tmp/x/../run/dns.sock"), local, true, QStringLiteral("/tmp/run/dns.sock")},
        {"localhost resolver", {}, QStringLiteral("https://localhost:1/dns-query"), true, {}},
        {"relative socket", QStringLiteral("run/dns.sock"), {}, false, {}},
        {"plain http", {}, QStringLiteral("http://127.0.0.1:8443/dns-query"), false, {}},
        {"outside host", {}, QStringLiteral("https://strong.veskdns.quorle.com/dns-query"), false, {}},
        {"private address", {}, QStringLiteral("https://192.168.1.1/dns-query"), false, {}},
        {"user info", {}, QStringLiteral("https://a@127.0.0.1/dns-query"), false, {}},
        {"no address", {}, QStringLiteral("not a url"), false, {}},
    };
    for (const TrialDnsCase& c : cases) {
        const auto parsed = TrialDnsOptions::parse(QStringLiteral("dns-daemon-socket"), c.socket,
                                                   QStringLiteral("safe-internet-resolver"), c.resolver);
        if (!c.taken) {
            ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.name;
            const QString error = std::get<QString>(parsed);
            // Each refused case sets just one of the two options, so an empty socket means the
            // error must name the resolver option. A new refused case that sets both would be
            // expected to blame the socket.
            EXPECT_TRUE(error.startsWith(c.socket.isEmpty() ? QStringLiteral("--safe-internet-resolver ")
                                                            : QStringLiteral("--dns-daemon-socket ")))
                << c.name << ": " << error.toStdString();
            continue;
        }
        // The streamed text is evaluated only on failure, when the variant does hold the error; on
        // success this std::get would throw.
        ASSERT_TRUE(std::holds_alternative<TrialDnsOptions>(parsed)) << c.name << ": " << std::get<QString>(parsed).toStdString();
        const auto& options = std::get<TrialDnsOptions>(parsed);
        EXPECT_EQ(options.daemonSocket, c.expectedSocket) << c.name;
        // A resolver not given must come back as an absent value, not as an empty URL.
        EXPECT_EQ(options.resolver.has_value(), !c.resolver.isEmpty()) << c.name;
        if (options.resolver) {
            EXPECT_EQ(*options.resolver, QUrl(c.resolver)) << c.name;
        }
    }
}

// A trial run's services: every outside service on the loopback, none refused, none left at the
// build's address.
TEST(TrialRunOptions, EveryOutsideServiceOfATrialRunStaysOnThisMachine)
{
    const platform::ServicesConfiguration services = trialRunServices();
    EXPECT_TRUE(services.notes().isEmpty()) << services.notes().join(QLatin1Char('\n')).toStdString();
    // The list is written out by hand, so a service added to the enumeration is not covered until
    // it is added here.
    for (const platform::OutsideService service :
         {platform::OutsideService::account, platform::OutsideService::prayerData, platform::OutsideService::appLookup,
          platform::OutsideService::updateFeed, platform::OutsideService::remoteValues,
          platform::OutsideService::analytics, platform::OutsideService::siteIcons}) {
        const QString key = platform::ServicesConfiguration::keyOf(service);
        ASSERT_TRUE(services.configured(service).has_value()) << key.toStdString();
        EXPECT_TRUE(platform::ServicesConfiguration::isLoopbackHost(services.address(service).host()))
            << key.toStdString() << ": " << services.address(service).toString().toStdString();
    }
}

// The trial's resolver replaces every filtering level's endpoint (and so the presets'), never "no
// protection"; cleared, the built-in hosts are back.
TEST(TrialRunOptions, TheTrialResolverStandsForEveryFilteringLevel)
{
    const QUrl local(QStringLiteral("https://127.0.0.1:8443/dns-query"));
    // Read before the replacement is set, for the comparison at the end.
    const std::optional<QUrl> builtIn = resolverEndpoint(ProtectionLevel::strong);
    ASSERT_TRUE(builtIn.has_value());
    EXPECT_EQ(builtIn->host(), QString::fromLatin1(SafeInternetHosts::strong));

    setTrialResolverEndpoint(local);
    for (const ProtectionLevel level : {ProtectionLevel::strong, ProtectionLevel::moderate, ProtectionLevel::weak})
        EXPECT_EQ(resolverEndpoint(level), local);
    EXPECT_FALSE(resolverEndpoint(ProtectionLevel::none).has_value());
    EXPECT_EQ(resolverHost(ProtectionLevel::weak), QString::fromLatin1(SafeInternetHosts::weak))
        << "the hosts that recognise a level stay the built-in ones";

    // Without this, later tests in the same process would still get the local resolver. The checks
    // since it was set are EXPECTs, which carry on after a failure, so a failed one does not skip
    // the clearing.
    setTrialResolverEndpoint(std::nullopt);
    EXPECT_EQ(resolverEndpoint(ProtectionLevel::strong), builtIn);
}
