#pragma once

#include "platform/DnsSettings.h"
#include "safe-internet/ProtectionLevel.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <array>
#include <optional>
#include <variant>

// The vocabulary of the Safe Internet configuration: a selectable resolver with its protection level,
// its encrypted-DNS transport and its stored on-demand rules; their JSON form; the built-in presets; and
// the conversions into what the system DNS settings manager takes. Plain values and pure functions.

// The resolver hosts of the three filtering levels. The organisation's DNS level recognises the same hosts.
namespace SafeInternetHosts {
inline constexpr const char* strong = "strong.veskdns.quorle.com";
inline constexpr const char* moderate = "moderate.veskdns.quorle.com";
inline constexpr const char* weak = "weak.veskdns.quorle.com";
} // namespace SafeInternetHosts

// The level's resolver host; none for no protection.
std::optional<QString> resolverHost(ProtectionLevel level);
// "https://" + the level's host + "/dns-query"; none for no protection. In a trial run that named a
// local resolver (setTrialResolverEndpoint), every filtering level's endpoint is that resolver's.
std::optional<QUrl> resolverEndpoint(ProtectionLevel level);
// Trial runs only, before anything reads an endpoint: the local resolver every filtering level names, so
// that the run never reaches the real network's resolvers; none puts the built-in hosts back.
void setTrialResolverEndpoint(std::optional<QUrl> endpoint);

struct DoHConfiguration {
    QStringList servers;           // kept and coded, never given to the system
    std::optional<QUrl> serverURL; // the query endpoint
    bool operator==(const DoHConfiguration&) const = default;
};

struct DoTConfiguration {
    QStringList servers;
    std::optional<QString> serverName;
    bool operator==(const DoTConfiguration&) const = default;
};

// The transport of a resolver: DNS over TLS or DNS over HTTPS, with its settings.
class Configuration {
public:
    enum class Base { dnsOverTLS, dnsOverHTTPS };

    static Configuration dnsOverHTTPS(DoHConfiguration doh) { return Configuration(std::move(doh)); }
    static Configuration dnsOverTLS(DoTConfiguration dot) { return Configuration(std::move(dot)); }

    Base base() const { return std::holds_alternative<DoHConfiguration>(m_value) ? Base::dnsOverHTTPS : Base::dnsOverTLS; }
    // The settings of the transport in use; nullptr for the other one.
    const DoHConfiguration* doh() const { return std::get_if<DoHConfiguration>(&m_value); }
    const DoTConfiguration* dot() const { return std::get_if<DoTConfiguration>(&m_value); }

    // "DNS-over-HTTPS" or "DNS-over-TLS".
    QString description() const;

    // New system settings for the transport: DNS over HTTPS without server addresses and with the
    // endpoint (or none); DNS over TLS with the server addresses and the server name (or none).
    platform::DnsSettings dnsSettings() const;

    QJsonObject toJson() const;
    // {"base", and "dohConfiguration" or "dotConfiguration" to match}; the other transport's member is
    // not read. Any other base, or a missing or malformed member, fails.
    static std::optional<Configuration> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const Configuration&) const = default;

private:
    explicit Configuration(DoHConfiguration doh) : m_value(std::move(doh)) {}
    explicit Configuration(DoTConfiguration dot) : m_value(std::move(dot)) {}

    std::variant<DoTConfiguration, DoHConfiguration> m_value;
};

// The system's on-demand actions and interface types, as stored (integers), with the texts shown for them.
namespace OnDemandRuleAction {
inline constexpr int connect = 1;
inline constexpr int disconnect = 2;
inline constexpr int evaluateConnection = 3;
inline constexpr int ignore = 4;
inline constexpr std::array<int, 4> allCases{connect, disconnect, evaluateConnection, ignore};
// "Apply settings", "Do not apply settings", "Apply with excluded domains", "As is"; "Unknown" otherwise.
QString text(int action);
} // namespace OnDemandRuleAction

namespace OnDemandRuleInterfaceType {
inline constexpr int any = platform::onDemandInterface::any;
inline constexpr int ethernet = platform::onDemandInterface::ethernet;
inline constexpr int wiFi = platform::onDemandInterface::wiFi;
inline constexpr std::array<int, 3> allCases{any, ethernet, wiFi};
// "Any", "Ethernet", "Wi-Fi"; "Unknown" otherwise.
QString text(int interfaceType);
} // namespace OnDemandRuleInterfaceType

// The stored form of one system on-demand rule.
struct OnDemandRule {
    QUuid id;
    QString name;
    int action = OnDemandRuleAction::connect;
    int interfaceType = OnDemandRuleInterfaceType::any;
    QStringList ssidMatch;
    QStringList dnsSearchDomainMatch;
    QStringList dnsServerAddressMatch;
    std::optional<QUrl> probeURL;

    // The system rule: its kind from `action`, the interface type, the SSID match only for the interface
    // types any and Wi-Fi, both DNS matches always, the probe address. None when `action` is not one of
    // the four actions.
    std::optional<platform::DnsOnDemandRule> neRule() const;

    QJsonObject toJson() const;
    static std::optional<OnDemandRule> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const OnDemandRule&) const = default;
};

// One selectable resolver.
struct Resolver {
    QUuid id;
    ProtectionLevel level = ProtectionLevel::none;
    Configuration configuration = Configuration::dnsOverHTTPS({});
    QList<OnDemandRule> onDemandRules;

    // The system rules of every stored rule, in order. None when some rule cannot be converted: a
    // configuration is installed whole or not at all.
    std::optional<QList<platform::DnsOnDemandRule>> neOnDemandRules() const;

    // "onDemandRules" is always written; on reading a missing one is an empty list.
    QJsonObject toJson() const;
    static std::optional<Resolver> fromJson(const QJsonValue& value, QString* error = nullptr);

    bool operator==(const Resolver&) const = default;
};

// The four built-in resolvers (none, strong, moderate, weak, all DNS over HTTPS without server
// addresses or rules; the filtering levels with their endpoint). Built once per process with fresh ids.
const QList<Resolver>& resolverPresets();

// The first resolver in list order with that id.
std::optional<Resolver> resolverWithID(const QList<Resolver>& resolvers, const QUuid& id);

// The list's text form: one compact JSON array of resolver objects.
QString resolverListText(const QList<Resolver>& resolvers);

// What could be read of a list's text form: the elements that decode, in order, and one reason for each
// part that did not (the text as a whole, or an element).
struct ResolverListRead {
    QList<Resolver> resolvers;
    QStringList failures;
    bool complete() const { return failures.isEmpty(); }
};
ResolverListRead readResolverList(const QString& text);
