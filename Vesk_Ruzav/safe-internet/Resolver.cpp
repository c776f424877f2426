/*
 * Converts resolvers, their configurations and their on-demand rules between memory, JSON text and
 * the platform's DNS settings types. Reading works from the outside in: a list hands each element
 * to the resolver reader, which hands its parts to the configuration and rule readers, and a
 * failure in a part rejects the whole resolver but not its neighbours. The endpoint of a level is
 * built from its host unless a trial endpoint is set, which is shared state behind a mutex. The
 * presets take their endpoints once, on first use, so a trial endpoint has to be set before that
 * to appear in them.
 */
#include "safe-internet/Resolver.h"

#include "blocking/JsonFields.h"
#include "platform/JsonCoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QMutex>

namespace {

QJsonArray stringArray(const QStringList& texts)
{
    return QJsonArray::fromStringList(texts);
}

// The encoded form matters for reading back: a space in a path is written as %20, which the strict
// parse in readUrl accepts, while a bare space would be refused.
QString urlText(const QUrl& url)
{
    return QString::fromUtf8(url.toEncoded());
}

// A URL member, read as its text; a text that is no URL fails.
bool readUrl(JsonFields& fields, const char* key, std::optional<QUrl>& out)
{
    // A missing member leaves `out` untouched and still counts as success, so callers treat the
    // URL as optional.
    std::optional<QString> text;
    if (!fields.ifPresent(key, text))
        return false;
    if (!text)
        return true;
    // Strict mode rejects malformed text instead of repairing it. An empty text fails too, because
    // an empty QUrl is not valid.
    const QUrl url(*text, QUrl::StrictMode);
    if (!url.isValid())
        return fields.fail(QStringLiteral("\"%1\" is not a URL").arg(QLatin1String(key)));
    out = url;
    return true;
}

} // namespace

std::optional<QString> resolverHost(ProtectionLevel level)
{
    switch (level) {
    case ProtectionLevel::none:
        return std::nullopt;
    case ProtectionLevel::strong:
        return QString::fromLatin1(SafeInternetHosts::strong);
    case ProtectionLevel::moderate:
        return QString::fromLatin1(SafeInternetHosts::moderate);
    case ProtectionLevel::weak:
        return QString::fromLatin1(SafeInternetHosts::weak);
    }
    return std::nullopt;
}

namespace {

// Has to be held around every use of trialEndpoint(), which hands out a reference to the one
// shared value.
QMutex trialEndpointMutex;
std::optional<QUrl>& trialEndpoint()
{
    static std::optional<QUrl> endpoint;
    return endpoint;
}

} // namespace

// The host is looked up first, so no protection has no endpoint even while a trial endpoint is
// set. For the three filtering levels the trial endpoint replaces the level's own address.
std::optional<QUrl> resolverEndpoint(ProtectionLevel level)
{
    const std::optional<QString> host = resolverHost(level);
    if (!host)
        return std::nullopt;
    {
        const QMutexLocker lock(&trialEndpointMutex);
        // The result is copied while the lock is still held, so a concurrent
        // setTrialResolverEndpoint() cannot change it halfway.
        if (trialEndpoint())
            return trialEndpoint();
    }
    return QUrl(QStringLiteral("https://") + *host + QStringLiteral("/dns-query"));
}

// Passing nothing returns the filtering levels to their own hosts. Resolvers that already exist
// keep the URL they were built with.
void setTrialResolverEndpoint(std::optional<QUrl> endpoint)
{
    const QMutexLocker lock(&trialEndpointMutex);
    trialEndpoint() = std::move(endpoint);
}

// Configuration

QString Configuration::description() const
{
    return base() == Base::dnsOverHTTPS ? QStringLiteral("DNS-over-HTTPS") : QStringLiteral("DNS-over-TLS");
}

platform::DnsSettings Configuration::dnsSettings() const
{
    if (const DoHConfiguration* https = doh()) {
        // The stored addresses are not given to the system: the endpoint alone names the resolver.
        return platform::DnsOverHttpsSettings{{}, https->serverURL};
    }
    // Used without a null test: this relies on a configuration that is not DNS-over-HTTPS holding
    // a DNS-over-TLS part. toJson() below relies on the same rule.
    const DoTConfiguration* tls = dot();
    return platform::DnsOverTlsSettings{tls->servers, tls->serverName};
}

// Writes the base name and one inner object that matches it. The server list is written even when
// empty, because fromJson() requires it, while an absent URL or server name is left out
// altogether.
QJsonObject Configuration::toJson() const
{
    QJsonObject object;
    if (const DoHConfiguration* https = doh()) {
        object.insert(QStringLiteral("base"), QStringLiteral("dnsOverHTTPS"));
        QJsonObject inner{{QStringLiteral("servers"), stringArray(https->servers)}};
        if (https->serverURL)
            inner.insert(QStringLiteral("serverURL"), urlText(*https->serverURL));
        object.insert(QStringLiteral("dohConfiguration"), inner);
    } else {
        const DoTConfiguration* tls = dot();
        object.insert(QStringLiteral("base"), QStringLiteral("dnsOverTLS"));
        QJsonObject inner{{QStringLiteral("servers"), stringArray(tls->servers)}};
        if (tls->serverName)
            inner.insert(QStringLiteral("serverName"), *tls->serverName);
        object.insert(QStringLiteral("dotConfiguration"), inner);
    }
    return object;
}

