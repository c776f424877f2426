#pragma once

#include <QString>
#include <QUrl>

// The account service's root address: the one setting shared by every client of the service (the
// GraphQL client, the session refresh, the sign-in page). HTTPS by default; a test or a trial run points
// it at a local server through the environment variable VESK_ACCOUNT_SERVICE_URL.
namespace AccountServiceAddress {

inline constexpr const char* environmentVariable = "VESK_ACCOUNT_SERVICE_URL";

// The built-in address.
QUrl defaultRoot();
// The address in effect: the environment's when it names an absolute http or https address, otherwise
// the built-in one. Always absolute and ending in "/".
QUrl root();
// An address normalised as root() answers it: its path ends in "/".
QUrl normalisedRoot(QUrl address);
// `relativePath` (no leading "/") below a root address: "graphql", "api/auth/refresh".
QUrl resolve(const QUrl& root, const QString& relativePath);

} // namespace AccountServiceAddress
