#pragma once

#include "platform/DnsSettings.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <optional>

// The language of the daemon's DNS control socket, shared by the daemon and the application.
//
// One compact JSON object per line, at most maxLineLength bytes with its newline. The daemon opens an
// accepted connection with {"event":"ready"}, or answers a refused one with an error answer (below) and
// closes it; a client sends nothing before "ready". Requests:
//   {"request":"load"}
//   {"request":"save","settings":S,"onDemandRules":[R...]}
//   {"request":"remove"} {"request":"enable"} {"request":"disable"}
//   {"request":"lock","reason":"<text>","until":<seconds since 2001-01-01T00:00:00Z>,"level":"<L>"}
//   (L: "strong", "moderate" or "weak", the filtering level the lock protects)
// Each request is answered in order, with
//   {"ok":true,"stored":{"settings":S,"onDemandRules":[R...]},"enabled":<bool>}   ("stored" left out when
//   nothing is stored)
//   {"ok":false,"error":{"domain":"<text>","code":<int>,"text":"<text>"}}
// and whenever the stored configuration or its enabled flag changes, every client is sent
//   {"event":"changed"}
// S is {"doh":{"servers":[...],"serverURL":"<url>"}} or {"dot":{"servers":[...],"serverName":"<text>"}}
// (optional members left out); R is {"action":1..4,"interfaceTypeMatch":<int>, "ssidMatch":[...],
// "dnsSearchDomainMatch":[...], "dnsServerAddressMatch":[...], "probeURL":"<url>"} (optional members
// left out). Decoding is strict: anything else is refused.
namespace platform {

// How strongly a resolver filters, as the daemon ranks them: a lock protects one of these, and while it
// holds the daemon refuses a configuration whose resolver filters less.
enum class DnsFilterStrength { weak = 1, moderate = 2, strong = 3 };

} // namespace platform

namespace platform::dnsWire {

inline constexpr qsizetype maxLineLength = 64 * 1024;
// At most this many entries in one list (servers, matches, rules).
inline constexpr qsizetype maxListLength = 64;

// The errors of the DNS service itself (the daemon and the way to it).
inline constexpr const char* serviceDomain = "VeskRedavDnsServiceErrorDomain";
inline constexpr int serviceUnavailable = 1; // no daemon, a refused or lost connection
inline constexpr int levelLocked = 2;        // a lock holds: filtering may not be switched off or lowered
inline constexpr int serviceFailed = 3;      // the daemon could not read its state or switch filtering
inline constexpr int requestInvalid = 4;     // a request the daemon does not understand
inline constexpr int peerRefused = 5;        // the connecting user may not change DNS settings

DnsSettingsError serviceError(int code, const QString& text);

QJsonObject settingsToJson(const DnsSettings& settings);
std::optional<DnsSettings> settingsFromJson(const QJsonValue& value);
QJsonArray rulesToJson(const QList<DnsOnDemandRule>& rules);
std::optional<QList<DnsOnDemandRule>> rulesFromJson(const QJsonValue& value);
QJsonObject errorToJson(const DnsSettingsError& error);
std::optional<DnsSettingsError> errorFromJson(const QJsonValue& value);

// "strong", "moderate", "weak"; and back (exactly those texts, nothing for any other).
QString strengthName(DnsFilterStrength strength);
std::optional<DnsFilterStrength> strengthFromName(const QString& name);

// The object as one line (compact JSON and a newline).
QByteArray toLine(const QJsonObject& object);
// The object of one line (without its newline); nothing when it is not one JSON object.
std::optional<QJsonObject> fromLine(const QByteArray& line);

} // namespace platform::dnsWire
