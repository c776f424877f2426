/*
 * Translates DNS settings, on-demand rules, errors and filter strengths to and from the JSON that
 * travels between the manager and the daemon, one object to a line. The writers leave out members
 * that are not set, and the readers take absence to mean the same. Reading is strict: in settings
 * and rules an unknown key, a wrong type or a number out of range makes the whole value fail, so a
 * caller gets either everything or nothing. toLine() and fromLine() do the framing around these
 * objects.
 */
#include "platform/DaemonDnsSettingsWire.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace platform::dnsWire {

namespace {

QJsonArray stringsToJson(const QStringList& list)
{
    QJsonArray array;
    for (const QString& s : list)
        array.append(s);
    return array;
}

std::optional<QStringList> stringsFromJson(const QJsonValue& value)
{
    if (!value.isArray() || value.toArray().size() > maxListLength)
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        // One item that is not a string fails the whole list; skipping it would silently change
        // what the list means.
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

// An optional list member: absent gives an empty optional inside, a malformed one fails.
bool optionalStrings(const QJsonObject& object, const char* key, std::optional<QStringList>& out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Only an absent key counts as undefined. An explicit null goes on to stringsFromJson() and
    // fails, as it is not an array.
    if (value.isUndefined())
        return true;
    out = stringsFromJson(value);
    return out.has_value();
}

std::optional<QUrl> urlFromJson(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    // StrictMode refuses malformed text, where the default mode would try to repair it.
    const QUrl url(value.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// Looks only for keys that do not belong, so an empty object passes; required members are checked
// by the callers.
bool onlyKeys(const QJsonObject& object, std::initializer_list<const char*> keys)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* key : keys)
            known = known || it.key() == QLatin1String(key);
        if (!known)
            return false;
    }
    return true;
}

} // namespace

DnsSettingsError serviceError(int code, const QString& text)
{
    return {QString::fromLatin1(serviceDomain), code, text};
}

QJsonObject settingsToJson(const DnsSettings& settings)
{
    if (const auto* doh = std::get_if<DnsOverHttpsSettings>(&settings)) {
        QJsonObject inner{{QStringLiteral("servers"), stringsToJson(doh->servers)}};
        // An unset URL gets no key at all, so settingsFromJson() reads it back as unset.
        if (doh->serverURL)
            inner.insert(QStringLiteral("serverURL"), doh->serverURL->toString(QUrl::FullyEncoded));
        return {{QStringLiteral("doh"), inner}};
    }
    // Taken as DNS over TLS once HTTPS is ruled out; std::get would throw if the variant held
    // anything else.
    const auto& dot = std::get<DnsOverTlsSettings>(settings);
    QJsonObject inner{{QStringLiteral("servers"), stringsToJson(dot.servers)}};
    if (dot.serverName)
        inner.insert(QStringLiteral("serverName"), *dot.serverName);
    return {{QStringLiteral("dot"), inner}};
}

std::optional<DnsSettings> settingsFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    // toObject() gives an empty object for any other type. Exactly one member is required, which
    // is why begin() below must be the "doh" or "dot" entry and a document with both fails.
    if (!value.isObject() || object.size() != 1)
        return std::nullopt;
    const bool isDoh = object.contains(QLatin1String("doh"));
    if (!isDoh && !object.contains(QLatin1String("dot")))
        return std::nullopt;
    const QJsonValue innerValue = object.begin().value();
    const QJsonObject inner = innerValue.toObject();
    // The allowed keys depend on the kind: "serverURL" inside "dot" fails, just as "serverName"
    // inside "doh" does.
    if (!innerValue.isObject() || !onlyKeys(inner, {"servers", isDoh ? "serverURL" : "serverName"}))
        return std::nullopt;
    // "servers" is required, as an absent value is not an array; an empty list is accepted.
    const std::optional<QStringList> servers = stringsFromJson(inner.value(QLatin1String("servers")));
    if (!servers)
        return std::nullopt;
    if (isDoh) {
        DnsOverHttpsSettings doh{*servers, std::nullopt};
        if (inner.contains(QLatin1String("serverURL"))) {
            doh.serverURL = urlFromJson(inner.value(QLatin1String("serverURL")));
            // A URL that is present but unreadable fails the whole settings, so it cannot pass for
            // one that was never set.
            if (!doh.serverURL)
                return std::nullopt;
        }
        return doh;
    }
    DnsOverTlsSettings dot{*servers, std::nullopt};
    if (inner.contains(QLatin1String("serverName"))) {
        const QJsonValue name = inner.value(QLatin1String("serverName"));
        if (!name.isString())
            return std::nullopt;
        dot.serverName = name.toString();
    }
    return dot;
}

