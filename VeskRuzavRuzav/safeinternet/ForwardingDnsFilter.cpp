/*
 * Turns filtered name resolution on and off by running a local DNS-over-HTTPS forwarder and
 * pointing the machine at it through the resolver switch. Turning on first checks the requested
 * resolver against the allowed list and finds its addresses, then starts or redirects the
 * forwarder, and only then changes the machine's settings; turning off goes the opposite way.
 * Addresses found by a look-up are kept in memory and in a file, because once the switch has a
 * record the machine's own resolver is no longer asked.
 */
#include "ForwardingDnsFilter.h"

#include "SafeInternetConfig.h"

#include "platform/BoundedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

void setFilterError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QList<QHostAddress> systemLookUp(const QString& host)
{
    // Blocks until the system resolver answers; a failed look-up gives an empty list.
    return QHostInfo::fromName(host).addresses();
}

} // namespace

// One look-up on its own thread, shared by the filter and the thread: the thread holds it, the host and
// its own copy of the look-up function, never the filter, so a filter destroyed while a look-up hangs
// leaves the thread nothing to touch when it ends.
struct ForwardingDnsFilter::LookUp {
    std::mutex mutex;
    std::condition_variable done;
    // Guarded by the mutex. No value means the look-up is still running; an empty list means it
    // ended without finding an address.
    std::optional<QList<QHostAddress>> addresses;
};

// Waits a bounded time for the host's addresses and gives nullopt when time runs out. The entry
// then stays in m_lookUps, so the next call for that host waits on the same thread instead of
// starting another.
std::optional<QList<QHostAddress>> ForwardingDnsFilter::lookUp(const QString& host)
{
    std::shared_ptr<LookUp> pending = m_lookUps.value(host);
    if (!pending) {
        pending = std::make_shared<LookUp>();
        m_lookUps.insert(host, pending);
        // The thread is detached because a hanging system look-up can't be cancelled, and joining
        // it would block the caller for as long as it hangs.
        std::thread([pending, host, lookUp = m_options.lookUp] {
            QList<QHostAddress> addresses = lookUp(host);
            const std::lock_guard<std::mutex> hold(pending->mutex);
            pending->addresses = std::move(addresses);
            pending->done.notify_all();
        }).detach();
    }
    std::unique_lock<std::mutex> hold(pending->mutex);
    // The predicate is tested before the first wait, so an answer that arrived between two calls
    // is taken at once, and a spurious wake-up doesn't end the wait early.
    if (!pending->done.wait_for(hold, m_options.lookUpWait, [&] { return pending->addresses.has_value(); }))
        return std::nullopt;
    // Finished look-ups are dropped whatever they found, so a host that gave no addresses gets a
    // fresh look-up next time.
    m_lookUps.remove(host);
    return pending->addresses;
}

ForwardingDnsFilter::ForwardingDnsFilter(Options options, ResolverSwitch& resolverSwitch)
    : m_options(std::move(options))
    , m_switch(resolverSwitch)
{
    // Fills in a default so that the look-up thread always has a function to call.
    if (!m_options.lookUp)
        m_options.lookUp = systemLookUp;
    readAddresses();
}

// {"<host>":["<address>",...],...}; a file that is missing, not ours or not of that form gives nothing.
void ForwardingDnsFilter::readAddresses()
{
    if (m_options.addressFile.isEmpty())
        return;
    const QFileInfo info(m_options.addressFile);
    const platform::bounded::Descriptor folder = platform::bounded::openFolder(info.absolutePath());
    if (!folder.isOpen())
        return;
    platform::bounded::ReadRule rule;
    // The saved addresses decide where DNS queries are sent, so the read is limited to the owners
    // that selfOwners() allows.
    rule.owners = platform::bounded::selfOwners();
    const std::optional<QByteArray> bytes = platform::bounded::readAt(folder.get(), QFile::encodeName(info.fileName()), rule);
    if (!bytes)
        return;
    const QJsonObject hosts = QJsonDocument::fromJson(*bytes).object();
    for (auto it = hosts.begin(); it != hosts.end(); ++it) {
        QList<QHostAddress> addresses;
        for (const QJsonValue& value : it.value().toArray()) {
            const QHostAddress address(value.toString());
            // Entries that don't parse as an IP address are skipped one by one: a host listed with
            // one good and one bad entry keeps the good one, and a host with none left is not
            // added.
            if (!address.isNull())
                addresses << address;
        }
        if (!addresses.isEmpty())
            m_lookedUp.insert(it.key(), addresses);
    }
}

// Rewrites the whole file from m_lookedUp. The result of the write is not reported: the addresses
// stay usable in memory, and a later run without the file can look them up again.
void ForwardingDnsFilter::writeAddresses() const
{
    if (m_options.addressFile.isEmpty())
        return;
    QJsonObject hosts;
    for (auto it = m_lookedUp.begin(); it != m_lookedUp.end(); ++it) {
        QJsonArray addresses;
        for (const QHostAddress& address : it.value())
            addresses << address.toString();
        hosts.insert(it.key(), addresses);
    }
    const QFileInfo info(m_options.addressFile);
    const platform::bounded::Descriptor folder = platform::bounded::openFolder(info.absolutePath(), true);
    if (folder.isOpen())
        platform::bounded::writeAt(folder.get(), QFile::encodeName(info.fileName()),
                                   QJsonDocument(hosts).toJson(QJsonDocument::Compact), 0600);
}

