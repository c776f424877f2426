#pragma once

#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace platform {

// The encrypted DNS transports the system DNS settings manager takes.
struct DnsOverHttpsSettings {
    QStringList servers;            // resolver addresses (may be empty)
    std::optional<QUrl> serverURL;  // the query endpoint
    bool operator==(const DnsOverHttpsSettings&) const = default;
};

struct DnsOverTlsSettings {
    QStringList servers;
    std::optional<QString> serverName; // the TLS server name
    bool operator==(const DnsOverTlsSettings&) const = default;
};

using DnsSettings = std::variant<DnsOverHttpsSettings, DnsOverTlsSettings>;

// What an on-demand rule does when it matches.
enum class OnDemandRuleAction { connect = 1, disconnect = 2, evaluateConnection = 3, ignore = 4 };

// The interface types a rule can match (the system's own integers).
namespace onDemandInterface {
inline constexpr int any = 0;
inline constexpr int ethernet = 1;
inline constexpr int wiFi = 2;
} // namespace onDemandInterface

// One on-demand rule of the configuration. Unset matches match everything.
struct DnsOnDemandRule {
    OnDemandRuleAction action = OnDemandRuleAction::connect;
    int interfaceTypeMatch = onDemandInterface::any;
    std::optional<QStringList> ssidMatch;
    std::optional<QStringList> dnsSearchDomainMatch;
    std::optional<QStringList> dnsServerAddressMatch;
    std::optional<QUrl> probeURL;
    bool operator==(const DnsOnDemandRule&) const = default;
};

// An error of the DNS settings manager, as the system reports it: a domain, a code and a text for people.
struct DnsSettingsError {
    QString domain;
    int code = 0;
    QString localizedDescription;
    bool operator==(const DnsSettingsError&) const = default;
};

namespace dnsSettingsErrors {
inline constexpr const char* managerDomain = "NEDNSSettingsManagerErrorDomain";
inline constexpr int configurationInvalid = 1;
inline constexpr int configurationDisabled = 2;
inline constexpr int configurationStale = 3;
inline constexpr int configurationCannotBeRemoved = 4;
// Saving a configuration identical to the stored one: the system answers this, and callers that only
// wanted the configuration in place treat it as success.
inline constexpr const char* configurationDomain = "NEConfigurationErrorDomain";
inline constexpr int configurationUnchanged = 9;

DnsSettingsError invalid(const QString& text);
DnsSettingsError unchanged();
// True for the "configuration unchanged" answer to a save.
bool isUnchanged(const DnsSettingsError& error);
} // namespace dnsSettingsErrors

// The system DNS settings manager of this application: one DNS configuration (encrypted DNS settings and
// on-demand rules) that the application installs and removes, and that only the user can enable (in
// System Settings).
//
// The manager holds a working copy. loadFromPreferences replaces it with what the system stores;
// saveToPreferences stores it; removeFromPreferences deletes the stored configuration. Completions arrive
// later, never within the call, on the thread that owns the manager (the GUI thread); an absent error
// means success. Whenever the stored configuration changes (a save, a removal, the user enabling or
// disabling it), configurationDidChangeNotification is posted on the default notification centre.
// GUI thread only.
class DnsSettingsManager {
public:
    using Completion = std::function<void(std::optional<DnsSettingsError>)>;

    static constexpr const char* configurationDidChangeNotification = "NEDNSSettingsConfigurationDidChangeNotification";

    virtual ~DnsSettingsManager() = default;

    virtual void loadFromPreferences(Completion completion) = 0;
    // Stores the working copy. A working copy without DNS settings is refused (configuration invalid); a
    // configuration identical to the stored one answers the "unchanged" error and changes nothing.
    virtual void saveToPreferences(Completion completion) = 0;
    virtual void removeFromPreferences(Completion completion) = 0;

    virtual std::optional<DnsSettings> dnsSettings() const = 0;
    virtual void setDnsSettings(std::optional<DnsSettings> settings) = 0;
    virtual QList<DnsOnDemandRule> onDemandRules() const = 0;
    virtual void setOnDemandRules(QList<DnsOnDemandRule> rules) = 0;
    // Whether the user has enabled the configuration, as of the last load. Read only: only the user
    // changes it.
    virtual bool isEnabled() const = 0;
};

// The system side kept in memory: the stored configuration and its enabled flag. A newly installed
// configuration starts disabled; saving over an existing one keeps the flag; removing it clears it.
// Tests and trial runs drive what the user would do in System Settings, and can make the next
// operations fail.
class SimulatedDnsSettingsManager final : public DnsSettingsManager {
public:
    // What the system stores.
    struct Stored {
        DnsSettings settings;
        QList<DnsOnDemandRule> onDemandRules;
        bool enabled = false;
        bool operator==(const Stored&) const = default;
    };

    enum class Operation { load, save, remove };

    explicit SimulatedDnsSettingsManager(NotificationCenter& defaultCenter);
    ~SimulatedDnsSettingsManager() override;

    void loadFromPreferences(Completion completion) override;
    void saveToPreferences(Completion completion) override;
    void removeFromPreferences(Completion completion) override;

    std::optional<DnsSettings> dnsSettings() const override { return m_settings; }
    void setDnsSettings(std::optional<DnsSettings> settings) override { m_settings = std::move(settings); }
    QList<DnsOnDemandRule> onDemandRules() const override { return m_rules; }
    void setOnDemandRules(QList<DnsOnDemandRule> rules) override { m_rules = std::move(rules); }
    bool isEnabled() const override { return m_enabled; }

    // Driving the simulation.
    const std::optional<Stored>& stored() const { return m_stored; }
    // Someone else (the user, another tool) replaces or deletes the stored configuration.
    void setStored(std::optional<Stored> stored);
    // The user switches the configuration on or off in System Settings. False when none is installed.
    bool setEnabledByUser(bool enabled);
    // The next `operation` answers `error` (once per call, in order) and changes nothing.
    void failNext(Operation operation, DnsSettingsError error);
    int callCount(Operation operation) const;

private:
    std::optional<DnsSettingsError> takeFailure(Operation operation);
    void storedChanged();

    NotificationCenter& m_defaultCenter;
    QObject m_context; // completions are queued to its thread
    std::optional<DnsSettings> m_settings;
    QList<DnsOnDemandRule> m_rules;
    bool m_enabled = false;
    std::optional<Stored> m_stored;
    QList<std::pair<Operation, DnsSettingsError>> m_failures;
    int m_calls[3] = {0, 0, 0};
};

} // namespace platform
