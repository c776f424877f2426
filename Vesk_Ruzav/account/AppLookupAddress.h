#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The address of the application store's public lookup, which turns a managed phone's bundle
// identifiers into icon addresses and names. HTTPS by default; the machine's configuration ("app-lookup" in
// /etc/vesk-redav/services.conf) moves it from the build's address; a test or a trial run points it at a
// local server by installing an override (a trial run may take it from the environment variable
// VESK_APP_LOOKUP_URL, which the application itself never reads). Plain HTTP is taken only for this
// machine's own loopback addresses, and only then are icon addresses on loopback hosts taken too.
namespace AppLookupAddress {

inline constexpr const char* environmentVariable = "VESK_APP_LOOKUP_URL";

// The build's service root.
QUrl defaultRoot();
// The root in effect: the override's when it names an https address with a host or an http address of a
// loopback host; otherwise the machine's configured one, else the build's (the first refusal of an
// override says so on the console). Ends in "/".
QUrl root();
// The lookup itself: "lookup" below root().
QUrl lookupAddress();
// Trial runs and tests: the text of the root answered from now on; nothing returns to the machine's or
// the build's.
void setOverride(std::optional<QString> configured);
std::optional<QString> currentOverride();
// Trial runs only: the override is VESK_APP_LOOKUP_URL when it is set.
void overrideFromEnvironment();

// Whether an icon address from a lookup answer may be shown: https with a host; or, while the lookup
// itself is served over plain http on a loopback host (tests, trials), http on a loopback host.
bool isAllowedIconAddress(const QUrl& address);
// "localhost", 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString& host);

} // namespace AppLookupAddress
