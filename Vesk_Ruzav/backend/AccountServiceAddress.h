#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The account service's root address: the one setting shared by every client of the service (the
// GraphQL client, the session refresh, the sign-in page). HTTPS by default; a test or a trial run points
// it at a local server through the environment variable VESK_ACCOUNT_SERVICE_URL. Tokens travel to this
// address, so plain HTTP is taken only for this machine's own loopback addresses.
namespace AccountServiceAddress {

inline constexpr const char* environmentVariable = "VESK_ACCOUNT_SERVICE_URL";

// The built-in address.
QUrl defaultRoot();
// The address in effect: the environment's when it names an https address with a host, or an http
// address of a loopback host ("localhost", 127.0.0.0/8, ::1); otherwise the built-in one, and the first
// refusal says so on the console. Always absolute and ending in "/".
QUrl root();
// `configured` (the environment's text) judged as root() judges it: the address to use, or nothing with
// the reason in `refusal`.
std::optional<QUrl> configuredRoot(const QString& configured, QString* refusal = nullptr);
// An address normalised as root() answers it: its path ends in "/".
QUrl normalisedRoot(QUrl address);
// `relativePath` (no leading "/") below a root address: "graphql", "api/auth/refresh".
QUrl resolve(const QUrl& root, const QString& relativePath);

} // namespace AccountServiceAddress