// The base decides which inner object is read and required; the other one, if present, is ignored.
// The base must match exactly, letter case included, and any other name is an error.
std::optional<Configuration> Configuration::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "Configuration", error);
    QString base;
    if (!fields.isObject() || !fields.required("base", base))
        return std::nullopt;
    QJsonObject inner;
    if (base == QLatin1String("dnsOverHTTPS")) {
        if (!fields.required("dohConfiguration", inner))
            return std::nullopt;
        JsonFields doh(inner, "DoHConfiguration", error);
        DoHConfiguration https;
        if (!doh.required("servers", https.servers) || !readUrl(doh, "serverURL", https.serverURL))
            return std::nullopt;
        return dnsOverHTTPS(std::move(https));
    }
    if (base == QLatin1String("dnsOverTLS")) {
        if (!fields.required("dotConfiguration", inner))
            return std::nullopt;
        JsonFields dot(inner, "DoTConfiguration", error);
        DoTConfiguration tls;
        if (!dot.required("servers", tls.servers) || !dot.ifPresent("serverName", tls.serverName))
            return std::nullopt;
        return dnsOverTLS(std::move(tls));
    }
    fields.fail(QStringLiteral("unknown base \"%1\"").arg(base));
    return std::nullopt;
}

// On-demand rules

QString OnDemandRuleAction::text(int action)
{
    // Takes a plain number because a stored rule keeps its action as one, and fromJson() does not
    // check it against the known actions. An unlisted number thus still gets a text here.
    switch (action) {
    case connect:
        return QStringLiteral("Apply settings");
    case disconnect:
        return QStringLiteral("Do not apply settings");
    case evaluateConnection:
        return QStringLiteral("Apply with excluded domains");
    case ignore:
        return QStringLiteral("As is");
    default:
        return QStringLiteral("Unknown");
    }
}

QString OnDemandRuleInterfaceType::text(int interfaceType)
{
    switch (interfaceType) {
    case any:
        return QStringLiteral("Any");
    case ethernet:
        return QStringLiteral("Ethernet");
    case wiFi:
        return QStringLiteral("Wi-Fi");
    default:
        return QStringLiteral("Unknown");
    }
}

// Translates a stored rule for the system. An action outside the four known ones gives nothing,
// since there is no platform action to map it to.
std::optional<platform::DnsOnDemandRule> OnDemandRule::neRule() const
{
    platform::DnsOnDemandRule rule;
    switch (action) {
    case OnDemandRuleAction::connect:
        rule.action = platform::OnDemandRuleAction::connect;
        break;
    case OnDemandRuleAction::disconnect:
        rule.action = platform::OnDemandRuleAction::disconnect;
        break;
    case OnDemandRuleAction::evaluateConnection:
        // Without connection rules of its own.
        rule.action = platform::OnDemandRuleAction::evaluateConnection;
        break;
    case OnDemandRuleAction::ignore:
        rule.action = platform::OnDemandRuleAction::ignore;
        break;
    default:
        return std::nullopt;
    }
    // Passed on as the stored number, without the check the action gets. For an Ethernet rule the
    // network names stored in it are not handed over, though they stay in the stored rule.
    rule.interfaceTypeMatch = interfaceType;
    // Network names only mean something where a Wi-Fi network can match.
    if (interfaceType == OnDemandRuleInterfaceType::any || interfaceType == OnDemandRuleInterfaceType::wiFi)
        rule.ssidMatch = ssidMatch;
    rule.dnsSearchDomainMatch = dnsSearchDomainMatch;
    rule.dnsServerAddressMatch = dnsServerAddressMatch;
    rule.probeURL = probeURL;
    return rule;
}

// The probe URL is the one member that can be missing from the output. Empty match lists are
// written as [] because fromJson() requires them to be there.
QJsonObject OnDemandRule::toJson() const
{
    QJsonObject object{
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("action"), action},
        {QStringLiteral("interfaceType"), interfaceType},
        {QStringLiteral("ssidMatch"), stringArray(ssidMatch)},
        {QStringLiteral("dnsSearchDomainMatch"), stringArray(dnsSearchDomainMatch)},
        {QStringLiteral("dnsServerAddressMatch"), stringArray(dnsServerAddressMatch)},
    };
    if (probeURL)
        object.insert(QStringLiteral("probeURL"), urlText(*probeURL));
    return object;
}

std::optional<OnDemandRule> OnDemandRule::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "OnDemandRule", error);
    OnDemandRule rule;
    // The checks run from left to right and stop at the first failure, so later members are not
    // read then and the partly filled rule is dropped.
    if (!fields.isObject() || !fields.required("id", rule.id) || !fields.required("name", rule.name)
        || !fields.required("action", rule.action) || !fields.required("interfaceType", rule.interfaceType)
        || !fields.required("ssidMatch", rule.ssidMatch)
        || !fields.required("dnsSearchDomainMatch", rule.dnsSearchDomainMatch)
        || !fields.required("dnsServerAddressMatch", rule.dnsServerAddressMatch)
        || !readUrl(fields, "probeURL", rule.probeURL))
        return std::nullopt;
    return rule;
}

