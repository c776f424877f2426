#pragma once

#include "DnsControlState.h"
#include "DnsFilterBackend.h"

#include "platform/Clock.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

// Where a resolver stands against a lock.
struct DnsResolverStanding {
    // How strongly it filters; none: nothing the daemon knows of (refused under any lock).
    std::optional<platform::DnsFilterStrength> strength;
    // The outside family-safe resolver the application falls back to while its own resolver cannot be
    // reached on a locked computer: allowed whatever level a lock protects, since refusing it would
    // leave that computer with no name resolution at all.
    bool fallback = false;
};

struct DnsControlOptions {
    static constexpr const char* defaultSocketPath = "/run/vesk-redav/dns.sock";
    static constexpr const char* defaultStatePath = "/var/lib/vesk-redav/dns-state.json";

    // The control socket; its folder is made when missing and must belong to this process's user and be
    // writable by nobody else.
    QString socketPath = QString::fromLatin1(defaultSocketPath);
    // The state file (DnsControlState), in a folder only the superuser writes.
    QString statePath = QString::fromLatin1(defaultStatePath);
    // Whether a peer of this user id may use the socket; asked when it connects and before each request.
    std::function<bool(uid_t)> isAllowedPeer;
    // Where the resolver of a configuration stands (the machine's configuration says); unset: nowhere,
    // so that no configuration is saved while a lock holds.
    std::function<DnsResolverStanding(const platform::DnsSettings&)> standingOf;
    // One line on what the daemon did or could not do; may be empty.
    std::function<void(const QString&)> report;

    qsizetype maxClients = 16;
    // A client that leaves this many answer bytes unread is dropped.
    qint64 maxPendingOutput = 256 * 1024;
    // How far ahead of now a lock may end.
    std::chrono::hours maxLockSpan{24 * 7};

    // The superuser and the user of the active graphical session (logind's seat file).
    static std::function<bool(uid_t)> rootOrConsoleUser(const QString& seatFile = QStringLiteral("/run/systemd/seats/seat0"));
};

// The daemon's side of the DNS settings: a Unix socket on which the application of the console user
// loads, saves and removes the DNS configuration, enables and disables it, and places locks. The daemon
// keeps the configuration in its state file and turns filtering on and off through the backend.
//
// Rules it enforces whoever asks:
// - a newly saved configuration starts disabled; saving over one keeps its enabled flag (and moves
//   filtering to the new settings when it is on); saving the same configuration answers "unchanged";
// - while a lock holds, the configuration is neither disabled nor removed, nor saved with a resolver that
//   filters less than the strongest level a lock protects (the fallback resolver excepted). A lock names
//   its reason, the level it protects and its end on the daemon's own clock; a client can place or
//   lengthen one, never shorten, lower or lift it, so a lock lasts until its end (at most maxLockSpan
//   ahead; the application renews those that have none). A lock of the same reason at another level is
//   another lock: a lower level takes over once the stronger lock has run out;
// - filtering is switched before the state is stored, and the state is stored before the answer: a
//   failed switch or write leaves both as they were;
// - when the state file cannot be read, every request is refused and nothing is written over it; it is
//   read again at each request;
// - while the configuration is enabled but the backend failed to switch filtering on, each request
//   tries again, and so does a timer every `filterRetryInterval` while no client asks (the application
//   may not run).
// Every change of the configuration or its flag is pushed to all clients as a "changed" event.
class DnsControlServer final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds filterRetryInterval{30};

    DnsControlServer(DnsControlOptions options, DnsFilterBackend& backend, platform::Clock& clock,
                     QObject* parent = nullptr);
    ~DnsControlServer() override;

    // Reads the state, turns filtering back on when the stored configuration is enabled, and listens.
    // False with a reason when the socket cannot be set up (an unreadable state is not a failure here:
    // the requests are refused until it reads).
    bool start(QString* error = nullptr);
    // The same over the state its caller has just read (nothing: it could not be read), which is not
    // read again.
    bool start(std::optional<DnsControlState> state, QString* error);

    // The state as last read; nothing while it cannot be read.
    const std::optional<DnsControlState>& state() const { return m_state; }
    qsizetype clientCount() const { return m_clients.size(); }

private:
    struct Client;

    void acceptConnections();
    void readFrom(Client* client);
    void drop(Client* client);
    void send(Client* client, const QJsonObject& object);
    QJsonObject handle(const QJsonObject& request, bool& changed);
    QJsonObject answerWithState() const;
    QJsonObject save(const QJsonObject& request, bool& changed);
    QJsonObject remove(bool& changed);
    QJsonObject setEnabled(bool enabled, bool& changed);
    QJsonObject lock(const QJsonObject& request);
    // Filtering that should be on and is not is switched on again; a failure is reported when its reason
    // changes, so that a retry every half minute does not fill the log.
    void retryFilter();
    // The backend's calls, keeping m_filterOn.
    bool switchOn(const platform::DnsSettings& settings, QString* error);
    bool switchOff(QString* error);
    bool isLocked() const;
    // The strongest level the live locks protect; none while no lock holds.
    std::optional<platform::DnsFilterStrength> lockedLevel() const;
    // Stores `next`; on failure reports it and answers false.
    bool store(const DnsControlState& next);
    void report(const QString& line) const;

    DnsControlOptions m_options;
    DnsFilterBackend& m_backend;
    platform::Clock& m_clock;
    std::unique_ptr<QLocalServer> m_server;
    std::optional<DnsControlState> m_state;
    bool m_filterOn = false; // the backend's last switch on worked and nothing switched it off since
    QList<Client*> m_clients;
    QSet<qint64> m_refusedReported;
    std::unique_ptr<platform::Timer> m_filterRetry;
    QString m_lastRetryFailure;
};