QJsonArray rulesToJson(const QList<DnsOnDemandRule>& rules)
{
    QJsonArray array;
    for (const DnsOnDemandRule& rule : rules) {
        // The action travels as its enumerator's number, so renumbering the enumeration would
        // change the meaning of rules already written.
        QJsonObject object{{QStringLiteral("action"), int(rule.action)},
                           {QStringLiteral("interfaceTypeMatch"), rule.interfaceTypeMatch}};
        if (rule.ssidMatch)
            object.insert(QStringLiteral("ssidMatch"), stringsToJson(*rule.ssidMatch));
        if (rule.dnsSearchDomainMatch)
            object.insert(QStringLiteral("dnsSearchDomainMatch"), stringsToJson(*rule.dnsSearchDomainMatch));
        if (rule.dnsServerAddressMatch)
            object.insert(QStringLiteral("dnsServerAddressMatch"), stringsToJson(*rule.dnsServerAddressMatch));
        if (rule.probeURL)
            object.insert(QStringLiteral("probeURL"), rule.probeURL->toString(QUrl::FullyEncoded));
        array.append(object);
    }
    return array;
}

std::optional<QList<DnsOnDemandRule>> rulesFromJson(const QJsonValue& value)
{
    if (!value.isArray() || value.toArray().size() > maxListLength)
        return std::nullopt;
    QList<DnsOnDemandRule> rules;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject object = item.toObject();
        if (!item.isObject()
            || !onlyKeys(object, {"action", "interfaceTypeMatch", "ssidMatch", "dnsSearchDomainMatch",
                                  "dnsServerAddressMatch", "probeURL"}))
            return std::nullopt;
        const QJsonValue action = object.value(QLatin1String("action"));
        const QJsonValue interface = object.value(QLatin1String("interfaceTypeMatch"));
        // toInt() returns its default for a value that is not a whole number, and both defaults
        // lie outside the accepted ranges. An action of 2.5 gives 0, which differs from 2.5 and is
        // below 1, so the rule fails. The interface default is -1 because 0 is a valid type.
        const int actionValue = action.toInt(0);
        const int interfaceValue = interface.toInt(-1);
        if (!action.isDouble() || action.toDouble() != actionValue || actionValue < 1 || actionValue > 4
            || !interface.isDouble() || interface.toDouble() != interfaceValue || interfaceValue < 0
            || interfaceValue > onDemandInterface::wiFi)
            return std::nullopt;
        DnsOnDemandRule rule;
        // The cast does no checking of its own; the test for 1 to 4 above is what keeps the value
        // in range.
        rule.action = OnDemandRuleAction(actionValue);
        rule.interfaceTypeMatch = interfaceValue;
        if (!optionalStrings(object, "ssidMatch", rule.ssidMatch)
            || !optionalStrings(object, "dnsSearchDomainMatch", rule.dnsSearchDomainMatch)
            || !optionalStrings(object, "dnsServerAddressMatch", rule.dnsServerAddressMatch))
            return std::nullopt;
        if (object.contains(QLatin1String("probeURL"))) {
            rule.probeURL = urlFromJson(object.value(QLatin1String("probeURL")));
            if (!rule.probeURL)
                return std::nullopt;
        }
        rules.append(rule);
    }
    return rules;
}

QJsonObject errorToJson(const DnsSettingsError& error)
{
    return {{QStringLiteral("domain"), error.domain},
            {QStringLiteral("code"), error.code},
            {QStringLiteral("text"), error.localizedDescription}};
}

std::optional<DnsSettingsError> errorFromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue domain = object.value(QLatin1String("domain"));
    const QJsonValue code = object.value(QLatin1String("code"));
    const QJsonValue text = object.value(QLatin1String("text"));
    // Comparing the code with its whole-number form refuses fractions: 1.5 gives toInt() 0 and
    // does not match, while a real 0 does.
    if (!value.isObject() || !domain.isString() || !code.isDouble() || !text.isString()
        || code.toDouble() != code.toInt())
        return std::nullopt;
    return DnsSettingsError{domain.toString(), code.toInt(), text.toString()};
}

QByteArray toLine(const QJsonObject& object)
{
    // Compact JSON writes a line feed inside a string as an escape, so the one added here is the
    // only one in the line and the receiver can split on it.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<QJsonObject> fromLine(const QByteArray& line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    // A valid document whose top level is an array is refused too, since messages are objects.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString strengthName(DnsFilterStrength strength)
{
    switch (strength) {
    case DnsFilterStrength::weak:
        return QStringLiteral("weak");
    case DnsFilterStrength::moderate:
        return QStringLiteral("moderate");
    case DnsFilterStrength::strong:
        return QStringLiteral("strong");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

std::optional<DnsFilterStrength> strengthFromName(const QString& name)
{
    // Compares with strengthName(), so both directions share one spelling. A new strength must be
    // added to this list as well as to the switch, or its name will not be read back.
    for (const DnsFilterStrength strength : {DnsFilterStrength::weak, DnsFilterStrength::moderate, DnsFilterStrength::strong}) {
        if (name == strengthName(strength))
            return strength;
    }
    return std::nullopt;
}

} // namespace platform::dnsWire