// Resolver

std::optional<QList<platform::DnsOnDemandRule>> Resolver::neOnDemandRules() const
{
    QList<platform::DnsOnDemandRule> rules;
    rules.reserve(onDemandRules.size());
    for (const OnDemandRule& stored : onDemandRules) {
        // All or nothing: if the second of three rules has an unknown action, the caller gets no
        // list rather than one with two rules. A resolver without rules gives an empty list, which
        // is a different answer from none.
        std::optional<platform::DnsOnDemandRule> rule = stored.neRule();
        if (!rule)
            return std::nullopt;
        rules << std::move(*rule);
    }
    return rules;
}

QJsonObject Resolver::toJson() const
{
    QJsonArray rules;
    for (const OnDemandRule& rule : onDemandRules)
        rules.append(rule.toJson());
    return {
        {QStringLiteral("id"), platform::json::fromUuid(id)},
        {QStringLiteral("level"), protectionLevelRawValue(level)},
        {QStringLiteral("configuration"), configuration.toJson()},
        {QStringLiteral("onDemandRules"), rules},
    };
}

std::optional<Resolver> Resolver::fromJson(const QJsonValue& value, QString* error)
{
    JsonFields fields(value, "Resolver", error);
    Resolver resolver;
    QString level;
    QJsonObject configuration;
    QJsonArray rules;
    // The rules are the one optional member here: `rules` starts as an empty array, so a resolver
    // stored without them loads with none.
    if (!fields.isObject() || !fields.required("id", resolver.id) || !fields.required("level", level)
        || !fields.required("configuration", configuration) || !fields.ifPresent("onDemandRules", rules))
        return std::nullopt;
    // The level is stored as its raw value and must match one exactly; "weak" instead of "Weak
    // Protection" rejects the resolver.
    const std::optional<ProtectionLevel> parsedLevel = protectionLevelFromRawValue(level);
    if (!parsedLevel) {
        fields.fail(QStringLiteral("unknown level \"%1\"").arg(level));
        return std::nullopt;
    }
    resolver.level = *parsedLevel;
    std::optional<Configuration> parsedConfiguration = Configuration::fromJson(configuration, error);
    if (!parsedConfiguration)
        return std::nullopt;
    resolver.configuration = std::move(*parsedConfiguration);
    std::optional<QList<OnDemandRule>> parsedRules = blockingjson::decodeArray<OnDemandRule>(
        rules, [](const QJsonValue& v, QString* e) { return OnDemandRule::fromJson(v, e); }, error);
    // Rules that fail to decode reject the resolver as a whole, so it is not loaded with part of
    // its conditions lost.
    if (!parsedRules)
        return std::nullopt;
    resolver.onDemandRules = std::move(*parsedRules);
    return resolver;
}

// Presets and lists

const QList<Resolver>& resolverPresets()
{
    // Built on the first call and kept until the process ends, with thread-safe initialisation
    // guaranteed by the language. The ids are random, so they stay the same within one run but
    // differ in the next. The preset for no protection has no URL, as its level has no endpoint.
    static const QList<Resolver> presets = [] {
        QList<Resolver> list;
        for (ProtectionLevel level : protectionLevelAllCases())
            list << Resolver{QUuid::createUuid(), level, Configuration::dnsOverHTTPS({{}, resolverEndpoint(level)}), {}};
        return list;
    }();
    return presets;
}

// Gives back a copy of the first match, so changing the result does not change the list.
std::optional<Resolver> resolverWithID(const QList<Resolver>& resolvers, const QUuid& id)
{
    for (const Resolver& resolver : resolvers) {
        if (resolver.id == id)
            return resolver;
    }
    return std::nullopt;
}

// Keeps the order of the list; an empty list becomes "[]", which readResolverList() reads back as
// no resolvers and no failures.
QString resolverListText(const QList<Resolver>& resolvers)
{
    QJsonArray array;
    for (const Resolver& resolver : resolvers)
        array.append(resolver.toJson());
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Text that is not JSON, an empty text included, or whose top level is not an array gives no
// resolvers and a single failure. Otherwise the elements are judged one by one: of three elements
// with a broken middle one, two are loaded and one failure starts with "element 1: ".
ResolverListRead readResolverList(const QString& text)
{
    ResolverListRead read;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        read.failures << QStringLiteral("not JSON: ") + parseError.errorString();
        return read;
    }
    if (!document.isArray()) {
        read.failures << QStringLiteral("not a JSON array");
        return read;
    }
    const QJsonArray array = document.array();
    // The index counts from 0 over the stored array, so after a failure it no longer matches the
    // positions in read.resolvers.
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString reason;
        if (std::optional<Resolver> resolver = Resolver::fromJson(array.at(i), &reason))
            read.resolvers << std::move(*resolver);
        else
            read.failures << QStringLiteral("element %1: ").arg(i) + reason;
    }
    return read;
}
