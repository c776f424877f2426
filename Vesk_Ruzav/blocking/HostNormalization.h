#pragma once

#include <QString>

// The one host key the whole application compares: lower case, trimmed, without a scheme, a path,
// trailing dots or one leading "www." label. A port, or a user name before the host, stays as it is.
// Pure; safe on any thread. Judging a host against a list of domains is HostIndex's work.
QString normalizeHost(const QString& text);

// True when `host` is `domain` or lies under it ("a.b.example.com" under "example.com"); a host
// that merely ends with the same letters ("myexample.com") does not.
bool hostIsWithinDomain(const QString& host, const QString& domain);
