#pragma once

#include "app/TrialHttpServer.h"
#include "platform/NameLookup.h"
#include "platform/NotificationCenter.h"
#include "safe-internet/SafeInternetHealthProbes.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace platform {
class Defaults;
class SimulatedDnsSettingsManager;
} // namespace platform

// The network of a Safe Internet trial run, in this process and on 127.0.0.1 only: the user's own
// DNS-over-HTTPS resolver, the fallback resolver and the captive-portal check page, each a small HTTP/1.1
// server on a free port. A person switches them while watching the application: a resolver is up or down
// (down closes every connection at once), and a captive portal, while on, stands in front of all three and
// answers every request with a redirect to its login page.
//
// The resolvers take DNS-over-HTTPS GET requests ("?dns=", base64url) on any path that ends in
// "/dns-query" and answer every well-formed query with its identifier, response code 0 and, for an A
// question, one address: the block address for the blocked canary host and for the block-answer host,
// an ordinary address for any other name. The check page answers "Success".
//
// nameLookup() is the system resolver of the trial: while the user has the Safe Internet configuration
// enabled and no disconnect rule switches it off, it asks the server that configuration points at (only
// one on 127.0.0.1); otherwise no name resolves. It never reaches outside this machine.
//
// GUI thread, except the name lookup (any thread).
class TrialNetwork : public QObject {
    Q_OBJECT
public:
    static constexpr const char* blockAddress = "192.0.2.1";
    static constexpr const char* ordinaryAddress = "198.51.100.7";
    static constexpr const char* checkPage = "/hotspot-detect.html";
    static constexpr const char* loginPage = "/login";

    explicit TrialNetwork(QObject* parent = nullptr);
    ~TrialNetwork() override;

    // Listens on 127.0.0.1, on free ports, with both resolvers up and no portal; false when a server
    // could not listen.
    bool start();

    // The user's resolver, and the fallback by "name", by IPv4 and by "IPv6" (all three on the fallback
    // server, told apart by their paths), and the check page.
    QUrl resolverURL() const;
    QUrl fallbackURL() const;
    QUrl fallbackIPv4URL() const;
    QUrl fallbackIPv6URL() const;
    QUrl captiveCheckURL() const;

    // The Safe Internet endpoints of these servers, for the application of a trial run.
    SafeInternetEndpoints endpoints() const;
    // The endpoints of a trial run that starts no servers: on 127.0.0.1's port 1, where nothing
    // answers, so that its probes never reach the outside world (they fail as without a network).
    static SafeInternetEndpoints unreachableEndpoints();
    // The name look-up of such a run: it answers nothing, so that the filter check never asks the
    // machine's resolver (and through it the outside world).
    static std::shared_ptr<platform::NameLookup> silentNameLookup();

    void setResolverUp(bool up) { m_resolverUp = up; }
    void setFallbackUp(bool up) { m_fallbackUp = up; }
    void setPortal(bool on) { m_portal = on; }

    // Keeps nameLookup() on the configuration the system has in force.
    void followConfiguration(platform::SimulatedDnsSettingsManager& manager, platform::NotificationCenter& defaultCenter);
    std::shared_ptr<platform::NameLookup> nameLookup() const;

    // A resolver's answer to a DNS query message; none when the query is not one question the server can
    // read.
    static std::optional<QByteArray> dnsAnswer(const QByteArray& query);
    // The IPv4 addresses of the A records of a response with response code 0; empty otherwise.
    static QSet<QString> answerAddresses(const QByteArray& response);

    class Lookup;

private:
    enum class Role { resolver, fallback, captiveCheck };
    using Served = TrialHttpServer::Response;

    Served serve(Role role, const QByteArray& method, const QByteArray& target) const;
    static QUrl url(const TrialHttpServer* server, const QString& path);

    TrialHttpServer* m_resolver = nullptr;
    TrialHttpServer* m_fallback = nullptr;
    TrialHttpServer* m_captiveCheck = nullptr;
    bool m_resolverUp = true;
    bool m_fallbackUp = true;
    bool m_portal = false;
    std::shared_ptr<Lookup> m_lookup;
    platform::ObserverToken m_configurationChanges;
};
