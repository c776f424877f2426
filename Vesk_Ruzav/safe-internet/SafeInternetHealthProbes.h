#pragma once

#include "platform/Clock.h"
#include "platform/NameLookup.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QNetworkRequest>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

// Where the Safe Internet probes look. The application always uses the standard endpoints: nothing a
// user can write moves the fallback resolver a child's Mac falls back to. Only a trial run, or a test,
// builds the monitor over endpoints of its own local servers. The selected resolver itself is not among
// them: it is the user's choice in the resolver list.
struct SafeInternetEndpoints {
    // The family-safe fallback resolver: by name (what the system configuration holds in fallback mode),
    // by IPv4 and by IPv6 literal (what the fallback probes ask, so they need no name resolution), and
    // its four server addresses, IPv4 first.
    QUrl fallbackURL;
    QUrl fallbackIPv4URL;
    QUrl fallbackIPv6URL;
    QStringList fallbackServers;
    // A plain-HTTP page whose body holds "Success" when no captive portal intercepts.
    QUrl captiveCheckURL;
    // The fully qualified name every resolver probe asks for: the filtering service's own domain.
    QString probeQueryName;
    // A host the filtering resolvers block, and the host whose addresses they answer for blocked names.
    QString canaryHost;
    QString blockAnswerHost;

    static const SafeInternetEndpoints& standard();
};

// How long the probes wait. The request timeout is an idle timeout (no data for that long); the resource
// timeout bounds a whole fetch.
struct SafeInternetProbeTimeouts {
    std::chrono::milliseconds request{5000};
    std::chrono::milliseconds resource{6000};
    std::chrono::milliseconds filterCheck{5000};
};

// The questions the Safe Internet monitor asks of the network on each tick: does a resolver answer a
// DNS-over-HTTPS query, is a captive portal in the way, and does filtering really reach this Mac. Every
// probe turns every failure into its negative result and changes no state; nothing is retried or logged.
//
// The probes run on the GUI thread and suspend while the network works; they may run concurrently (a
// task starts at once, so starting three and then awaiting each runs them in parallel). A running probe
// does not need this object any more once it has started.
class SafeInternetHealthProbes {
public:
    // An answer to a fetch: the body and, for an HTTP response, its status.
    struct Response {
        QByteArray body;
        std::optional<int> httpStatus;
    };

    // `nameLookup` is the system resolver of the filter check. `clock`, when given, times the filter check
    // (it must outlive the probes' tasks); otherwise it runs on real time.
    explicit SafeInternetHealthProbes(std::shared_ptr<platform::NameLookup> nameLookup,
                                      SafeInternetEndpoints endpoints = SafeInternetEndpoints::standard(),
                                      SafeInternetProbeTimeouts timeouts = {}, platform::Clock* clock = nullptr);

    const SafeInternetEndpoints& endpoints() const { return m_endpoints; }

    // The probe's DNS message (identifier 0x1234, recursion desired, one question of type A, class IN, for
    // the name) and its form as the "dns" query item: base64url without padding.
    static QByteArray dnsQueryMessage(const QString& name);
    static QByteArray encodeProbeQuery(const QByteArray& message);
    // This object's probe query ("dns" item value), computed once.
    const QByteArray& probeQuery() const { return m_probeQuery; }

    // Whether an HTTP answer is a correct answer to the probe query: status 200, at least a header, the
    // identifier echoed, the response bit set and response code 0. The answer section is not examined.
    static bool isProbeAnswer(const Response& response);

    // True when the resolver at `url` answered the probe query correctly. Any query the URL had is
    // replaced by the "dns" item alone.
    QCoro::Task<bool> probeResolver(QUrl url) const;
    // true: the check page answered 200 with "Success"; false: something else answered (a redirect is
    // not followed); none: no answer.
    QCoro::Task<std::optional<bool>> checkCaptivePortal() const;
    // True when the canary host resolves, through the system resolver, to an address the block-answer
    // host also has. The lookups run on a worker thread; after the filter-check timeout (on the clock
    // when one was given) the answer is false and a late lookup result is dropped.
    QCoro::Task<bool> filterInEffect() const;

    // The one network road of the probes: a fresh session without cache, cookies or proxies that never
    // follows a redirect (the redirect itself is the answer), bounded by `resourceTimeout`. None on any
    // transport failure.
    static QCoro::Task<std::optional<Response>> fetchWithoutRedirects(QNetworkRequest request,
                                                                      std::chrono::milliseconds resourceTimeout);

    // The system resolver's numeric answer for a name; blocks (call it off the GUI thread).
    QSet<QString> resolveAddresses(const QString& host) const { return m_nameLookup->resolveAddresses(host); }

private:
    std::shared_ptr<platform::NameLookup> m_nameLookup;
    SafeInternetEndpoints m_endpoints;
    SafeInternetProbeTimeouts m_timeouts;
    platform::Clock* m_clock = nullptr;
    QByteArray m_probeQuery;
};