// Doesn't restore the machine's settings; that takes a call to turnOff() while the filter still
// exists.
ForwardingDnsFilter::~ForwardingDnsFilter() = default;

// Turns the requested settings into one upstream with at least one address, or gives nullopt with
// the reason. Address sources are tried in order, each only if those before it gave nothing: the
// allowed list, the servers in the settings, a host that is itself an IP address, saved look-ups,
// and last a new look-up.
std::optional<DohUpstream> ForwardingDnsFilter::upstreamFor(const platform::DnsSettings& settings, QString* error)
{
    const auto* doh = std::get_if<platform::DnsOverHttpsSettings>(&settings);
    if (!doh) {
        setFilterError(error, QStringLiteral("DNS-over-TLS resolvers are not supported: the forwarder carries DNS-over-HTTPS only"));
        return std::nullopt;
    }
    if (!doh->serverURL) {
        setFilterError(error, QStringLiteral("The DNS-over-HTTPS configuration names no resolver URL"));
        return std::nullopt;
    }
    const DohUpstream* allowed = SafeInternetConfig::find(m_options.allowedResolvers, *doh->serverURL);
    if (!allowed) {
        setFilterError(error, QStringLiteral("This computer does not allow the resolver %1")
                                  .arg(doh->serverURL->adjusted(QUrl::NormalizePathSegments).toDisplayString()));
        return std::nullopt;
    }
    // The machine's own addresses for the resolver come first; the certificate is checked against the
    // URL's host whichever address is used.
    DohUpstream upstream{allowed->url, allowed->addresses};
    QList<QHostAddress> given;
    // Each server is checked even when the allowed list already supplies addresses, so one
    // malformed entry refuses the whole request.
    for (const QString& server : doh->servers) {
        const QHostAddress address(server);
        if (address.isNull()) {
            setFilterError(error, QStringLiteral("\"%1\" is not an IP address").arg(server));
            return std::nullopt;
        }
        given << address;
    }
    // The lists are not merged: with two addresses in the allowed list and one in the settings,
    // the two are used and the one is ignored.
    if (upstream.addresses.isEmpty())
        upstream.addresses = given;
    const QString host = upstream.url.host();
    if (upstream.addresses.isEmpty() && !QHostAddress(host).isNull())
        upstream.addresses << QHostAddress(host);
    if (upstream.addresses.isEmpty())
        upstream.addresses = m_lookedUp.value(host);
    // Only while nothing of ours is in place does a look-up go through the machine's own resolver.
    if (upstream.addresses.isEmpty() && !m_forwarder && !m_switch.hasRecord()) {
        const std::optional<QList<QHostAddress>> found = lookUp(host);
        // Nullopt means the wait ran out, and a retry can pick up the same look-up; a finished
        // look-up with no addresses falls through to the error below.
        if (!found) {
            setFilterError(error, QStringLiteral("The addresses of %1 are still being looked up: try again in a "
                                                 "moment").arg(host));
            return std::nullopt;
        }
        upstream.addresses = *found;
        if (!upstream.addresses.isEmpty()) {
            // Only a non-empty answer is saved, so a temporary failure isn't remembered.
            m_lookedUp.insert(host, upstream.addresses);
            writeAddresses();
        }
    }
    if (upstream.addresses.isEmpty()) {
        setFilterError(error, QStringLiteral("The addresses of %1 are not known: name them with the resolver in the "
                                             "machine's Safe Internet configuration").arg(host));
        return std::nullopt;
    }
    return upstream;
}

bool ForwardingDnsFilter::turnOn(const platform::DnsSettings& settings, QString* error)
{
    const std::optional<DohUpstream> upstream = upstreamFor(settings, error);
    if (!upstream)
        return false;

    const bool wasRunning = m_forwarder != nullptr;
    if (wasRunning) {
        // If this is refused, m_current still names the upstream from the last successful turnOn.
        if (!m_forwarder->setUpstream({*upstream}, error))
            return false;
    } else {
        DohForwarder::Options options = m_options.forwarder;
        options.upstreams = {*upstream};
        auto forwarder = std::make_unique<DohForwarder>(options);
        // The forwarder has to be listening before the switch points the machine at it, and it is
        // stored in m_forwarder only once started, so a non-null m_forwarder means a started one.
        if (!forwarder->start(error))
            return false;
        m_forwarder = std::move(forwarder);
    }

    // The machine already points at the running forwarder: moving it to another resolver is enough.
    if (wasRunning && m_switch.hasRecord()) {
        m_current = *upstream;
        return true;
    }
    if (!m_switch.apply(m_options.forwarder.listenAddress.toString(), error)) {
        // Undoes the step above: a forwarder that was already running goes back to its former
        // upstream, and a new one is destroyed. No error pointer is passed here, so the reason
        // given by apply() is kept.
        if (wasRunning)
            m_forwarder->setUpstream({m_current});
        else
            m_forwarder.reset();
        return false;
    }
    m_current = *upstream;
    return true;
}

bool ForwardingDnsFilter::turnOff(QString* error)
{
    // The forwarder keeps answering until nothing points at it any more.
    if (!m_switch.restore(error))
        return false;
    // The looked-up addresses stay in m_lookedUp, so turning on again for the same host needs no
    // new look-up.
    m_forwarder.reset();
    return true;
}
