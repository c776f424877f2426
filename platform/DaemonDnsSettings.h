#pragma once

#include "platform/Clock.h"
#include "platform/DaemonDnsSettingsWire.h"
#include "platform/DnsSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include <sys/types.h>

class QLocalSocket;

namespace platform {

// The DNS settings manager of a real machine: the root daemon keeps the configuration and switches the
// machine's name resolution; this manager asks it over its control socket (DnsControlServer in the
// daemon) and keeps the working copy.
//
// One connection is kept open while the daemon is there, so that the daemon's "changed" events post
// configurationDidChangeNotification. Requests are answered in order; completions are queued to the
// manager's thread, never called within the call. Without the daemon (no socket, a refused or lost
// connection, no answer within answerDeadline) every operation answers a service error and a failed load
// leaves the manager not enabled: the application then sees no configuration in force, which is the
// truth.
// GUI thread only.
class DaemonDnsSettingsManager final : public DnsSettingsManager {
public:
    static constexpr const char* defaultSocketPath = "/run/vesk-redav/dns.sock";
    // How long the daemon may take over the oldest unanswered request before the connection is given up.
    static constexpr Duration answerDeadline{10000};
    // Requests beyond this many unanswered ones are answered at once with the service error.
    static constexpr qsizetype maxPendingRequests = 32;

    // `daemonUid`: the user the daemon runs as; a socket served by anyone else is not used.
    DaemonDnsSettingsManager(NotificationCenter& defaultCenter, Clock& clock,
                             QString socketPath = QString::fromLatin1(defaultSocketPath), uid_t daemonUid = 0);
    ~DaemonDnsSettingsManager() override;

    void loadFromPreferences(Completion completion) override;
    void saveToPreferences(Completion completion) override;
    void removeFromPreferences(Completion completion) override;

    std::optional<DnsSettings> dnsSettings() const override { return m_settings; }
    void setDnsSettings(std::optional<DnsSettings> settings) override { m_settings = std::move(settings); }
    QList<DnsOnDemandRule> onDemandRules() const override { return m_rules; }
    void setOnDemandRules(QList<DnsOnDemandRule> rules) override { m_rules = std::move(rules); }
    bool isEnabled() const override { return m_enabled; }

    // What the user does in the system's settings: switches the stored configuration on or off. The daemon
    // refuses to switch it off while a lock holds.
    void setEnabledByUser(bool enabled, Completion completion);
    // Holds filtering on until `until` (the daemon's clock) at `level`: while any lock holds, the
    // configuration is neither disabled nor removed nor moved to a resolver that filters less. A lock of
    // the same reason and level is only ever lengthened.
    void holdLock(const QString& reason, const QDateTime& until, DnsFilterStrength level, Completion completion);

private:
    struct Pending {
        QByteArray line;
        std::function<void(const QJsonObject& answer)> onAnswer;
        Completion completion;
        bool isLoad = false; // a failed load leaves the manager not enabled
        bool sent = false;
        std::optional<DnsSettingsError> refusal; // the daemon's word when it refused the connection
    };

    void request(QJsonObject request, std::function<void(const QJsonObject&)> onAnswer, Completion completion);
    void connectIfNeeded();
    void flush();
    void readAnswers();
    void takeLines();
    bool servedByDaemon() const;
    void refused(const QJsonObject& answer);
    void connectionLost();
    void takeAnswer(const QJsonObject& answer);
    void deliver(Completion completion, std::optional<DnsSettingsError> error);
    void applyEnabled(const QJsonObject& answer);

    void armDeadline();

    NotificationCenter& m_defaultCenter;
    Clock& m_clock;
    QString m_socketPath;
    uid_t m_daemonUid;
    std::unique_ptr<Timer> m_deadline;
    QObject m_context; // completions are queued to its thread
    QLocalSocket* m_socket = nullptr;
    QByteArray m_buffer;
    bool m_ready = false; // the daemon has accepted this connection
    QList<Pending> m_pending;
    std::optional<DnsSettings> m_settings;
    QList<DnsOnDemandRule> m_rules;
    bool m_enabled = false;
};

} // namespace platform
