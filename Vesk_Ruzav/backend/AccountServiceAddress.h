#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The account service's root address: the one setting shared by every client of the service (the
// GraphQL client, the session refresh, the sign-in page, organisation, pairing, enrolment, restrictions,
// managed devices). The machine's configuration ("account" in /etc/vesk-redav/services.conf) moves it
// from the build's address; a test or a trial run points it at a local server by installing an override
// (a trial run may take it from the environment variable VESK_ACCOUNT_SERVICE_URL, which the application
// itself never reads). Tokens travel to this address, so plain HTTP is taken only for this machine's own
// loopback addresses.
namespace AccountServiceAddress {

inline constexpr const char* environmentVariable = "VESK_ACCOUNT_SERVICE_URL";

// The build's address.
QUrl defaultRoot();
// The address in effect: the override's when it names an https address with a host, or an http
// address of a loopback host ("localhost", 127.0.0.0/8, ::1); otherwise the machine's configured one, else
// the build's (the first refusal of an override says so on the console). Always absolute and ending in "/".
QUrl root();
// Trial runs and tests: the text of the address root() answers from now on (judged as configuredRoot()
// judges it); nothing returns to the machine's or the build's address.
void setOverride(std::optional<QString> configured);
std::optional<QString> currentOverride();
// Trial runs only: the override is VESK_ACCOUNT_SERVICE_URL when it is set.
void overrideFromEnvironment();
// `configured` (the override's text) judged as root() judges it: the address to use, or nothing with
// the reason in `refusal`.
std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal = nullptr);
// An address normalised as root() answers it: its path ends in "/".
QUrl normalisedRoot(QUrl address);
// `relativePath` (no leading "/") below a root address: "graphql", "api/auth/refresh".
QUrl resolve(const QUrl& root, const QString& relativePath);

} // namespace AccountServiceAddress
